#include "platform/db/collation.h"

#include <sqlite3.h>

#include <QChar>
#include <QList>

namespace platform::db {
namespace {

inline unsigned asciiUpper(unsigned c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

int sign(long long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Compares code point by code point, each upper-cased on its own.
int compareUcs4(const QList<uint>& a, const QList<uint>& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const uint ca = QChar::toUpper(char32_t(a[i]));
    const uint cb = QChar::toUpper(char32_t(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return sign(static_cast<long long>(a.size()) - b.size());
}

int collate(void*, int n1, const void* p1, int n2, const void* p2) {
  const auto* a = static_cast<const unsigned char*>(p1);
  const auto* b = static_cast<const unsigned char*>(p2);
  while (n1 > 0 && a[n1 - 1] == ' ') --n1;
  while (n2 > 0 && b[n2 - 1] == ' ') --n2;
  int i = 0;
  // ASCII fast path: this runs inside every sort of the catalogue.
  while (i < n1 && i < n2 && a[i] < 0x80 && b[i] < 0x80) {
    const unsigned ca = asciiUpper(a[i]);
    const unsigned cb = asciiUpper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
  }
  if (i == n1 || i == n2) return sign(static_cast<long long>(n1) - n2);
  const auto ra = QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i).toUcs4();
  const auto rb = QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i).toUcs4();
  return compareUcs4(ra, rb);
}

QString stripTrailingBlanks(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
  return s.left(n);
}

}  // namespace

int compareText(const QString& a, const QString& b) {
  return compareUcs4(stripTrailingBlanks(a).toUcs4(), stripTrailingBlanks(b).toUcs4());
}

std::optional<QString> prefixUpperBound(const QString& prefix) {
  QList<uint> cps = prefix.toUcs4();
  for (auto& c : cps) c = QChar::toUpper(char32_t(c));
  // Keys equal to the prefix up to trailing blanks sort like the prefix itself, so the
  // bound is taken on the prefix as typed (blanks kept): "AB " bounds at "AB!".
  while (!cps.isEmpty()) {
    if (cps.last() < 0x10FFFF) {
      uint next = cps.last() + 1;
      if (next >= 0xD800 && next <= 0xDFFF) next = 0xE000;
      cps.last() = next;
      return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
    }
    cps.removeLast();
  }
  return std::nullopt;
}

void registerCollation(sqlite3* db) {
  sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace platform::db
