// Any bytes as a see-reference save file: the reader never reads past the file, announces
// what the header says, and every record it reads writes back to the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "maintenance/see_reference_file.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace maintenance;
  const QByteArrayView fichier(reinterpret_cast<const char*>(data), qsizetype(size));
  const LectureSauvRenvois l = DecoderSauvRenvois(fichier);

  const long long presentes = size >= std::size_t(kLongueurSauvRenvoi) ? qsizetype(size) / kLongueurSauvRenvoi - 1 : 0;
  check(l.annoncees >= 0, "a negative count");
  check(qsizetype(l.fiches.size()) <= presentes, "more records than the file holds");
  check(qsizetype(l.fiches.size()) + l.manquantes == l.annoncees, "records read and missing do not add up");

  for (std::size_t k = 0; k < l.fiches.size(); ++k) {
    const QByteArray octets = EncoderFicheSauvRenvoi(l.fiches[k]);
    check(octets.size() == kLongueurSauvRenvoi, "a record of the wrong length");
    const QByteArrayView lu = fichier.sliced(PositionFicheSauv(qsizetype(k) + 1), kLongueurSauvRenvoi);
    check(octets == lu, "a record does not write back to its bytes");
  }

  // A header written for the count read announces it again.
  if (l.annoncees <= kMaxFichesSauv)
    check(DecoderEnteteSauvRenvois(EncoderEnteteSauvRenvois(l.annoncees)).n1 == l.annoncees, "header round trip");
  return 0;
}
