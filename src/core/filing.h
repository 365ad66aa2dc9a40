#pragma once
// Link tables: filing a document under each of its headings, adding and removing link
// rows, and opening the documents linked to a heading.
//
// The caller sets, before each call, IndiceTravail (the document being filed), TitreCourant
// (sort title), AuteurCourant (sort author; the author heading text for LierAuteurDocument)
// and the heading values of headings.h. Filing finds the heading by its key, takes the hit
// whose text is the heading text, creates the heading when none is, and adds the link; the
// number filed under is left in NouveauNumero and returned.

#include <QString>

#include "core/documents.h"
#include "core/headings.h"

namespace core {

inline QString NumCollecCourant;  // number within the series
inline QString OrigineCourante;   // owner code of the document

// ---- Filing under a heading (creating the heading when needed).
long long LierAuteurDocument();
long long LierMatiereDocument();
long long LierEditeurDocument();
long long LierCollectionDocument();
long long LierLocalisationDocument();
void LierGenreDocument();
long long LierDeweyLivre();
long long LierDeweyAudiovisuel();

// ---- Link rows. Author and subject links are added once per heading and document; the
// others every time. Sort columns keep the first 20 characters of the sort author and
// the first 30 of the sort title.
void CreerLienAuteur(long long noAuteur, long long noLivre, const QString& titreTri);
void CreerLienMatiere(long long noMatiere, long long noLivre, const QString& auteurTri, const QString& titreTri);
void CreerLienEditeur(long long noEditeur, long long noLivre, const QString& auteurTri, const QString& titreTri);
void CreerLienCollection(long long noCollection, long long noLivre, const QString& numCollec, const QString& auteurTri,
                         const QString& titreTri);
void CreerLienGenre(const QString& codeGenre, long long noLivre, const QString& auteurTri, const QString& titreTri);
void CreerLienDeweyLivre(long long noDewey, long long noLivre, const QString& auteurTri, const QString& titreTri);
void CreerLienDeweyAudiovisuel(long long noDewey, long long noLivre, const QString& auteurTri,
                               const QString& titreTri);
void CreerLienLocalisation(long long noLieu, long long noLivre, const QString& auteurTri, const QString& titreTri);
// Owner link of document IndiceTravail under OrigineCourante.
void CreerLienOrigine();

// Delete the first link row of the heading and the document; NbTrouves := rows matching
// (returned too).
int SupprimerLienAuteur(long long noAuteur, long long noLivre);
int SupprimerLienMatiere(long long noMatiere, long long noLivre);
int SupprimerLienEditeur(long long noEditeur, long long noLivre);
int SupprimerLienCollection(long long noCollection, long long noLivre);
int SupprimerLienDeweyLivre(long long noDewey, long long noLivre);
int SupprimerLienDeweyAudiovisuel(long long noDewey, long long noLivre);
int SupprimerLienGenre(const QString& codeGenre, long long noLivre);
// The link of document IndiceTravail to the place LieustockCourant; nothing when the place
// or the link is missing.
void SupprimerLienLocalisation();
// The link of document IndiceTravail to owner OrigineCourante.
void SupprimerLienOrigine();

// ---- The documents of a heading, in ResultatA; each returns the count (also in `count`).
int OuvrirLiensAuteur(long long noAuteur, int& count);        // by sort title; read-only
int OuvrirLiensMatiere(long long noMatiere, int& count);      // by sort author, title; read-only
int OuvrirLiensEditeur(long long noEditeur, int& count);      // by sort author, title; editable
int OuvrirLiensCollection(long long noCollection, int& count);  // by sort author, title; editable
// The links of a place to one document, or to every document when noLivre is 0; read-only.
int OuvrirLiensLocalisation(long long noLieu, long long noLivre, int& count);

}  // namespace core
