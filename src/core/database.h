#pragma once
// The open catalogue database and the objects every routine shares: one cursor per table,
// scratch results, counts, and the two flags through which start-up learns that the file
// or the settings row is missing.

#include <QString>
#include <memory>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace core {

using platform::db::Recordset;

inline std::unique_ptr<platform::db::Database> BaseDonnees;
// Directory put before "Lexora.mdb"; empty, so the file is taken from the current directory.
inline QString CheminBase;

inline Recordset TableParametres, TableLivre, TableCllti, TableAuteur, TableCllau, TableMatiere, TableCllma,
    TableCollection, TableCllco, TableEditeur, TableClled, TableGenre, TableCllcg, TableClassif, TableCllrf,
    TableClassifd, TableCldrf, TableAutre_titre, TableCllst, TableLocalisation, TableAdher, TablePret, TableSupport,
    TableTextes, TableAdherDoc, TableReservation, TableCllar, TableCllmr, TableCllor, TableStatistiques,
    TableStat_fonds;

// Scratch results: ResultatA takes every heading search and link opener; B and C serve a
// routine that needs a second or third result while A is in use.
inline Recordset ResultatA, ResultatB, ResultatC;
inline Recordset ResultatAdherents;  // member query results
inline Recordset LivreCourant;       // the current document

inline int NbTrouves = 0;      // row count of the last search
inline int NbLignesListe = 0;  // display lines produced by the last list search

inline QString BaseOuverte;    // "O" once every table is open, "N" when the database is not open
inline QString ParametresLus;  // "O" once the settings row was read, "N" after a read found none

// Set once the one-time start-up is over: from then on every error is reported.
inline bool DemarrageTermine = false;

// The 31 tables in the order they are opened and checked.
extern const char* const kTables[31];

// The catalogue's file: that of the open database, else "Lexora.mdb" in the current
// directory, the one OuvrirBase opens.
QString CheminCatalogue();
// Opens "Lexora.mdb" in the current directory and one cursor per table. Never creates
// the file. On any failure nothing stays open, BaseOuverte is "N" and the error is raised:
// 3024 for a missing file, 3078 naming the first missing table.
void OuvrirBase();
// Whether a settings value of "Réseau" says the catalogue is worked on from several machines.
bool TravailEnReseau(const QString& reseau);
// The journal that the file system of the open database and a value of "Réseau" call for.
platform::db::Journal JournalVoulu(const QString& reseau);
// Gives the open database the journal that its file system and the copy of "Réseau" call
// for, when no other copy of the program has it open (else it keeps its journal until an
// open finds it alone). Returns the journal in force.
platform::db::Journal AdapterJournal();
// Closes the database. The close folds the write-ahead journal back into Lexora.mdb and
// removes the "-wal" and "-shm" files, so every way out of the program goes through here.
// A close before the same catalogue is opened again (a repair while the program runs)
// keeps this copy's temporary free text: it may be the text of a document still in the editor.
void FermerBase(bool garderTexteTemporaire = false);

// The open database; error 3024 when none is open.
platform::db::Database& db();

}  // namespace core
