#pragma once
// What the two Dewey code creation dialogs (books, audiovisual) share: the creation of
// the missing entry and the length rule of the label box.

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace authorities {

enum class TableDewey { Livre, Audiovisuel };

// Receive the code and label for the editor's Dewey box (Dewey1 of the book page, Dewey2 of
// the disc/video page) once a dialog created the entry; the editor pages install them.
inline std::function<void(const QString&)> EcrireDeweyLivreEditeur;
inline std::function<void(const QString&)> EcrireDeweyAudiovisuelEditeur;

// Creates the Dewey entry typed in a dialog's code box with its label, unless the code box
// is blank or the table already holds the key. Returns the text for the editor's Dewey
// box (display form on 11 characters, a blank, the label) when an entry was created.
std::optional<QString> CreerCodeDewey(TableDewey table, const QString& code, const QString& libelle);

// Maximum length of a Dewey label.
inline constexpr int kLongueurLibelleDewey = 30;

// A label box whose trimmed text passes the maximum beeps, says so and keeps its first
// characters up to the maximum.
void LimiterLibelle(QLineEdit* box, const QString& messageEn);

}  // namespace authorities
