#pragma once
// The two Dewey tables as the maintenance screens change them: deleting an entry by its key,
// and replacing the entry a screen has chosen by the contents of its boxes.

#include <QString>

#include "authorities/dewey_creation.h"

namespace authorities {

// Delete the first entry whose key is `cle` (padded or cut to 9); NbTrouves := the entries
// found (returned too). A deletion lowers the in-memory counter (CompteurDewey or
// CompteurDeweyD); the settings counter, which numbers new entries, stays.
int SupprimerDewey(TableDewey table, const QString& cle);

// What became of a modification.
enum class ModificationDewey {
  Rien,                    // nothing chosen, a blank new index, or nothing changed
  LibelleChange,           // same key: the label changed in place, the number kept
  Remplacee,               // the chosen entry deleted and the new key created
  CleExistante,            // the new key already is an entry: nothing changed
  SupprimeeAilleurs,       // the chosen entry is no longer in the table: nothing changed
  LibelleModifieAilleurs,  // the label changed here and, otherwise, at another desk: nothing changed
};

// Replaces the chosen entry (index as shown, `choisi`, and the label `libelleChoisi` the
// screen read with it) by the index `dewey` and label `libelle`, in one transaction that
// reads the entry again. A label left as it was read keeps the one the table holds now; one
// changed both here and at another desk refuses the whole change, and `libelleFichier` then
// receives the label the table holds.
ModificationDewey ModifierDewey(TableDewey table, const QString& choisi, const QString& libelleChoisi,
                                const QString& dewey, const QString& libelle, QString* libelleFichier = nullptr);

}  // namespace authorities
