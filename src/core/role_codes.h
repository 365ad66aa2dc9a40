#pragma once
// Author role codes: the one-letter code stored with each author and the label shown for it
// in the edition's language.

#include <QString>
#include <QStringList>
#include <string_view>

namespace core {

// Roles offered for books (and user-defined media), in list order.
inline constexpr std::string_view RolesLivres = "BAIDEPRTVWX123";
// Roles offered for sound recordings, videos and CD-ROMs, in list order.
inline constexpr std::string_view RolesAudiovisuel = "CFHNLJSGKOQMAUZYX";

// The label of a role code in the edition's language; empty for an unknown or blank code.
void LibelleFonctionAuteur(QString code, QString& label);
QString LibelleFonctionAuteur(const QString& code);

// The code of a label of the edition's language, matched character for character. Any
// other label gives "A" ("Author"), a blank or empty one a single blank.
void CodeFonctionAuteur(QString label, QString& code);
QString CodeFonctionAuteur(const QString& label);

// The labels of a role list (RolesLivres or RolesAudiovisuel) in the edition's language.
QStringList LibellesFonctionsAuteur(std::string_view codes);

}  // namespace core
