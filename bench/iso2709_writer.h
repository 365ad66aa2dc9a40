#pragma once
// An ISO 2709 writer for the UNIMARC import benchmark: the generated documents written as
// UNIMARC records, their text in ISO 5426 (an accented letter as its diacritic bytes before
// the letter, capitals included; the special letters by their own codes).

#include <QByteArray>

#include "generator.h"

namespace benchsupport {

// One record: leader, directory, the fields 010, 200, 210, 215, 225, 606, 676 and 700-701.
QByteArray NoticeUnimarc(const DocumentSynthetique& d);

}  // namespace benchsupport
