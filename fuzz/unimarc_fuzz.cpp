// The UNIMARC reader: the file cut into records, each record's directory, subfields,
// conversion (ISO 5426, UTF-8 or Windows-1252) and mapping, and the record parser on the raw input as well.

#include <QDateTime>
#include <cstddef>
#include <cstdint>

#include "exchange/unimarc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray fichier(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDateTime aujourdhui(QDate(2026, 3, 14), QTime(10, 30));
  exchange::LireFichierUnimarc(
      fichier.size(),
      [&fichier](std::int64_t pos, std::int64_t n, std::int64_t, QByteArray& out, QString&) {
        out = fichier.mid(qsizetype(pos), qsizetype(n));
        return true;
      },
      [&aujourdhui](std::int64_t, std::int64_t, const exchange::NoticeUnimarc& n) {
        exchange::ConvertirUnimarcFiche(n, true, aujourdhui);
        return true;
      });
  exchange::NoticeUnimarc n;
  if (exchange::AnalyserNoticeUnimarc(fichier, n) == exchange::EtatNotice::Lue)
    exchange::ConvertirUnimarcFiche(n, false, aujourdhui);
  exchange::ConvertirIso5426(fichier);
  bool multiOctets = false;
  exchange::Utf8Valide(fichier, multiOctets);
  exchange::ConvertirUtf8Unimarc(fichier);
  exchange::ConvertirWindows1252Unimarc(fichier);
  return 0;
}
