/*
 * Reads a member into the shared TableAdher, finds documents by bar code into the shared
 * LivreCourant, and builds a member's display name from a separate query. The display name leaves
 * the current member untouched.
 */
#include "core/members.h"

#include "core/settings.h"
#include "core/text.h"

namespace core {

using Mode = platform::db::Recordset::Mode;

// Opens in the default mode, not Snapshot, so the row can be edited. When no row is found,
// NomAdherentCourant keeps its earlier value.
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

// A blank code returns before touching CodeBarreSaisi, LivreCourant or the output arguments.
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

// Uses its own two-column query rather than TableAdher, so the current member's row stays open.
QString NommerAdherent(long long numero) {
  platform::db::Recordset m = db().query(
      QStringLiteral("SELECT \"NomAdher\", \"Prénomadher\" FROM \"adher\" WHERE \"no_int_adher\" = ?"), {numero});
  QString nom;
  if (m.count() > 0) {
    m.moveFirst();
    // The outer Trim removes the joining space when one part is blank, so a first name alone shows
    // with no leading space.
    nom = Trim(Trim(m.str(QStringLiteral("NomAdher"))) + QLatin1Char(' ') + Trim(m.str(QStringLiteral("Prénomadher"))));
  }
  const QString no = FrEn(QStringLiteral("adhérent n° "), QStringLiteral("member no. ")) + QString::number(numero);
  // With no name the result is just the number, for example "member no. 12".
  return nom.isEmpty() ? no : nom + QStringLiteral(" (") + no + QLatin1Char(')');
}

}  // namespace core
