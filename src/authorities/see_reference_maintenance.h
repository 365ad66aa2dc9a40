#pragma once
// Adding and removing see-references (a rejected author or subject form, "R", linked to its
// accepted heading through cllar / cllmr), for the maintenance screen, the document
// editor's requests applied by the save, and the index rebuild restoring saved ones.
//
// A see-reference is always handled against one accepted heading, known by its number:
// deleting one removes the link of the see-from heading to that heading only, and the
// see-from heading itself with its last link. A see-from form is linked to a heading once.
// Each routine that writes runs in one transaction (a savepoint inside the save's).

#include <QString>
#include <array>

#include "authorities/see_reference_requests.h"

namespace authorities {

enum class TypeRenvoi { Auteur, Matiere };

enum class CreationRenvoi {
  Cree,         // the see-from heading is linked to the accepted heading
  DejaLie,      // that form already leads to this heading: nothing written
  SansVedette,  // no accepted heading with that number: nothing written
  TexteBlanc,   // blank see-from text: nothing written
};

// The accepted heading (author "A", subject "M") whose text equals `texte` (trailing blanks
// aside), found among the headings whose key starts with the trimmed `cle`: its number, or
// 0 when there is none. The forms without `cle` compute it from the text (plain mode, 20).
long long TrouverVedetteAcceptee(TypeRenvoi type, const QString& texte, const QString& cle);
long long TrouverAuteurAccepte(const QString& texte);
long long TrouverMatiereAcceptee(const QString& texte);

// Fills `ligne` (slots 1 to 10) with the see-references of accepted heading `numero` in the
// stored entry form (text padded to 70, see-from number in 71-80), in the order the links
// were made; the other slots are emptied. A see-from heading linked twice is listed once;
// only the first 10 fit. Returns the number of entries.
int ChargerRenvoisVers(TypeRenvoi type, long long numero,
                       std::array<QString, kNbRenvoisParLigne + 1>& ligne);

// Creates the see-reference from `texte` (padded to 70) to accepted heading `noAccepte`: the
// rejected form with that text, a blank role (authors) and form code "R" is found, or created
// with the next number of its counter; then linked. `noRenvoi` := the see-from heading's
// number when created (also in core::NouveauNumero).
CreationRenvoi CreerRenvoiVers(TypeRenvoi type, long long noAccepte, const QString& texte, long long& noRenvoi);

// Deletes the see-reference of `entree` (a request entry) to accepted heading `noAccepte`:
// the see-from heading is the number in positions 71-80, or for a new request the rejected
// form with the text of positions 1-70 linked to this heading. Its links to this heading go;
// the heading itself goes when no other link and no document uses it. True when a link
// was deleted.
bool SupprimerRenvoiVers(TypeRenvoi type, long long noAccepte, const QString& entree);

// The see-reference of entry s of line 1 of RenvoisAuteurs (RenvoisMatieres) to the
// accepted heading `vedette` (70 characters), found through its key `cle`. Nothing when
// that heading does not exist. Returns the see-from heading's number, 0 when nothing was
// written. The index rebuild restores saved see-references through these.
long long AjouterRenvoiAuteur(const QString& vedette, const QString& cle, int s);
long long AjouterRenvoiMatiere(const QString& vedette, const QString& cle, int s);

// Deletes the see-reference of entry s of line 1 to accepted heading `noAccepte`.
bool SupprimerRenvoiAuteur(long long noAccepte, int s);
bool SupprimerRenvoiMatiere(long long noAccepte, int s);

// What the document save does with the requests of one editor line: for author line
// `ligne` (subject line) whose box holds `vedette`, the accepted heading of that text gets
// each "C" entry created and each "S" entry deleted, in slot order; requests already
// fulfilled (a form already linked, a link already gone) change nothing. Nothing when the
// box is blank or its heading is not found. Returns the number of changes made.
int AppliquerRenvoisAuteur(int ligne, const QString& vedette);
int AppliquerRenvoisMatiere(int ligne, const QString& vedette);

}  // namespace authorities
