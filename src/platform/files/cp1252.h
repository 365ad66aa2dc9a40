#pragma once
// Windows-1252: the byte encoding of the exchange, export and recall files.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

namespace platform::files {

// The character of a Windows-1252 code. The five codes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 control of the same number, so every byte
// reads back as the byte it was.
QChar cp1252Char(std::uint8_t code);

// The Windows-1252 code of a character, -1 when the code page has none.
int cp1252Code(QChar c);

// The text as Windows-1252 bytes, one byte per character; a character with no code (a
// character outside the code page, or a lone half of a surrogate pair) is written as "?".
QByteArray toCp1252(QStringView text);

// Windows-1252 bytes as text, one character per byte.
QString fromCp1252(QByteArrayView bytes);

}  // namespace platform::files
