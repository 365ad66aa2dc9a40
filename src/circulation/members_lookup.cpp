/*
 * Member look-ups find members by card, by name key, or by name and first-name keys. Each look-up
 * replaces core::ResultatAdherents with a read-only snapshot, and conclure then counts the rows,
 * places the cursor on the first one and makes a lone member current. Name-key prefixes are
 * searched as key ranges. The list lines built from the last look-up are split back into a name
 * and a first name, whose keys find the member again. The identity line is built from the member
 * row that core::LireAdherent reads.
 */
#include "circulation/members_lookup.h"

#include <QListWidget>
#include <QVariantList>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/collation.h"

namespace circulation {

using core::ResultatAdherents;
using Mode = platform::db::Recordset::Mode;

namespace {

const QString kNom = QStringLiteral("NomAdher");
const QString kPrenom = QStringLiteral("Prénomadher");

// Counts the rows of the last look-up and makes a single member current.
int conclure(int& count, bool membre = true) {
  count = ResultatAdherents.count();
  if (count > 0) ResultatAdherents.moveFirst();
  if (count == 1 && membre) {
    const long long no = ResultatAdherents.number(QStringLiteral("no_int_adher"));
    NoAdherentLu = QString::number(no);
    core::NoAdherentCourant = no;
  }
  return count;
}

// "key >= ? AND key < ?" for the keys that begin with `prefixe`: a range, so the index
// serves it and "%" or "_" in a name are plain characters. An empty prefix takes every row.
QString prefixe(const QString& prefixe, QVariantList& params) {
  if (prefixe.isEmpty()) return {};
  QString where = QStringLiteral("\"NomAdherComp\" >= ?");
  params << prefixe;
  if (const auto borne = platform::db::prefixUpperBound(prefixe)) {
    where += QStringLiteral(" AND \"NomAdherComp\" < ?");
    params << *borne;
  }
  return where;
}

}  // namespace

// The card is passed as typed. The comparison relies on the collation ignoring trailing blanks.
int RechercherAdherentCodeBarre(const QString& carte, int& count) {
  ResultatAdherents =
      core::db().select(QStringLiteral("adher"), QStringLiteral("\"CodeBarre\" = ?"), {carte}, {}, Mode::Snapshot);
  return conclure(count);
}

int RechercherAdherentsNom(const QString& cle, int mode, int& count) {
  QVariantList params;
  // A name of blanks (or of characters the key drops) has no key: it names no member. Its
  // length, 0, would otherwise ask for the distinct names, which are no member rows.
  if (core::isBlank(cle)) {
    // The condition "0" matches no row, so the result is open but empty, with count 0.
    ResultatAdherents = core::db().select(QStringLiteral("adher"), QStringLiteral("0"), {}, {}, Mode::Snapshot);
    return conclure(count);
  }
  // These rows are name pairs, not members, so conclure is told not to make one current.
  if (mode == 0) {
    const QString where = prefixe(cle, params);
    ResultatAdherents = core::db().query(
        QStringLiteral("SELECT DISTINCT \"NomAdher\", \"NomAdherComp\" FROM \"adher\"") +
            (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
            QStringLiteral(" ORDER BY \"NomAdherComp\""),
        params);
    return conclure(count, false);
  }
  QString where;
  // A mode equal to the full key width means the key was typed whole, so it must match exactly.
  // Example: a key of length 3, "DUP", gives mode 3 and a prefix range.
  if (mode == kLargeurCleNom) {
    where = QStringLiteral("\"NomAdherComp\" = ?");
    params << cle;
  } else {
    where = prefixe(cle, params);
  }
  ResultatAdherents = core::db().select(QStringLiteral("adher"), where, params,
                                        QStringLiteral("\"NomAdherComp\", \"Prénom_Comp\""), Mode::Snapshot);
  return conclure(count);
}

int RechercherAdherentNomPrenom(const QString& cleNom, const QString& clePrenom, int& count) {
  // Both keys must match exactly. Members with the same keys are ordered by the stored first name.
  ResultatAdherents = core::db().select(QStringLiteral("adher"),
                                        QStringLiteral("\"NomAdherComp\" = ? AND \"Prénom_Comp\" = ?"),
                                        {cleNom, clePrenom}, QStringLiteral("\"NomAdherComp\", \"Prénomadher\""),
                                        Mode::Snapshot);
  return conclure(count);
}

// The cursor is moved back to the first row, and it ends after the last line read. The loop also
// stops at eof, so a count larger than the rows gives fewer lines.
QStringList LignesNomsAdherents(int count, bool nomSeul) {
  QStringList lignes;
  if (count <= 0 || !ResultatAdherents.isOpen()) return lignes;
  ResultatAdherents.moveFirst();
  for (int i = 0; i < count && !ResultatAdherents.eof(); ++i, ResultatAdherents.moveNext()) {
    QString ligne = core::Trim(ResultatAdherents.str(kNom));
    if (!nomSeul) ligne += QStringLiteral(", ") + core::Trim(ResultatAdherents.str(kPrenom));
    lignes << ligne;
  }
  return lignes;
}

// addItems appends, so the lines go after anything the list already holds.
void RemplirNomsAdherentsChoix(QListWidget* liste, int count) { liste->addItems(LignesNomsAdherents(count)); }

bool SeparerNomPrenom(const QString& ligne, QString& nom, QString& prenom) {
  const int virgule = ligne.indexOf(QLatin1Char(','));
  if (virgule < 0) return false;
  nom = ligne.left(virgule);
  // The "+ 2" skips the ", " that LignesNomsAdherents puts between name and first name. Example:
  // "ABC, DE" gives "ABC" and "DE".
  prenom = ligne.mid(virgule + 2, 30);
  return true;
}

// The keys are computed with the same widths and mode as the stored keys, so that they compare
// equal. The count stays local, and the current member changes only through conclure.
int ChercherAdherentLigne(const QString& ligne) {
  QString nom, prenom;
  if (!SeparerNomPrenom(ligne, nom, prenom)) return 0;
  int count = 0;
  return RechercherAdherentNomPrenom(core::CalculerComp(nom, kLargeurCleNom, 0),
                                     core::CalculerComp(prenom, kLargeurClePrenom, 0), count);
}

// Types other than "C", "A" and "J" get no suffix. The type is compared exactly, so a padded or
// lower-case letter also gets none.
QString LigneIdentiteAdherent(const LigneAdherent& adher) {
  QString ligne = core::Trim(adher.prenom) + QLatin1Char(' ') + core::Trim(adher.nom);
  if (adher.type == QLatin1String("C"))
    ligne += core::FrEn(QStringLiteral("     Responsable : "), QStringLiteral("     Responsible : ")) +
             core::Trim(adher.nomRespon);
  else if (adher.type == QLatin1String("A"))
    ligne += core::FrEn(QStringLiteral("                  Adhérent adulte"),
                        QStringLiteral("                  Adult member"));
  else if (adher.type == QLatin1String("J"))
    ligne += core::FrEn(QStringLiteral("                  Adhérent jeune"),
                        QStringLiteral("                  Children member"));
  return ligne;
}

bool FormaterIdentiteAdherent(QString& identite) {
  identite.clear();
  // core::LireAdherent reads member core::NoAdherentCourant into TableAdher. The line is built
  // from that row's untrimmed fields, which LigneIdentiteAdherent trims.
  if (core::LireAdherent() == 0) return false;
  const platform::db::Recordset& r = core::TableAdher;
  identite = LigneIdentiteAdherent(
      {r.str(kNom), r.str(kPrenom), r.str(QStringLiteral("Typadher")), r.str(QStringLiteral("NomRespon"))});
  return true;
}

}  // namespace circulation
