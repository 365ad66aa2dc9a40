// The exchange file reader: the first byte picks the CR and LF boxes, the rest is the file.
// Every record handed over is decoded and written again.

#include <QDateTime>
#include <cstddef>
#include <cstdint>

#include "exchange/fiche_echange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool cr = data[0] & 1, lf = data[0] & 2;
  const QByteArray fichier(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QDateTime maintenant(QDate(2026, 3, 14), QTime(10, 30));
  exchange::LireFichierEchange(
      fichier.size(), cr, lf,
      [&fichier](std::int64_t pos, std::int64_t n, std::int64_t, QByteArray& out, QString&) {
        out = fichier.mid(qsizetype(pos), qsizetype(n));
        return true;
      },
      [&maintenant](std::int64_t, std::int64_t, const QByteArray& fiche) {
        const exchange::ChampsEchange c = exchange::DecoderFicheEchange(fiche, maintenant);
        if (exchange::CoderFicheEchange(c).size() != exchange::kLongueurFiche) __builtin_trap();
        return true;
      });
  exchange::DecoderFicheEchange(fichier, maintenant);
  return 0;
}
