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

// Why a document cannot be deleted now. A document out on loan stays: its loan row, its
// borrower's count and the recalls all rest on it.
enum class RefusSuppression { Aucun, Introuvable, EnPret };

// True when document `noLivre` is out: marked on loan, or held by a current-loan row.
bool DocumentEnPret(long long noLivre);
// The check a deletion of `noLivre` rests on; callers run it before their question, and the
// deletion runs it again inside its transaction.
RefusSuppression RefusSuppressionDocument(long long noLivre);
// Beep and the refusal's message box; nothing for Aucun.
void SignalerRefusSuppression(RefusSuppression r);

// Deletes document `noLivre` (which also becomes core::NoLivreCourant); the caller has asked
// for confirmation. Its reservations go with it. On success the notices are unloaded and,
// when the deletion came from a notice, the simple search is shown. A document found on loan
// inside the transaction (or, from a notice, found gone) is refused with its message and
// nothing is written. On an error nothing is deleted, the error is reported through
// core::TraiterErreur and the screens stay as they were. Returns true when the document
// was deleted.
bool SupprimerDocument(long long noLivre, bool depuisNotice);

}  // namespace notice
