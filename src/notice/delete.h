#pragma once
// Deleting a document: its holdings count, its title-index entries, its links to every
// heading, its other titles and its `Livre` row, in one transaction. A heading no other
// document uses any more goes with it; class codes, Dewey entries, places and owners stay.

#include <QString>
#include <functional>

namespace notice {

// Called with the name of each step of a deletion, inside its transaction; an exception
// thrown from it fails the deletion at that point. Tests use it to break a deletion.
inline std::function<void(const QString& etape)> CrochetEtapeSuppression;

// Deletes document `noLivre` (which also becomes core::NoLivreCourant); the caller has asked
// for confirmation. On success the notices are unloaded and, when the deletion came from a
// notice, the simple search is shown. On an error nothing is deleted, the error is reported
// through core::TraiterErreur and the screens stay as they were. A number no document has
// deletes nothing. Returns true when the document was deleted.
bool SupprimerDocument(long long noLivre, bool depuisNotice);

}  // namespace notice
