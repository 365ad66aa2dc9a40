#pragma once
// The free text of a document still being created has no number to be named after, so each
// running copy of the program keeps it in a file of its own in the data directory:
// "LX000000-" + the machine's name + "-" + the process id + ".RTF". Two copies on one data
// directory then never write each other's text, and a copy that ended without cleaning up
// is recognised at the next start by its process being gone.

#include <QString>

namespace core {

// This copy's temporary free text, in RepertoireDonnees.
QString NomTexteTemporaire();
// The temporary free text of the copy running as process `processus` on this machine.
QString NomTexteTemporaire(long long processus);

// Removes this copy's temporary free text, if any; at the end of the program. Never throws.
void SupprimerTexteTemporaire();

// Removes from `repertoire` (ending with a separator) the temporary free texts that copies
// on this machine left behind and whose process is gone; texts of running copies and of
// other machines stay. Returns how many were removed. Never throws.
int NettoyerTextesTemporaires(const QString& repertoire);

}  // namespace core
