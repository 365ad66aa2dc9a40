#pragma once
// RTF reading and writing for the free texts.
//
// Qt reads and writes no RTF, so the free-text files go through this small converter
// between RTF and QTextDocument. It keeps paragraphs, their alignment (left, centre,
// right, justified) and a page break before them (\pagebb), and per character the font family, size, bold, italic, underline and
// colour. Everything else a word processor writes (styles, tables of contents, pictures,
// shapes, hidden text, headers, fields' instructions, page layout) is read past and dropped.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform::rtf {

// The document as RTF: 7-bit ASCII, Windows-1252 characters as \'hh and other characters
// as \uN? (one \uN per UTF-16 unit). Every run states its font, size and attributes, and
// every paragraph, the last one included, ends with \par, so fromRtf reads back the same
// text, formats and alignments. Control characters (NUL, vertical tab, form feed, ...) are
// written as \'hh and read back as themselves; QTextDocument's frame and object marks
// (U+FDD0, U+FDD1, U+FFFC) stand for nothing we keep and are neither written nor read.
QByteArray toRtf(const QTextDocument& doc);

// Replaces the document's content with the file's content and returns true, or leaves the
// document untouched and returns false with a reason in *error.
//
// - A file that does not begin with "{\rtf" (after leading blanks and line ends) is plain
//   text: UTF-8 when it is valid UTF-8, Windows-1252 otherwise; each line is a paragraph.
// - Code-page escapes \'hh (and any raw 8-bit byte) are read in the code page of the
//   current font's \cpg or \fcharset, else of the document's \ansicpg (or \ansi, \mac,
//   \pc, \pca), else Windows-1252; a charset of 0 (ANSI) means the document's code page.
//   The code pages read are those of platform/files/code_pages.h, double-byte ones included;
//   an unknown one counts as Windows-1252.
// - Hidden text (\v) is not shown; a hidden paragraph mark joins its paragraph to the next.
// - Destinations we do not show ({\*\...}, style sheet, document information, pictures,
//   headers, footers, footnotes, field instructions, ...) are skipped with everything in
//   them; unknown control words are ignored.
// - A file cut short (groups left open at the end, or \bin data running past it) keeps
//   everything read up to the cut.
// - Anything but blanks after the brace that closes the document (a stray "}" or text) is
//   refused, as is nesting deeper than maxGroupDepth: such a file is not one we can trust
//   to show whole.
// The loaded document has an empty undo history and is not modified.
bool fromRtf(const QByteArray& data, QTextDocument& doc, QString* error = nullptr);

// The text of an RTF (or plain-text) file as QTextDocument::toPlainText gives it after
// fromRtf: paragraphs and line breaks as "\n", no-break spaces as blanks. An empty string
// when fromRtf would refuse the file. Needs no QGuiApplication.
QString plainText(const QByteArray& data);

// Deepest group nesting fromRtf accepts; real files stay well below 100.
inline constexpr int maxGroupDepth = 1000;

}  // namespace platform::rtf
