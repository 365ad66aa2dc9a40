#pragma once
// Document lists in the order of one kind of entry: titles, authors, subjects, series,
// publishers, class codes, book or audiovisual Dewey numbers, owners. A heading kind prints
// each heading followed by its documents; the title and owner lists print one entry per
// document reference. Each takes the two bound keys of the print dialog.

#include <QString>

namespace printing {

void ImprimerListeTitres(const QString& debut, const QString& fin);
void ImprimerListeAuteurs(const QString& debut, const QString& fin);
void ImprimerListeMatieres(const QString& debut, const QString& fin);
void ImprimerListeCollections(const QString& debut, const QString& fin);
void ImprimerListeEditeurs(const QString& debut, const QString& fin);
void ImprimerListeClassements(const QString& debut, const QString& fin);
void ImprimerListeDeweyLivre(const QString& debut, const QString& fin);
void ImprimerListeDeweyAudiovisuel(const QString& debut, const QString& fin);
void ImprimerListeProprietaires(const QString& debut, const QString& fin);

}  // namespace printing
