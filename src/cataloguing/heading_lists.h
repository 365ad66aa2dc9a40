#pragma once
// The author and subject lists of the editor's boxes: filled from a key search with the
// see-reference lines of rejected forms, and a picked see-reference line turned into the
// accepted heading it leads to.

#include <QLabel>
#include <QString>
#include <functional>

#include "cataloguing/controls.h"
#include "core/typed_headings.h"

namespace cataloguing {

// Widths of the boxes and of their list items.
inline constexpr int kLargeurAuteur = 50;             // author boxes of the main page
inline constexpr int kLargeurAuteurAutreTitre = 70;   // author box of the other-titles screen
inline constexpr int kLargeurMatiere = 70;

enum class TypeVedette { Auteur, Matiere };

// Empties the box's list and fills it with the authors whose key starts with the trimmed
// `cle`: the first `largeur` characters of each line, a line equal on those characters to
// the one before it skipped when `sansDoublons` (an author under several roles is listed
// once). A see-reference line carries the number of its accepted heading. The count label
// shows the number of items when there are any, and is left alone otherwise.
void ChargerListeAuteurs(ListeDeroulante* box, QLabel* compte, const QString& cle, int largeur, bool sansDoublons);

// The same for subjects: every line whole.
void ChargerListeMatieres(ListeDeroulante* box, QLabel* compte, const QString& cle);

// A heading typed in `box` joins the heading of kind `sorte` (an author: of role `role`)
// that has its whole comparison key: the box takes that heading's form, padded to `largeur`
// as its list line would put it. When several headings have that key, `charger` fills the
// box's list with the lines of the key, the user is told to pick one, `montrer` (if any)
// brings the box into view, the list drops, and false is returned.
bool JoindreVedetteTapee(ListeDeroulante* box, core::SorteVedette sorte, const QString& role, int largeur,
                         const std::function<void(const QString& cle)>& charger,
                         const std::function<void()>& montrer = {});

// When the box's text is the see-reference line just picked from its list, replaces it by
// the accepted heading padded to `largeur` (empty when that heading no longer exists), as
// picking the accepted heading itself would, and returns true. The box's change handler
// runs again for the new text.
bool RemplacerRenvoiChoisi(ListeDeroulante* box, TypeVedette type, int largeur);

}  // namespace cataloguing
