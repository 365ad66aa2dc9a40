#pragma once
// Look-ups by number that the editor needs beside the shared searches: whether a document
// exists before stepping onto it, and the text of the accepted heading that a see-reference
// line leads to.

#include <QString>
#include <optional>

#include "core/typed_headings.h"

namespace cataloguing {

// True when a document carries the internal number `numero`.
bool DocumentExiste(long long numero);

// The text of the author (subject) heading numbered `numero`, as stored; nullopt when there
// is no such heading.
std::optional<QString> VedetteAuteur(long long numero);
std::optional<QString> VedetteMatiere(long long numero);
// The same for a heading of any kind.
std::optional<QString> TexteVedette(core::SorteVedette sorte, long long numero);

}  // namespace cataloguing
