#pragma once
// The text file a user names for an export: where it lies, what it may not be, and writing
// it so that a failure leaves any earlier file as it was.

#include <QByteArray>
#include <QString>
#include <optional>

namespace exchange {

// The absolute path of the file named `saisi`, a relative name lying in the data directory.
// Refused with a message (nullopt): a blank name, the database and its journals or another
// file of the program. An existing file is replaced only when the user says so; with
// `demanderRemplacement` false (a file to be continued) nothing is asked.
std::optional<QString> CheminFichierExport(const QString& saisi, bool demanderRemplacement = true);

// A new empty file beside `chemin`, to take its place by a rename once it is complete: made
// with the rights the user's files get (the umask's), or those of the file it will replace.
// Empty, with `erreur` set, when it cannot be made.
QString CreerFichierProvisoire(const QString& chemin, QString& erreur);

// Writes the whole file or nothing: on failure a message names the file and the cause, an
// earlier file stays as it was, and false is returned.
bool EcrireFichierExport(const QString& chemin, const QByteArray& octets);

}  // namespace exchange
