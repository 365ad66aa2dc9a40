#pragma once
// Authority lists: the headings of one authority file between two bound keys, one line per
// heading and no documents. A rejected author or subject form prints with the accepted
// heading it points to. Each list has its own order of page checks, count and print.

#include <QString>

namespace printing {

void ImprimerAutoriteAuteurs(const QString& debut, const QString& fin);
void ImprimerAutoriteMatieres(const QString& debut, const QString& fin);
void ImprimerAutoriteEditeurs(const QString& debut, const QString& fin);
void ImprimerAutoriteCollections(const QString& debut, const QString& fin);

}  // namespace printing
