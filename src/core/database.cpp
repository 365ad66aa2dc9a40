#include "core/database.h"

#include <QDir>
#include <QStringList>

#include "core/settings.h"
#include "core/temporary_text.h"
#include "platform/runtime_error.h"

namespace core {

const char* const kTables[31] = {
    "Paramètres", "Livre",  "cllti",       "Auteur", "cllau",        "Matière", "cllma",     "Collection",
    "cllco",      "Editeur", "clled",      "genre",  "cllcg",        "classif", "cllrf",     "classifd",
    "cldrf",      "Autre_titre", "cllst",  "Localisation", "adher",  "Pret",    "Support",   "textes",
    "AdherDoc",   "reservation", "cllar",  "cllmr",  "cllor",        "statistiques", "stat_fonds"};

namespace {

Recordset* const kCursors[31] = {
    &TableParametres, &TableLivre,     &TableCllti,      &TableAuteur,       &TableCllau,   &TableMatiere,
    &TableCllma,      &TableCollection, &TableCllco,     &TableEditeur,      &TableClled,   &TableGenre,
    &TableCllcg,      &TableClassif,   &TableCllrf,      &TableClassifd,     &TableCldrf,   &TableAutre_titre,
    &TableCllst,      &TableLocalisation, &TableAdher,   &TablePret,         &TableSupport, &TableTextes,
    &TableAdherDoc,   &TableReservation, &TableCllar,    &TableCllmr,        &TableCllor,   &TableStatistiques,
    &TableStat_fonds};

void dropShared() {
  for (Recordset* r : kCursors) *r = Recordset();
  ResultatA = ResultatB = ResultatC = ResultatAdherents = LivreCourant = Recordset();
  BaseDonnees.reset();
}

// Adds index `nom` to a catalogue made before the schema had it, at its open: `ordres` run
// in one transaction, unless `empeche` (read inside it) finds a row. A file this copy may not
// write, one another copy holds, or a failure of any kind leaves the catalogue as it was:
// the open goes on without the index.
void AjouterIndexManquant(platform::db::Database& base, const QString& nom, const QStringList& ordres,
                          const QString& empeche = {}) {
  try {
    if (!base.scalar(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?"), {nom}).isNull())
      return;
    platform::db::Transaction t(base);
    if (!empeche.isEmpty() && !base.scalar(empeche).isNull()) return;
    for (const QString& ordre : ordres) base.exec(ordre);
    t.commit();
  } catch (const std::exception&) {
  }
}

// "One loan per document", when the loans already keep it. One that holds a document on
// loan twice is left as it is (the rebuild of the current loans mends it).
void AjouterUnPretParDocument(platform::db::Database& base) {
  AjouterIndexManquant(base, QStringLiteral("ux_Pret_no_livre"),
                       {QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"ux_Pret_no_livre\" ON \"Pret\" (\"no_livre\")")},
                       QStringLiteral("SELECT 1 FROM \"Pret\" WHERE \"no_livre\" IS NOT NULL GROUP BY \"no_livre\" "
                                      "HAVING COUNT(*) > 1 LIMIT 1"));
}

// The author links' index that holds the document number, in place of the narrower one it
// covers.
void AjouterIndexLiensAuteur(platform::db::Database& base) {
  AjouterIndexManquant(base, QStringLiteral("ix_cllau_no_auteur_titrecomp_no_livre"),
                       {QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_cllau_no_auteur_titrecomp_no_livre\" ON \"cllau\" "
                                       "(\"no_auteur\", \"titrecomp\", \"no_livre\")"),
                        QStringLiteral("DROP INDEX IF EXISTS \"ix_cllau_no_auteur_titrecomp\"")});
}

}  // namespace

QString CheminCatalogue() {
  return BaseDonnees ? BaseDonnees->path() : QDir::current().absoluteFilePath(CheminBase + QStringLiteral("Lexora.mdb"));
}

void OuvrirBase() {
  dropShared();
  const QString path = CheminCatalogue();
  try {
    // Every table is there before anything is written: another program's file is refused
    // as it was. The box "Work on network" is read from the settings row at each open.
    auto base = platform::db::Database::open(path, [](platform::db::Database& d) {
      for (const char* table : kTables) {
        const QString name = QString::fromUtf8(table);
        if (!d.hasTable(name))
          throw platform::RuntimeError(platform::err::TableNotFound, QStringLiteral("no such table"), name);
      }
      return TravailEnReseau(
          d.scalar(QStringLiteral("SELECT \"Réseau\" FROM \"Paramètres\" ORDER BY rowid LIMIT 1")).toString());
    });
    for (int i = 0; i < 31; ++i) *kCursors[i] = base->openTable(QString::fromUtf8(kTables[i]));
    AjouterUnPretParDocument(*base);
    AjouterIndexLiensAuteur(*base);
    BaseDonnees = std::move(base);
  } catch (...) {
    dropShared();
    BaseOuverte = QStringLiteral("N");
    throw;
  }
  BaseOuverte = QStringLiteral("O");
}

void FermerBase(bool garderTexteTemporaire) {
  if (!garderTexteTemporaire) SupprimerTexteTemporaire();
  dropShared();
  BaseOuverte = QStringLiteral("N");
}

bool TravailEnReseau(const QString& reseau) { return reseau == QLatin1String("R"); }

platform::db::Journal JournalVoulu(const QString& reseau) {
  return platform::db::journalFor(platform::db::fileSystemType(db().path()), TravailEnReseau(reseau));
}

platform::db::Journal AdapterJournal() { return db().useJournal(JournalVoulu(Reseau)); }

platform::db::Database& db() {
  if (!BaseDonnees)
    throw platform::RuntimeError(platform::err::DatabaseFileNotFound, QStringLiteral("Database not open"));
  return *BaseDonnees;
}

}  // namespace core
