#pragma once
// Authority tables (authors, subjects, publishers, series, class codes, the two Dewey
// tables, storage places, user media): searches by key or code, creation and deletion of
// heading rows, and the fillers that turn a search result into display lines.
//
// Calling style: the values of a heading to create are set in the "current" variables
// below just before the call. Every search leaves its rows in ResultatA, positioned on the
// first row, and returns its count (also stored in the by-reference argument). Prefix
// searches are index ranges on the key column; a prefix of length 0 matches every row.

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <array>

#include "core/database.h"

namespace core {

// Capacities of the shared display arrays (entries are used from index 1).
inline constexpr int kCapaciteListe = 5000;
inline constexpr int kCapaciteSupports = 100;

// Values of the heading to create, file or look up.
inline QString AuteurCourant;      // author heading text (the sort author for the non-author links)
inline QString AuteurCompCourant;  // its comparison key (20 characters)
inline QString CodauteurCourant;   // role code
inline QString CodeARCourant;      // "A" accepted heading, "R" rejected form
inline QString MatiereCourante, MatCompCourant;
inline QString CodeMRCourant;  // "M" accepted subject, "R" rejected form
inline QString EditeurCourant, EditeurCompCourant;
inline QString CollectionCourante, CollecCompCourant;
inline QString CodeGenreCourant, LibelleGenreCourant;
inline QString DeweyCourant, LibelleDeweyCourant;  // Dewey entry (turned into its 9-character key when stored)
inline QString LieustockCourant, LibelleLieuCourant;

// Number of the heading found or created by the last call that sets it.
inline long long NouveauNumero = 0;
// Work number shared by many routines: the document being filed, the accepted heading of a
// see-reference, or the number of lines a list filler wrote.
inline long long IndiceTravail = 0;

// Display lines of the heading and code lists (ListeAffichage) and of the Dewey lists
// (ListeCodes), entries 1 to the count the filler returns.
inline std::array<QString, kCapaciteListe + 1> ListeAffichage;
inline std::array<QString, kCapaciteListe + 1> ListeCodes;
// User media as "code label", entries 1 to NbSupportsCharges.
inline std::array<QString, kCapaciteSupports + 1> TableSupports;
inline int NbSupportsCharges = 0;

// The stored form of a class code, whoever types it or bounds a list with it: the first 3
// characters, accents folded and upper-cased, blank-padded to 3. Numbers are not
// zero-padded: "1" stays "1  ".
QString FormeCodeGenre(const QString& saisie);

// Tells the user that a list stopped at its capacity while more rows exist.
void SignalerListeTronquee(int capacite);
// A stored heading text against the one being filed: letter case counts, trailing blanks
// (the padding of fixed-width fields) do not.
bool MemeTexte(const QString& a, const QString& b);
// An editable result on `table` that holds no row, for adding rows: it runs no query.
Recordset OuvrirPourAjout(const QString& table);
// Adds one row with these fields set (one statement: it needs no transaction of its own).
void AjouterLigne(const QString& table, std::initializer_list<std::pair<const char*, QVariant>> champs);
// Deletes the first row of `table` that `where` selects (in `orderBy` order); NbTrouves :=
// the rows selected, also returned.
int SupprimerPremier(const QString& table, const QString& where, const QVariantList& params,
                     const QString& orderBy = {});

// ---- Searches by key. n: 20 exact key, 21 (authors) exact key and role, 0 every row,
// other n a prefix of the first n characters of the key. Ordered by key; editable rows.
int RechercherAuteurs(const QString& cle, const QString& role, int n, int& count);
int RechercherMatieres(const QString& cle, int n, int& count);
int RechercherEditeurs(const QString& cle, int n, int& count);
int RechercherCollections(const QString& cle, int n, int& count);

// Dewey tables (classif for books, classifd for the other media): n = 9 exact key, other n
// a key prefix. The key goes through the Dewey key rule. Read-only rows ordered by key;
// ListeCodes entries 1..count := the key on 9 characters followed by its label. Stops at
// the list capacity (the count returned is the number of lines written).
int RechercherDeweyLivre(const QString& cle, int n, int& count);
int RechercherDeweyAudiovisuel(const QString& cle, int n, int& count);

// ---- Searches by code. Read-only rows.
// "*": every class code by code, ListeAffichage := code on 3 characters + label. Any other
// code: the row of that code (padded or cut to 3), no list.
int RechercherGenres(const QString& code, int& count);
// Whether class code `code` (padded to 3) has its row: one indexed probe, no record set.
bool GenreExiste(const QString& code);
// Whether the heading numbered `numero` still has its row (a list line may outlive it): one
// indexed probe, no record set.
bool AuteurExiste(long long numero);
bool MatiereExiste(long long numero);
bool CollectionExiste(long long numero);
bool EditeurExiste(long long numero);
// "*": every medium by code, ListeAffichage := code followed directly by its label.
int RechercherSupports(const QString& code, int& count);
// "*": every storage place by code, ListeAffichage := code on 15 characters + label.
// n = 15: the place whose code equals the first 15 characters; other n a prefix. With
// n = 15, NouveauNumero := the number of the (last) place whose code equals the whole key,
// unchanged when none does.
int RechercherLocalisations(const QString& cle, int n, int& count);

// ---- Creation of one heading row from the current values. The caller takes the number
// with PrendreNumero inside its own transaction (nested guards become savepoints).
void CreerAuteur(long long numero);
void CreerMatiere(long long numero);
void CreerEditeur(long long numero);
void CreerCollection(long long numero);
void CreerGenre();
void CreerLocalisation(long long numero);
// Take their own number from the settings counter (`Dewey`, `Dewey_d`) and return it in
// `numero` as well; the row holds the Dewey key of DeweyCourant and LibelleDeweyCourant (a
// single blank when that is blank).
long long CreerDeweyLivre(long long& numero);
long long CreerDeweyAudiovisuel(long long& numero);
// The row of those two with a number already taken (`livre`: classif, else classifd).
void AjouterDewey(bool livre, long long numero);

// ---- Deletion of a heading row by number; NbTrouves := rows found (returned too).
int SupprimerAuteur(long long numero);
int SupprimerMatiere(long long numero);
int SupprimerEditeur(long long numero);
int SupprimerCollection(long long numero);

// ---- Display fillers: walk the last publisher (series) search in ResultatA and write its
// headings padded or cut to 70 characters into ListeAffichage. Return the number of lines
// written, also left in IndiceTravail.
int RemplirListeEditeurs(int count);
int RemplirListeCollections(int count);

// Loads the media codes from the rows of Support, in stored order, into TableSupports as
// code, a blank, label. Returns NbSupportsCharges.
int ChargerSupports();

}  // namespace core
