#pragma once
// The last steps of a document save, once the document and its headings are filed: the
// see-reference requests of the editor's author and subject lines, then the pending actions
// on the document's other titles. Both run inside the save's transaction.

#include <QString>
#include <optional>
#include <set>

namespace cataloguing {

// Headings a save has unlinked from its document. They are deleted at the end of the save,
// when no document is linked to them any more: a heading that only moved from one slot to
// another keeps its number (and the see-references that point to it).
struct VedettesAReviser {
  std::set<long long> auteurs, matieres, editeurs, collections;
};
void SupprimerVedettesInutilisees(const VedettesAReviser& v);

// Texts of the document record core::FicheLivre as the row stores them: author n (50) and
// its role code, subject n (70 for the first, 30 for the others), the whole title (180).
QString AuteurFiche(int n);
QString CodeAuteurFiche(int n);
QString MatiereFiche(int n);
QString TitreFiche();

// The author heading with this text (padded to 70) and role, the one filing would pick.
std::optional<long long> TrouverAuteur(const QString& auteur70, const QString& role);
// True when document `noLivre` still uses that author heading: one of the five authors of
// core::FicheLivre (the values being saved), or the author of one of its stored other titles.
bool DocumentUtiliseAuteur(long long noLivre, const QString& auteur70, const QString& role);

// Applies the see-reference requests (RenvoisAuteurs, RenvoisMatieres) to the accepted
// headings of the authors and subjects of core::FicheLivre: "C" creates a see-from heading
// and links it to the heading (once), "S" removes the link to that heading and deletes the
// see-from heading with its last link. Requests on a heading that is not found are dropped.
void MajRenvoisDocument();

// Applies the pending other-title actions (entries 1 to NbAutresTitres of
// ListeNumerosChoisis) to document `noLivre`: "A" adds the title with its index entry and
// author link, "S" deletes them, "M" deletes the stored title and adds the new one. New
// titles follow the document's last sequence number. An author is unlinked only when nothing
// of the document uses it any more; the unlinked headings go to `aReviser`. The list itself
// is left for the caller to empty once the save is committed.
// A title to modify that the file no longer holds as the list read it (another desk changed or
// deleted it) raises AutresTitresChangesAilleurs: nothing of the save may stay. A title to
// delete that is gone already is left so.
void EnregistrerAutresTitres(long long noLivre, VedettesAReviser& aReviser);
struct AutresTitresChangesAilleurs {};

// Fills the working list with the stored titles of document core::NoLivreCourant, each an
// entry " ", from entry 1.
void ListerAutresTitresStockes();
// The working list again from the file, after another desk changed the document's titles:
// the stored titles, with the user's actions on the titles the file still holds as the list
// read them, then the user's added titles.
void RelireAutresTitres();

}  // namespace cataloguing
