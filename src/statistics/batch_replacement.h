#pragma once
// Replacing the text of one author, subject, publisher or series heading in its authority
// row and in every document filed under it. One replacement is one transaction: it is
// written whole or not at all. The link rows stay as they are (with their sort columns),
// except when a heading of that kind (and role) already has the new text's comparison key:
// the old heading's documents and see-references then move to that heading, taking its
// text, and the old row goes, as a rebuild of the indexes would leave it.

#include <QString>
#include <functional>
#include <optional>

#include "search/state.h"

namespace statistics {

// The old and new values as the screen takes them from its boxes: for authors the first 50
// characters of each box, for the other kinds the box text padded or cut to 70.
inline QString AncienneValeur;
inline QString NouvelleValeur;

// The value-list flags are the search screens' own: the replacement screen reads and clears
// them by the same rules.
using search::EtatListeAuteurs;
using search::EtatListeCollection;
using search::EtatListeMatieres;
using search::EtatListeNom;
using search::EtatListeValeur1;
using search::EtatListeValeur2;

enum class TypeVedette { Auteur, Matiere, Editeur, Collection };

// What the user asks: the old box text and, when a heading line of its list was picked,
// that heading's number (0 for a typed text or a see-reference line); the new box text.
struct Remplacement {
  QString ancien;
  long long noVedette = 0;
  QString nouveau;
};

struct IssueRemplacement {
  enum class Etat {
    Remplace,          // `documents` documents changed
    VedetteAbsente,    // no heading has the old text's key (or the picked heading is gone)
    SansLigneExacte,   // headings share the key, none has the old text
    SansDocument,      // the heading was renamed; no document is filed under it
    NouveauVide,       // refused: the new text is blank
    NouveauTropLong,   // refused: the new text does not fit a field it must fill (`largeur`)
  };
  Etat etat = Etat::VedetteAbsente;
  long long documents = 0;
  int largeur = 0;
};

// Called after each document with the documents done and the total.
using Progression = std::function<void(int fait, int total)>;

// Each leaves the number of documents changed in core::IndiceTravail as well. A database
// error is raised after the whole replacement has been rolled back.
IssueRemplacement ModifierAuteurEnSerie(const Remplacement& r, const Progression& progression = {});
IssueRemplacement ModifierMatiereEnSerie(const Remplacement& r, const Progression& progression = {});
IssueRemplacement ModifierEditeurEnSerie(const Remplacement& r, const Progression& progression = {});
IssueRemplacement ModifierCollectionEnSerie(const Remplacement& r, const Progression& progression = {});
IssueRemplacement ModifierEnSerie(TypeVedette type, const Remplacement& r, const Progression& progression = {});

// The text of the heading the replacement would merge the old heading into (the accepted
// heading of the new text's comparison key and, for authors, the old heading's role), for the
// confirmation to name; nullopt when the old heading would be renamed, or is not found. The
// replacement reads it again inside its transaction.
std::optional<QString> VedetteRejointe(TypeVedette type, const Remplacement& r);

// The role code of an author list line or typed text: the label from its 54th character to
// the end, trimmed.
QString RoleLigneAuteur(const QString& ligne);

}  // namespace statistics
