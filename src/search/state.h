#pragma once
// The result list of the last search and the other values the search screens share with
// the notices, the export and one another. Screens pass nothing to each other: the search
// that ends in a list writes these, the notices read and move through them.
//
// A few of the values the result list names are owned lower down and only named here:
// NoLivreCourant and IndiceTravail (core), OrigineRecherche (core/codes.h, with
// RetourRecherche), PresentationNormale (shell, which the main window sets) and
// ContexteChoix (cataloguing, which the editor reads).

#include <QString>
#include <array>
#include <functional>

#include "cataloguing/state.h"
#include "core/codes.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "shell/state.h"

namespace search {

// ---- The result list.

inline constexpr int kCapaciteListeNoLivres = 5000;
// Element k (from 1) is the decimal text of the k-th listed document's `No_int_livre`, in
// list order; element 0 is unused. Entries past NbLivresTrouves belong to an older search.
inline std::array<QString, kCapaciteListeNoLivres + 1> ListeNoLivres;
// Documents in the list. 1 also marks a single document opened directly from a search:
// the notices then go back to the search (RetourRecherche) instead of the list.
inline int NbLivresTrouves = 0;
// 1-based position of the current document in the list (0: none chosen).
inline int PositionListe = 0;

// Current document number, written by OuvrirNotice and the searches that open a notice.
using core::NoLivreCourant;
// Screen the current consultation came from: 1 Rechdoc, 2 RechercheDocumentaire, 3 lexoj12C.
using core::OrigineRecherche;
// Notice layout: 0 the ISBD card (NoticeISBD), 1 the normal layout (NoticeUtilisateur).
using shell::PresentationNormale;
// Screen that opened a shared screen; OuvrirNotice sets 0 when a notice opens from the list.
using cataloguing::ContexteChoix;
// Work counter: the fill routines count the documents listed so far in it.
using core::IndiceTravail;

// "1" when the export screen was opened from the result list.
inline QString OrigineExport;
// "0" each time the simple search loads: the export was not opened from the management menu.
inline QString ExportDepuisGestion;
// The list line being built by the fill routines.
inline QString LigneListe;

// ---- Values the simple search keeps between searches.

// Title keys of the word-in-title and title criteria (TitreCompCourant is core's).
inline QString CleTitreRecherche;
using core::TitreCompCourant;
// The heading chosen by the last search (CodeGenreCourant, the class code, is core's).
inline long long NoAuteurCourant = 0;
inline long long NoEditeurCourant = 0;
inline long long NoCollectionCourant = 0;
inline long long NoMatiereCourant = 0;
inline long long NoDeweyLivreCourant = 0;
inline long long NoDeweyAVCourant = 0;
using core::CodeGenreCourant;
// Media and audience filters (FiltreSupport, CodeSupportFiltre, FiltreFonds) are core's:
// the authority list and the print lists apply the last choice too.
using core::CodeSupportFiltre;
using core::FiltreFonds;
using core::FiltreSupport;

// ---- Auto-completion of search values.

// Set to 1 when a value list of that criterion of the simple search was loaded; all six are
// cleared when Rechdoc loads. Author, publisher, series, subject, book Dewey, audiovisual Dewey.
inline int EtatListeAuteurs = 0;
inline int EtatListeNom = 0;
inline int EtatListeCollection = 0;
inline int EtatListeMatieres = 0;
inline int EtatListeValeur1 = 0;
inline int EtatListeValeur2 = 0;
// 1 once line k of the multi-criteria search loaded its list (index 1 to 6).
inline std::array<int, 7> EtatCritere{};

// For an author or subject line k (1 to 6) of the multi-criteria search, TableauCriteres[j][k]
// is the heading number behind entry j (from 1) of the line's value list: the accepted
// heading's number for a see-reference entry.
inline constexpr int kCapaciteCriteres = 2000;
inline std::array<std::array<long long, 7>, kCapaciteCriteres + 1> TableauCriteres{};
// Document numbers of one multi-criteria line: core::ListeNoLivresCritere (2000 at most).
using core::ListeNoLivresCritere;

// ---- Screens of the subsystems above this one, which the program installs at start.

// Shows the notice of the current document, indexed by PresentationNormale: [0] NoticeISBD,
// [1] NoticeUtilisateur. An empty one shows nothing.
inline std::array<std::function<void()>, 2> AfficherNotice;
// What an export writes, and the screen it goes back to. The opener says both, so no flag
// left by an earlier screen can change them.
struct DemandeExport {
  enum class Portee {
    Catalogue,  // every document, in number order
    Liste,      // ListeNoLivres[1..NbLivresTrouves], in list order
    Document,   // the document `noLivre`
  };
  Portee portee = Portee::Catalogue;
  long long noLivre = 0;
  std::function<void()> retour;  // shows the opening screen again
};
// Shows the export screen for a request; while unset the list's Export button stays disabled.
inline std::function<void(const DemandeExport&)> AfficherExport;
// The authority list parameters (lexoj12): shown by Rechdoc's authority button (disabled
// while unset) and unloaded by the menu buttons.
inline std::function<void()> AfficherListeAutorite;
inline std::function<void()> DechargerListeAutorite;

}  // namespace search
