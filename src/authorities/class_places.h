#pragma once
// Class codes (`Genre`) and storage places (`Localisation`): the one stored form of a class
// code, creation and deletion of both with their settings counters, and the way the
// editor's creation dialogs hand a new code back to the editor page that asked for it.

#include <QString>
#include <functional>

#include "core/headings.h"

class QLineEdit;

namespace authorities {

// Editor page that opened a creation dialog: 30 the book page, 31 the disc/video page for
// a class code (Lexoj11X); 1 the book page, 2 the disc/video page for a storage place
// (Lexoj11Y). A context of its own: the search of origin and the notice that opened the
// editor are left alone.
inline int PageDemandeuse = 0;
inline constexpr int kPageGenreLivre = 30;
inline constexpr int kPageGenreDisque = 31;
inline constexpr int kPageLieuLivre = 1;
inline constexpr int kPageLieuDisque = 2;

// Write a created code into the class-code (storage-place) box of the page PageDemandeuse
// names. The editor installs them when it opens a dialog: this subsystem cannot name its
// screens.
inline std::function<void(int page, const QString& texte)> EcrireCodeGenreEditeur;
inline std::function<void(int page, const QString& texte)> EcrireLieuEditeur;

inline constexpr int kLongueurCodeGenre = 3;
inline constexpr int kLongueurLibelle = 30;
inline constexpr int kLongueurLieuEditeur = 5;  // a document's Lieustock
inline constexpr int kLongueurLieu = 15;        // a place code in the table and the searches

// The stored form of a class code (core's, which the print lists share).
using core::FormeCodeGenre;

// Adds the class code `code` (already in its stored form) with its label, unless the code is
// blank or exists; raises the class-code count. True when the row was added.
bool AjouterGenre(const QString& code, const QString& libelle);
// Adds the storage place `code` with its label, unless the code is blank or exists. Its
// number is taken from the settings counter in the transaction of the insert. Returns the
// new number (also in NouveauNumero), 0 when nothing was added.
long long AjouterLocalisation(const QString& code, const QString& libelle);

// Delete the first row with that code; NbTrouves := the rows found (returned too). The
// class-code count goes down with a deletion; the storage-place counter numbers places and
// never goes down.
int SupprimerGenre(const QString& code);
int SupprimerLocalisation(const QString& code);
// Writes the in-memory class-code count over the settings row.
void EcrireCompteurGenre();

// A class code or storage place another desk has just added, found by the add's own check:
// "Ce code de classement existe déjà" / "Ce lieu de rangement existe déjà" (information).
void SignalerGenreExistant();
void SignalerLieuExistant();
// A class code or storage place picked in a list and deleted at another desk meanwhile.
void SignalerGenreSupprimeAilleurs();
void SignalerLieuSupprimeAilleurs();

// A box whose trimmed text is longer than `max` beeps, says so (critical icon, OK) and
// keeps its first `max` characters. True when it cut.
bool LimiterLongueur(QLineEdit* box, int max, const QString& fr, const QString& en);

}  // namespace authorities
