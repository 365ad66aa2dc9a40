// How the records of a page's cells are decoded into fields and values, and fingerprinted so
// that an index entry and a table row can be matched.

#include "maintenance/page_recovery_impl.h"

#include <cstring>

namespace maintenance::pages_internal {

namespace {

std::int64_t longueurSerie(std::int64_t s) {
  static const std::int64_t fixes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (s < 10) return fixes[s];
  return (s - 12 - (s & 1)) / 2;
}

}  // namespace

// The fields of a record of `total` bytes, of which `c` holds at least the header. False
// when the header does not describe exactly that many bytes.
bool enregistrement(const Octets& c, std::size_t total, std::vector<Champ>& champs) {
  champs.clear();
  const std::uint8_t* debut = c.data();
  std::int64_t h = 0;
  const int n = varint(debut, debut + c.size(), h);
  if (n == 0 || h < n || std::uint64_t(h) > c.size()) return false;
  std::size_t pos = std::size_t(n), corps = std::size_t(h);
  while (pos < std::size_t(h)) {
    std::int64_t s = 0;
    const int k = varint(debut + pos, debut + h, s);
    if (k == 0 || s < 0 || s == 10 || s == 11) return false;
    pos += std::size_t(k);
    const std::int64_t l = longueurSerie(s);
    if (std::uint64_t(l) > total - corps) return false;
    champs.push_back({s, corps, std::size_t(l)});
    corps += std::size_t(l);
  }
  return corps == total;
}

std::int64_t entierDe(const Octets& c, const Champ& f) {
  if (f.serie == 8) return 0;
  if (f.serie == 9) return 1;
  std::uint64_t r = (c[f.debut] & 0x80) ? ~std::uint64_t(0) : 0;
  for (std::size_t i = 0; i < f.longueur; ++i) r = (r << 8) | c[f.debut + i];
  return std::int64_t(r);
}

double reelDe(const Octets& c, const Champ& f) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | c[f.debut + std::size_t(i)];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

Valeur valeurDe(const Octets& c, const Champ& f) {
  Valeur v;
  if (f.entier()) {
    v.type = Valeur::Entier;
    v.entier = entierDe(c, f);
  } else if (f.reel()) {
    v.type = Valeur::Reel;
    v.reel = reelDe(c, f);
  } else if (f.texte() || f.octets()) {
    v.type = f.texte() ? Valeur::Texte : Valeur::Octets;
    v.octets = QByteArray(reinterpret_cast<const char*>(c.data() + f.debut), qsizetype(f.longueur));
  }
  return v;
}

namespace {

// A fingerprint of values, by which an index entry and a table row are matched: numbers by
// their value (a whole real as the integer it equals), texts and blobs by their bytes.
std::uint64_t melanger(std::uint64_t h, std::uint64_t v) {
  v += 0x9E3779B97F4A7C15ull + h;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

}  // namespace

std::uint64_t empreinteEntier(std::uint64_t h, std::int64_t v) { return melanger(melanger(h, 2), std::uint64_t(v)); }

std::uint64_t empreinteChamp(std::uint64_t h, const Octets& c, const Champ& f) {
  if (f.nul()) return melanger(h, 1);
  if (f.entier()) return empreinteEntier(h, entierDe(c, f));
  if (f.reel()) {
    const double d = reelDe(c, f);
    if (d >= -9.2e18 && d <= 9.2e18 && double(std::int64_t(d)) == d) return empreinteEntier(h, std::int64_t(d));
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return melanger(melanger(h, 3), bits);
  }
  std::uint64_t o = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < f.longueur; ++i) o = (o ^ c[f.debut + i]) * 0x100000001B3ull;
  return melanger(melanger(h, f.texte() ? 4 : 5), o ^ f.longueur);
}

}  // namespace maintenance::pages_internal
