#pragma once
// Media defined by the library (`Support`): one-character codes with a label, beside the
// built-in media. The settings counter nb_support counts them; NbSupports is its copy.

#include <QString>

namespace authorities {

// Code and label of the medium AjouterSupport adds.
inline QString CodeSupportNouveau;

inline constexpr int kLongueurLibelleSupport = 30;

// True for a code of a built-in medium (book "L" or "B", sound "D", video "V", CD-ROM "C"),
// in either case: the filters read both book codes in every edition and the database
// compares codes ignoring case, so none of them can name a medium of the library's own.
bool CodeSupportReserve(const QString& code);

// Adds the medium CodeSupportNouveau labelled core::LibelleLieuCourant and raises nb_support
// by one, in one transaction; NouveauNumero := the new count, and NbSupports follows it.
// Nothing is added for a blank, built-in or existing code (returns false).
bool AjouterSupport();
// Deletes the medium `code`; NbTrouves := the rows found (returned). A deletion lowers
// NbSupports and stores it (SauverNbSupport), in the same transaction.
int SupprimerSupport(const QString& code);
// Stores NbSupports as the settings row's nb_support.
void SauverNbSupport();

}  // namespace authorities
