#include "core/statistics.h"

#include <vector>

#include "core/codes.h"
#include "core/database.h"
#include "core/text.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/clock/clock.h"

namespace core {
namespace {

using platform::db::Shape;
using platform::db::Statement;

// A counter moved by delta in SQL, as a removal never raises a count and never takes it
// below 0: a return or deletion that was never counted in (a document lent or catalogued
// before the counters existed) leaves 0. A Null counter (a row written by other means)
// counts as 0.
QString Ajuste(const char* colonne, int delta) {
  const QString c = QStringLiteral("COALESCE(\"%1\", 0)").arg(QString::fromUtf8(colonne));
  if (delta >= 0) return c + QStringLiteral(" + 1");
  return QStringLiteral("CASE WHEN %1 > 0 THEN %1 - 1 ELSE %1 END").arg(c);
}

// The member-type counter of `statistiques`, none for another type: 0 "A", 1 "J", 2 "C", 3 none.
constexpr const char* kColonnesType[] = {"Nb_adh_adult", "Nb_adh_jeune", "Nb_adh_collect"};
int TypeAdherent(const QString& type) {
  if (type == QLatin1String("A")) return 0;
  if (type == QLatin1String("J")) return 1;
  if (type == QLatin1String("C")) return 2;
  return 3;
}

struct CleStatistique {
  QString annee, mois, support, fonds, classe;
};

// Adds delta (+1 or -1) to the row's document count and member-type counter in one
// statement; only when no row has that key is one added. Of rows sharing a key (never
// written by this program) the first is counted, as it always was.
void Compter(const CleStatistique& k, int delta, int type) {
  static const auto formes = [] {
    std::vector<Shape> f;  // by delta (+1, -1), then member type
    for (int d = 0; d < 2; ++d)
      for (int t = 0; t < 4; ++t) {
        const int delta = d == 0 ? +1 : -1;
        QString set = QStringLiteral("\"Nb_Livre\" = ") + Ajuste("Nb_Livre", delta);
        if (t < 3)
          set += QStringLiteral(", \"%1\" = ").arg(QString::fromUtf8(kColonnesType[t])) + Ajuste(kColonnesType[t], delta);
        f.push_back(Shape::sql(
            QStringLiteral("UPDATE \"statistiques\" SET ") + set +
            QStringLiteral(" WHERE rowid = (SELECT rowid FROM \"statistiques\" WHERE \"année\" = ? AND \"mois\" = ? AND "
                           "\"support\" = ? AND \"Fonds\" = ? AND \"genre_dewey\" = ? ORDER BY rowid LIMIT 1)")));
      }
    return f;
  }();
  static const Shape ajout = Shape::insert(QStringLiteral("statistiques"),
                                           {"année", "mois", "support", "Fonds", "genre_dewey", "Nb_Livre",
                                            "Nb_adh_adult", "Nb_adh_jeune", "Nb_adh_collect"});
  Statement(db(), formes[std::size_t((delta >= 0 ? 0 : 4) + type)])
      .bind(1, k.annee).bind(2, k.mois).bind(3, k.support).bind(4, k.fonds).bind(5, k.classe).run();
  if (db().changes() > 0) return;
  // A new row never starts below 0.
  const int premier = delta >= 0 ? 1 : 0;
  Statement s(db(), ajout);
  s.bind(1, k.annee).bind(2, k.mois).bind(3, k.support).bind(4, k.fonds).bind(5, k.classe).bind(6, premier);
  for (int t = 0; t < 3; ++t) s.bind(7 + t, t == type ? premier : 0);
  s.run();
}

// Adds delta to the youth or adult counter of a `stat_fonds` row in one statement, adding
// the row when it is missing.
void CompterFonds(const QString& support, bool jeune, int delta) {
  static const auto formes = [] {
    std::vector<Shape> f;  // by delta (+1, -1), then adult or youth
    for (int d = 0; d < 2; ++d)
      for (int j = 0; j < 2; ++j) {
        const char* colonne = j ? "nb_livre_jeune" : "nb_livre_adulte";
        f.push_back(
            Shape::sql(QStringLiteral("UPDATE \"stat_fonds\" SET \"%1\" = ").arg(QString::fromUtf8(colonne)) +
                       Ajuste(colonne, d == 0 ? +1 : -1) +
                       QStringLiteral(" WHERE rowid = (SELECT rowid FROM \"stat_fonds\" WHERE \"support\" = ? "
                                      "ORDER BY rowid LIMIT 1)")));
      }
    return f;
  }();
  static const Shape ajout = Shape::insert(QStringLiteral("stat_fonds"), {"support", "nb_livre_jeune", "nb_livre_adulte"});
  Statement(db(), formes[std::size_t((delta >= 0 ? 0 : 2) + (jeune ? 1 : 0))]).bind(1, support).run();
  if (db().changes() > 0) return;
  const int premier = delta >= 0 ? 1 : 0;
  Statement(db(), ajout).bind(1, support).bind(2, jeune ? premier : 0).bind(3, jeune ? 0 : premier).run();
}

}  // namespace

QString ClasseStatistique(const QString& codegenre, const QString& dewey) {
  return isBlank(codegenre) ? Pad(dewey.left(3), 3) : Pad(codegenre, 3);
}

void MajStatistiquesPret(const QString& mode, const QString& support, const QString& section, const QString& classe,
                         const QString& typeAdherent) {
  const QDate jour = platform::clock::today();
  const QString annee = QStringLiteral("%1").arg(jour.year(), 4, 10, QLatin1Char('0'));
  const QString mois = QStringLiteral("%1").arg(jour.month(), 2, 10, QLatin1Char('0'));
  const QString s = Pad(support, 1), f = Pad(section, 1);
  const int type = TypeAdherent(typeAdherent);

  platform::db::Transaction t(db());
  // A month counts loans and returns alike; only the all-time row counts a return back out.
  Compter({annee, mois, s, f, classe}, +1, type);
  Compter({annee, mois, s, f, kStatToutesClasses}, +1, type);
  Compter({kStatAnneeTotale, kStatMoisTotal, s, f, kStatToutesClasses}, mode == QLatin1String("S") ? +1 : -1, type);
  t.commit();
}

void MajStatFonds(const QString& mode) {
  const QString support = Pad(LivreCourant.str(QStringLiteral("support")), 1);
  // Youth is "J" in the French editions and "C" in the English ones.
  const bool jeune = EstJeunesse(LivreCourant.str(QStringLiteral("Section")));
  CompterFonds(support, jeune, mode == QLatin1String("C") ? +1 : -1);
}

void MajStatFondsAdherents(const QString& mode) {
  const bool jeune = TableAdher.str(QStringLiteral("Typadher")) == QLatin1String("J");
  CompterFonds(kStatSupportAdherents, jeune, mode == QLatin1String("C") ? +1 : -1);
}

}  // namespace core
