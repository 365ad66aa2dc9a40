#pragma once
// The member list between two name bounds, and the document lists by bar code, by
// internal number and by pick (the pick screen's list). The document lists print each
// document as the frame's document entry, or as a card when labels are chosen.

#include <QString>

namespace printing {

void ImprimerListeAdherents(const QString& debut, const QString& fin);
void ImprimerListeIdentifiants(const QString& debut, const QString& fin);
void ImprimerListeNumerosInternes(const QString& debut, const QString& fin);
// The bounds are not used: the picked documents print in the order they were added.
void ImprimerListeSelection(const QString& debut, const QString& fin);

}  // namespace printing
