#include "core/statistics.h"

#include <algorithm>

#include "core/codes.h"
#include "core/database.h"
#include "core/text.h"
#include "platform/clock/clock.h"

namespace core {
namespace {

using platform::db::Recordset;

// A counter read from a row; a row written by other means may hold Null, read as 0.
long long Compteur(const Recordset& r, const QString& colonne) { return r.field(colonne).toLongLong(); }

// A removal never raises a count and never takes it below 0: a return or deletion that was
// never counted in (a document lent or catalogued before the counters existed) leaves 0.
long long Ajuster(long long valeur, int delta) {
  if (delta >= 0) return valeur + delta;
  return valeur > 0 ? std::max(0LL, valeur + delta) : valeur;
}

// The member-type counter of `statistiques`, none for another type.
QString ColonneTypeAdherent(const QString& type) {
  if (type == QLatin1String("A")) return QStringLiteral("Nb_adh_adult");
  if (type == QLatin1String("J")) return QStringLiteral("Nb_adh_jeune");
  if (type == QLatin1String("C")) return QStringLiteral("Nb_adh_collect");
  return {};
}

struct CleStatistique {
  QString annee, mois, support, fonds, classe;
};

// Adds delta (+1 or -1) to the row's document count and member-type counter, creating the
// row when it is missing; a new row never starts below 0.
void Compter(const CleStatistique& k, int delta, const QString& colonneType) {
  Recordset r = db().select(
      QStringLiteral("statistiques"),
      QStringLiteral("\"année\" = ? AND \"mois\" = ? AND \"support\" = ? AND \"Fonds\" = ? AND \"genre_dewey\" = ?"),
      {k.annee, k.mois, k.support, k.fonds, k.classe});
  const QString nb = QStringLiteral("Nb_Livre");
  if (r.count() > 0) {
    r.moveFirst();
    r.edit();
    r.setField(nb, Ajuster(Compteur(r, nb), delta));
    if (!colonneType.isEmpty()) r.setField(colonneType, Ajuster(Compteur(r, colonneType), delta));
  } else {
    r.addNew();
    r.setField(QStringLiteral("année"), k.annee);
    r.setField(QStringLiteral("mois"), k.mois);
    r.setField(QStringLiteral("support"), k.support);
    r.setField(QStringLiteral("Fonds"), k.fonds);
    r.setField(QStringLiteral("genre_dewey"), k.classe);
    r.setField(nb, Ajuster(0, delta));
    for (const char* c : {"Nb_adh_jeune", "Nb_adh_adult", "Nb_adh_collect"}) r.setField(QString::fromUtf8(c), 0);
    if (!colonneType.isEmpty()) r.setField(colonneType, Ajuster(0, delta));
  }
  r.update();
}

// Adds delta to the youth or adult counter of a `stat_fonds` row, creating it when missing.
void CompterFonds(const QString& support, bool jeune, int delta) {
  Recordset r = db().select(QStringLiteral("stat_fonds"), QStringLiteral("\"support\" = ?"), {support});
  const QString jeunes = QStringLiteral("nb_livre_jeune"), adultes = QStringLiteral("nb_livre_adulte");
  const QString& colonne = jeune ? jeunes : adultes;
  if (r.count() > 0) {
    r.moveFirst();
    r.edit();
    r.setField(colonne, Ajuster(Compteur(r, colonne), delta));
  } else {
    r.addNew();
    r.setField(QStringLiteral("support"), support);
    r.setField(jeunes, 0);
    r.setField(adultes, 0);
    r.setField(colonne, Ajuster(0, delta));
  }
  r.update();
}

}  // namespace

QString ClasseStatistique(const QString& codegenre, const QString& dewey) {
  return isBlank(codegenre) ? Pad(dewey.left(3), 3) : Pad(codegenre, 3);
}

void MajStatistiquesPret(const QString& mode) {
  const QDate jour = platform::clock::today();
  const QString annee = QStringLiteral("%1").arg(jour.year(), 4, 10, QLatin1Char('0'));
  const QString mois = QStringLiteral("%1").arg(jour.month(), 2, 10, QLatin1Char('0'));
  const QString support = Pad(LivreCourant.str(QStringLiteral("support")), 1);
  const QString fonds = Pad(LivreCourant.str(QStringLiteral("Section")), 1);
  const QString classe =
      ClasseStatistique(LivreCourant.str(QStringLiteral("codegenre")), LivreCourant.str(QStringLiteral("Dewey")));
  const QString colonneType = ColonneTypeAdherent(TableAdher.str(QStringLiteral("Typadher")));

  platform::db::Transaction t(db());
  // A month counts loans and returns alike; only the all-time row counts a return back out.
  Compter({annee, mois, support, fonds, classe}, +1, colonneType);
  Compter({annee, mois, support, fonds, kStatToutesClasses}, +1, colonneType);
  Compter({kStatAnneeTotale, kStatMoisTotal, support, fonds, kStatToutesClasses},
          mode == QLatin1String("S") ? +1 : -1, colonneType);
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
