/*
 * Builds fixed decoding tables for Windows, DOS, Mac, KOI8 and ISO 8859 code pages by probing Qt's
 * stateless decoder one byte, or one byte pair, at a time, so decoding later reads only these
 * tables. byNumber builds each page on first request, under a mutex, and keeps it for the
 * program's life. Unknown or unconvertible numbers fall back to the Windows-1252 table from
 * cp1252.h. decode walks the bytes and joins a lead byte with its trail wherever the pair table
 * holds a character.
 */
#include "platform/files/code_pages.h"

#include <QStringDecoder>
#include <map>
#include <memory>
#include <mutex>

#include "platform/files/cp1252.h"

namespace platform::files {

namespace {

// One code page that can be read. doubleByte decides whether the constructor also builds the
// lead-byte set and the pair table.
struct Known {
  int number;
  const char* name;  // for Qt's converters
  bool doubleByte;
};

constexpr Known kKnown[] = {
    {437, "IBM437", false},          {737, "IBM737", false},          {775, "IBM775", false},
    {850, "IBM850", false},          {852, "IBM852", false},          {855, "IBM855", false},
    {857, "IBM857", false},          {860, "IBM860", false},          {861, "IBM861", false},
    {862, "IBM862", false},          {863, "IBM863", false},          {864, "IBM864", false},
    {865, "IBM865", false},          {866, "IBM866", false},          {869, "IBM869", false},
    {874, "windows-874", false},     {932, "windows-31j", true},      {936, "windows-936", true},
    {949, "windows-949", true},      {950, "windows-950", true},      {1250, "windows-1250", false},
    {1251, "windows-1251", false},   {1252, "windows-1252", false},   {1253, "windows-1253", false},
    {1254, "windows-1254", false},   {1255, "windows-1255", false},   {1256, "windows-1256", false},
    {1257, "windows-1257", false},   {1258, "windows-1258", false},   {10000, "macintosh", false},
    {10006, "x-mac-greek", false},   {10007, "x-mac-cyrillic", false}, {10029, "x-mac-centraleurroman", false},
    {20866, "KOI8-R", false},        {21866, "KOI8-U", false},        {28591, "ISO-8859-1", false},
    {28592, "ISO-8859-2", false},    {28593, "ISO-8859-3", false},    {28594, "ISO-8859-4", false},
    {28595, "ISO-8859-5", false},    {28596, "ISO-8859-6", false},    {28597, "ISO-8859-7", false},
    {28598, "ISO-8859-8", false},    {28599, "ISO-8859-9", false},    {28605, "ISO-8859-15", false},
};

// Linear search of kKnown; nullptr for a number not listed.
const Known* known(int number) {
  for (const Known& k : kKnown)
    if (k.number == number) return &k;
  return nullptr;
}

// 1252 always counts, because it uses its own table; any other page counts only when Qt can make a
// decoder for its name.
bool convertible(const Known& k) {
  return k.number == 1252 || QStringDecoder(k.name, QStringConverter::Flag::Stateless).isValid();
}

// The one character that `bytes` decode to, or 0. The converter's error flag outlives
// resetState(), so a failure is told by its substitute (U+FFFD, or SUB from ICU).
char16_t decodeOne(QStringDecoder& d, QByteArrayView bytes) {
  // Clearing the state keeps a half character left over from the previous probe out of this
  // decode.
  d.resetState();
  const QString s = d.decode(bytes);
  // Anything but exactly one BMP unit is a failure: an empty result (a lone lead byte), two units,
  // or a replacement character.
  if (s.size() != 1 || s[0].isSurrogate() || s[0] == QChar(0xFFFD)) return 0;
  // SUB is a real result only when the input was the single byte 0x1A itself.
  if (s[0] == QChar(0x1A) && !(bytes.size() == 1 && bytes[0] == '\x1a')) return 0;
  return s[0].unicode();
}

}  // namespace

CodePage::CodePage(int number, const char* name, bool doubleByte) : number_(number) {
  if (number == 1252 || !name) {
    number_ = 1252;
    for (int b = 0; b < 256; ++b) single_[b] = cp1252Char(std::uint8_t(b)).unicode();
    return;
  }
  QStringDecoder d(name, QStringConverter::Flag::Stateless);
  for (int b = 0; b < 256; ++b) {
    const char c = char(b);
    // On single-byte pages, bytes below 0x80 are taken as ASCII without probing; on double-byte
    // pages every byte is probed.
    const char16_t ch = b < 0x80 && !doubleByte ? char16_t(b) : decodeOne(d, QByteArrayView(&c, 1));
    // decodeOne cannot tell NUL from failure, so byte 0 stays 0 and every other failed byte
    // becomes U+FFFD.
    single_[b] = ch ? ch : (b == 0 ? 0 : 0xFFFD);
  }
  if (!doubleByte) return;
  // The lead bytes: those that decode to nothing alone but start at least one character.
  pairs_.assign(256 * 256, 0);
  // Only bytes that failed alone (U+FFFD) are tried as leads, with trails from 0x40 up; a lead
  // counts only if at least one pair decodes. Pairs never probed stay 0.
  for (int lead = 0x81; lead < 0x100; ++lead) {
    if (single_[lead] != 0xFFFD) continue;
    for (int trail = 0x40; trail < 0x100; ++trail) {
      const char two[2] = {char(lead), char(trail)};
      const char16_t ch = decodeOne(d, QByteArrayView(two, 2));
      pairs_[std::size_t(lead) * 256 + std::size_t(trail)] = ch;
      if (ch) lead_[lead] = true;
    }
  }
}

const CodePage& CodePage::byNumber(int number) {
  // Built once per code page and kept for the life of the program.
  static std::mutex guard;
  static std::map<int, std::unique_ptr<const CodePage>> pages;
  // kKnown is constant, so the lookup needs no lock.
  const Known* k = known(number);
  const std::lock_guard<std::mutex> lock(guard);
  const auto page = [&](int n, const char* name, bool doubleByte) -> const CodePage& {
    // operator[] inserts an empty pointer the first time, and the page is constructed only then.
    std::unique_ptr<const CodePage>& p = pages[n];
    if (!p) p.reset(new CodePage(n, name, doubleByte));
    return *p;
  };
  if (!k || k->number == 1252) return page(1252, nullptr, false);
  // A page already built is returned without asking Qt again.
  if (const auto it = pages.find(number); it != pages.end()) return *it->second;
  // A fallback is stored under 1252, not under `number`, so each later call for this number tests
  // convertible() again.
  if (!convertible(*k)) return page(1252, nullptr, false);
  return page(k->number, k->name, k->doubleByte);
}

QChar CodePage::character(std::uint8_t lead, std::uint8_t trail) const {
  if (!lead_[lead]) return QChar();
  return QChar(pairs_[std::size_t(lead) * 256 + trail]);
}

QString CodePage::decode(QByteArrayView bytes) const {
  QString out;
  out.reserve(bytes.size());
  // A lead byte whose pair fails is read alone, giving U+FFFD, and its trail is then read on its
  // own in the next pass; a lead byte at the very end also gives U+FFFD.
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = std::uint8_t(bytes[i]);
    if (lead_[b] && i + 1 < bytes.size()) {
      if (const QChar c = character(b, std::uint8_t(bytes[i + 1])); !c.isNull()) {
        out.append(c);
        ++i;
        continue;
      }
    }
    out.append(character(b));
  }
  return out;
}

// Follows kKnown's order, and constructs a Qt decoder for each non-1252 entry on every call.
QList<int> supportedCodePages() {
  QList<int> out;
  for (const Known& k : kKnown)
    if (convertible(k)) out.append(k.number);
  return out;
}

int codePageOfCharset(int charset) {
  switch (charset) {
    case 77: return 10000;   // Mac Roman
    case 128: return 932;    // Shift JIS
    case 129: return 949;    // Hangul
    case 134: return 936;    // GB 2312
    case 136: return 950;    // Big5
    case 161: return 1253;   // Greek
    case 162: return 1254;   // Turkish
    case 163: return 1258;   // Vietnamese
    case 177: return 1255;   // Hebrew
    case 178: return 1256;   // Arabic
    case 186: return 1257;   // Baltic
    case 204: return 1251;   // Russian
    case 222: return 874;    // Thai
    case 238: return 1250;   // Eastern European
    case 254: return 437;    // PC 437
    case 255: return 850;    // OEM
    // 0 means the character set names no code page of its own.
    default: return 0;
  }
}

}  // namespace platform::files
