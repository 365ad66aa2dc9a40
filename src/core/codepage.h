#pragma once
// Accented letters between the Windows character set and the DOS code page 850, for texts
// kept from older DOS data and for imported records.

#include <QString>

namespace core {

// Converts the letters é ü â ä à ç ê ë è ï î ô ö û ° Ä Ü Ö Ç É ñ Ñ, character by character;
// every other character passes unchanged. direction 2: from code page 850 (a code-page
// byte is held as the Windows-1252 character of that byte) to Windows. Any other
// direction: to code page 850; Î and Ï, which get no code, become a plain "I".
void ConvertirAnsiOem(QString source, QString& result, int direction);
QString ConvertirAnsiOem(const QString& source, int direction);

}  // namespace core
