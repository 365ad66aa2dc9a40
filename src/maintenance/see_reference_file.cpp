/*
 * Encodes and decodes the see-reference work file's header and records as fixed-width Windows-1252
 * bytes, and wraps the file for reads and writes at given positions. The helpers cut byte views at
 * their end, and a short record is blank-padded, so short or truncated input decodes instead of
 * failing. DecoderSauvRenvois takes the header's first count, then decodes records 1 to k, where k
 * is the lesser of that count and the whole records present. Each failed open, size, read or write
 * of the file throws a path/file access error naming its path.
 */
#include "maintenance/see_reference_file.h"

#include <algorithm>

#include "core/text.h"
#include "platform/files/cp1252.h"
#include "platform/runtime_error.h"

namespace maintenance {

using platform::RuntimeError;
using platform::files::fromCp1252;
using platform::files::toCp1252;

namespace {

QByteArray blancs(int n) { return QByteArray(n, ' '); }

// Bytes [debut, debut + n) of `v`, cut at its end.
QByteArrayView partie(QByteArrayView v, qsizetype debut, qsizetype n) {
  // sliced needs a start inside the view, so a start at or past the end gives an empty view.
  if (debut >= v.size()) return {};
  return v.sliced(debut, std::min(n, v.size() - debut));
}

// Text to exactly `n` bytes: cut or blank-padded before encoding, so widths count bytes.
QByteArray champ(const QString& texte, int n) { return toCp1252(core::Pad(texte, n)); }

// The numeric value of a field of the header: leading blanks, a sign, digits; 0 otherwise.
long long nombre(QByteArrayView octets, qsizetype debut) {
  return core::Val(fromCp1252(partie(octets, debut, kLongueurNombreSauv)));
}

}  // namespace

QByteArray EncoderEnteteSauvRenvois(long long n) {
  // The digits alone right-aligned, so every count up to 99999 fits its 5 characters.
  const QByteArray chiffres = QByteArray::number(std::clamp<long long>(n, 0, kMaxFichesSauv));
  const QByteArray compte = blancs(kLongueurNombreSauv - int(chiffres.size())) + chiffres;
  // The two copies fill 10 bytes, and 360 blanks bring the header to 370, leaving the third number
  // blank.
  return compte + compte + blancs(kLongueurSauvRenvoi - 2 * kLongueurNombreSauv);
}

EnteteSauvRenvois DecoderEnteteSauvRenvois(QByteArrayView octets) {
  return {nombre(octets, 0), nombre(octets, kLongueurNombreSauv), nombre(octets, 2 * kLongueurNombreSauv)};
}

QByteArray EncoderFicheSauvRenvoi(const FicheSauvRenvoi& fiche) {
  QByteArray r = champ(fiche.vedette, kLongueurVedetteSauv);
  for (const QString& ligne : fiche.lignes) r += champ(ligne, kLongueurLigneSauv);
  return r;
}

FicheSauvRenvoi DecoderFicheSauvRenvoi(QByteArrayView octets) {
  QByteArray o = partie(octets, 0, kLongueurSauvRenvoi).toByteArray();
  // After padding, every slice below is full width, so the lines a short record lacks come out as
  // blanks.
  if (o.size() < kLongueurSauvRenvoi) o += blancs(kLongueurSauvRenvoi - int(o.size()));
  FicheSauvRenvoi f;
  f.vedette = fromCp1252(partie(o, 0, kLongueurVedetteSauv));
  for (int i = 0; i < kNbLignesSauv; ++i)
    f.lignes[i] = fromCp1252(partie(o, kLongueurVedetteSauv + i * kLongueurLigneSauv, kLongueurLigneSauv));
  return f;
}

LectureSauvRenvois DecoderSauvRenvois(QByteArrayView fichier) {
  LectureSauvRenvois r;
  r.annoncees = std::max<long long>(0, DecoderEnteteSauvRenvois(partie(fichier, 0, kLongueurSauvRenvoi)).n1);
  // A 1110-byte file holds three 370-byte slots, one of them the header, so 2 records; a file
  // under 370 bytes gives -1, held at 0.
  const long long presentes = std::max<long long>(0, fichier.size() / kLongueurSauvRenvoi - 1);
  const long long lues = std::min(r.annoncees, presentes);
  // If the header announces 5 and the file holds 2, then manquantes is 3.
  r.manquantes = r.annoncees - lues;
  r.fiches.reserve(size_t(lues));
  for (long long k = 1; k <= lues; ++k)
    r.fiches.push_back(DecoderFicheSauvRenvoi(partie(fichier, PositionFicheSauv(k), kLongueurSauvRenvoi)));
  return r;
}

// ---- The file

namespace {

[[noreturn]] void echec(const platform::files::RecordFile& f, const QString& chemin) {
  throw RuntimeError(platform::err::PathFileAccess, QStringLiteral("Path/File access error: ") + f.error(), chemin);
}

}  // namespace

FichierSauvRenvois::FichierSauvRenvois(const QString& chemin) : chemin_(chemin) {
  if (!f_.open(chemin, platform::files::RecordFile::Mode::ReadWrite)) echec(f_, chemin_);
}

long long FichierSauvRenvois::taille() const {
  const std::int64_t n = f_.size();
  // A negative size is how the file reports a failure.
  if (n < 0) echec(f_, chemin_);
  return n;
}

QByteArray FichierSauvRenvois::lire(long long position, int n) {
  QByteArray r;
  if (!f_.readAt(position, n, r)) echec(f_, chemin_);
  return r;
}

void FichierSauvRenvois::ecrire(long long position, const QByteArray& octets) {
  if (!f_.writeAt(position, octets)) echec(f_, chemin_);
}

}  // namespace maintenance
