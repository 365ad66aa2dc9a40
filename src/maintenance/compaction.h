#pragma once
// Compaction and repair of the database file. Both work on the file the program has open
// (the repair also on a file start-up could not open), never risk it: the program's own
// connection is closed, an exclusive lock keeps other copies of the program out, a backup
// "Lexora.bak" is written beside the file, and the file is only ever replaced by one rename
// of a checked copy in the same directory.

#include <QString>
#include <functional>

namespace maintenance {

// The file steps, in their order. A failing step leaves the database as it was.
enum class Etape {
  Verrou,        // exclusive lock: no other copy of the program has the file
  Point,         // the write-ahead journal folded back into the file
  Sauvegarde,    // "Lexora.bak" written beside the file
  Copie,         // the work copy "Lexora1.mdb" written (compacted, or made empty from the schema for a repair)
  Reparation,    // every readable row copied into the work copy, its derived tables checked
  Verification,  // integrity check (of the work copy, or of the file for a repair)
  Conservation,  // a repair that lost rows: the file as it was kept under a name of its own
  Remplacement,  // the work copy renamed over the database
  Reouverture,   // the database opened again (named in messages only)
};

// Tests: called at the end of each file step's own work, before the next one starts (for
// Remplacement, just before the rename). A throw is taken as that step failing.
inline std::function<void(Etape)> CrochetEtape;

// Names of the work copy and of the backup, beside the open database.
inline const QString kCopieTravail = QStringLiteral("Lexora1.mdb");
inline const QString kSauvegarde = QStringLiteral("Lexora.bak");
// The file as it was before a repair that could not read every row: "Lexora-repair-" and
// the date and time of the repair, never a name that exists already. No run writes to it.
inline const QString kPrefixeAvantReparation = QStringLiteral("Lexora-repair-");

// Compacts the open database into a copy, checks it and puts it in place of the file.
// Messages tell what failed; returns true when the file was replaced. The database is open
// again afterwards (BaseOuverte says whether the reopening worked).
bool CompacterBase();

// Repairs the open database through ReparerFichier, closed and opened again as any repair
// the user asks for (shell::ReparerCatalogue; BaseOuverte says whether the reopening
// worked). Returns true when the file is sound and open afterwards.
bool ReparerBase();

// Checks the database file at `chemin`, which the program does not have open; when damaged
// (even when its header is gone), copies every row it can read and vouch for into a fresh
// database made from the schema, checks the copy's derived tables and then the whole copy,
// and puts the copy in place once it is sound. The message says how many rows of which table
// could not be read (at least how many, where only a floor is known), the pages missing or
// unreadable, the rows left out, the loans, reservations and history rows kept that name a
// member or document it lost and what the desk does with them, which derived tables to
// rebuild, and names the file as it was, kept under a name of its own when rows were lost. A
// copy that holds markedly fewer documents, members or loans than the file's counters and
// indexes say, or no row of a table that lost rows, is put in place only when the user says
// so, asked with the documents, members and loans it holds. A file the copy cannot
// mend is left untouched and the message says where the backup is. Returns true when the
// file is sound afterwards.
bool ReparerFichier(const QString& chemin);

}  // namespace maintenance
