#pragma once
// The entries of a print list or of an authority browse between two bounds, in key order:
// titles of the title index, authors, subjects, publishers, series, class codes, the two
// Dewey tables and owners.
//
// With both bounds blank (once trimmed) the whole table is read. Otherwise a blank lower
// bound stands for "0000" and a blank upper bound for "ZZZZ"; each bound is trimmed and
// keyed as the table's key is stored, and the rows whose key lies between the two, both
// ends included, are read as an index range. The rows are read-only, positioned on the
// first; each opener returns the count (also in `count`).

#include <QString>

namespace core {

int OuvrirListeTitres(const QString& debut, const QString& fin, int& count);     // cllti, in ResultatA
int OuvrirListeAuteurs(const QString& debut, const QString& fin, int& count);    // Auteur, in ResultatC
int OuvrirListeMatieres(const QString& debut, const QString& fin, int& count);   // Matière, in ResultatC
int OuvrirListeEditeurs(const QString& debut, const QString& fin, int& count);   // Editeur, in ResultatC
int OuvrirListeCollections(const QString& debut, const QString& fin, int& count);  // Collection, in ResultatC
// Class codes, bounds in the stored class-code form (FormeCodeGenre).
int OuvrirListeGenres(const QString& debut, const QString& fin, int& count);  // Genre, in ResultatC
// Dewey entries, bounds keyed by the Dewey key rule (CalculerCleDewey).
int OuvrirListeDeweyLivre(const QString& debut, const QString& fin, int& count);        // classif, in ResultatC
int OuvrirListeDeweyAudiovisuel(const QString& debut, const QString& fin, int& count);  // classifd, in ResultatC
// Owner links (cllor) of the owners between the bounds, in the links' author-then-title
// order, not by owner; in ResultatC.
int OuvrirListeProprietaires(const QString& debut, const QString& fin, int& count);

}  // namespace core
