#include "core/members.h"

#include "core/text.h"

namespace core {

using Mode = platform::db::Recordset::Mode;

int LireAdherent() {
  TableAdher = db().select(QStringLiteral("adher"), QStringLiteral("\"no_int_adher\" = ?"), {NoAdherentCourant});
  AdherentTrouve = TableAdher.count();
  if (AdherentTrouve > 0) {
    TableAdher.moveFirst();
    NomAdherentCourant =
        Trim(TableAdher.str(QStringLiteral("NomAdher"))) + QStringLiteral(", ") + Trim(TableAdher.str(QStringLiteral("Prénomadher")));
  }
  return AdherentTrouve;
}

int RechercherCodeBarre(const QString& code, long long& numero, QString& titre, QString& auteur, int& count) {
  if (isBlank(code)) {
    count = 0;
    return 0;
  }
  CodeBarreSaisi = Pad(code, 20);
  // A stored code shorter than 20 equals the padded one: the collation ignores trailing blanks.
  LivreCourant = db().select(QStringLiteral("Livre"), QStringLiteral("\"codbarre\" = ?"), {CodeBarreSaisi}, {},
                             Mode::Snapshot);
  count = LivreCourant.count();
  if (count > 0) {
    LivreCourant.moveFirst();
    numero = LivreCourant.number(QStringLiteral("No_int_livre"));
    titre = LivreCourant.str(QStringLiteral("titre"));
    auteur = LivreCourant.str(QStringLiteral("Auteur1"));
  }
  return count;
}

}  // namespace core
