#pragma once
// The entries of the member list and of the document lists by number between two bounds:
// members by name key, documents by bar code, documents by internal number. Each opens a
// read-only result in ResultatC, positioned on the first row, and returns the count (also
// in `count`). A bound is blank when it is empty once trimmed.

#include <QString>

namespace core {

// Members in name-key order. Bounds keyed as NomAdherComp is (length 20, mode 0); a blank
// lower bound stands for "0000", a blank upper one for "ZZZZ".
int OuvrirListeAdherents(const QString& debut, const QString& fin, int& count);
// Document numbers in bar-code order. Without bounds, the documents with no bar code are
// left out; with bounds, each is padded or cut to 20, a blank lower bound is 20 zeros and a
// blank upper one 20 "Z".
int OuvrirListeIdentifiants(const QString& debut, const QString& fin, int& count);
// Document numbers in number order, both ends included. A blank lower bound is 0, a blank
// upper one 999999. A bound that is not a whole number raises error 13 (type mismatch):
// callers check them first with BorneNumeroValide.
int OuvrirListeNumerosInternes(const QString& debut, const QString& fin, int& count);

// A bound of the internal-number list: blank, or ASCII digits once trimmed.
bool BorneNumeroValide(const QString& borne);

}  // namespace core
