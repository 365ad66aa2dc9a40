#include "core/database.h"

#include <QDir>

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

}  // namespace

void OuvrirBase() {
  dropShared();
  const QString path = QDir::current().absoluteFilePath(CheminBase + QStringLiteral("Lexora.mdb"));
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
    BaseDonnees = std::move(base);
  } catch (...) {
    dropShared();
    BaseOuverte = QStringLiteral("N");
    throw;
  }
  BaseOuverte = QStringLiteral("O");
}

void FermerBase() {
  SupprimerTexteTemporaire();
  dropShared();
  BaseOuverte = QStringLiteral("N");
}

bool TravailEnReseau(const QString& reseau) { return reseau == QLatin1String("R"); }

platform::db::Journal AdapterJournal() {
  platform::db::Database& d = db();
  return d.useJournal(platform::db::journalFor(platform::db::fileSystemType(d.path()), TravailEnReseau(Reseau)));
}

platform::db::Database& db() {
  if (!BaseDonnees)
    throw platform::RuntimeError(platform::err::DatabaseFileNotFound, QStringLiteral("Database not open"));
  return *BaseDonnees;
}

}  // namespace core
