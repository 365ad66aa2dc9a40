#pragma once
// Dewey numbers: the 9-character stored key and the three display forms the Dewey
// format setting chooses between (Modulbib2 "1": as typed; Modulbib3 "1": AAA.BBBCCC;
// neither: AAA.BBB CCC). Every place that stores, files, looks up or compares a Dewey
// number goes through CalculerCleDewey, so the row, the link and the search always agree.

#include <QString>

namespace core {

// A validated Dewey entry: the text to show and the key to store.
struct DeweySaisi {
  QString affichage;  // display text, trimmed (may be "796." for a short default entry)
  QString cle;        // the key, blank-padded or cut to 9 characters
};

// The key rule applied to a typed Dewey entry (a Dewey box on validation).
DeweySaisi ValiderDewey(const QString& saisie);
// The 9-character key of a typed Dewey entry (ValiderDewey(saisie).cle). A stored key
// already is a key: compare it as it stands.
QString CalculerCleDewey(const QString& saisie);
// The text a Dewey entry box shows while the user types (first 11 characters).
QString NormaliserSaisieDewey(const QString& texte);
// A stored key as the current setting shows it (notices, lists, the editor).
QString AfficherCleDewey(const QString& cle);

}  // namespace core
