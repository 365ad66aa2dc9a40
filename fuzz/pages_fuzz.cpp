// Any bytes as a damaged catalogue file: the repair's page reader never reads out of its
// buffers and never loops, and every row it gives can be read again and fits its table's
// columns: one value per column, each of its column's class, every text well formed, without
// a NUL and no wider than its column, never a row of Nulls, row numbers rising.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/schema_text.h"
#include "maintenance/page_recovery.h"
#include "platform/runtime_error.h"

namespace {

using namespace maintenance;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

class Memoire : public SourcePages {
 public:
  Memoire(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::int64_t taille() const override { return std::int64_t(size_); }
  bool lire(std::int64_t position, int n, void* out) const override {
    if (position < 0 || n < 0 || std::uint64_t(position) + std::uint64_t(n) > size_) return false;
    std::memcpy(out, data_ + position, std::size_t(n));
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

const std::vector<FormeTable>& programme() {
  static const std::vector<FormeTable> formes = FormesDuSchema(core::TexteSchema());
  return formes;
}

void verifierLigne(const ColonneDeclaree& c, const Valeur& v) {
  if (c.aliasRowid) {
    check(v.type == Valeur::Nul, "a value where the row number stands");
    return;
  }
  switch (c.affinite) {
    case 'I':
    case 'R': check(v.type != Valeur::Texte && v.type != Valeur::Octets, "no number in a number column"); break;
    case 'T': {
      check(v.type == Valeur::Nul || v.type == Valeur::Texte, "no text in a text column");
      if (v.type != Valeur::Texte) break;
      check(!v.octets.contains('\0'), "a NUL in a text");
      const QString s = QString::fromUtf8(v.octets);
      check(s.toUtf8() == v.octets, "a text that is not UTF-8");
      check(c.largeur == 0 || s.toUcs4().size() <= c.largeur, "a text wider than its column");
      break;
    }
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Memoire fichier(data, size);
  const std::vector<FormeTable>& formes = programme();
  try {
    LecturePages pages(fichier, formes);
    std::vector<Valeur> valeurs;
    for (const FormeTable& f : formes) {
      const TableTrouvee* t = pages.table(f.nom);
      if (!t) continue;
      check(t->perdues >= 0 && t->invalides >= 0 && t->doublons >= 0, "a negative count");
      for (std::size_t k = 0; k < t->lignes.size(); ++k) {
        const LigneTrouvee& l = t->lignes[k];
        check(k == 0 || l.rowid > t->lignes[k - 1].rowid, "row numbers out of order or twice");
        check(pages.lire(l, valeurs), "a row found that cannot be read again");
        check(valeurs.size() == f.colonnes.size(), "a row of another number of values than its columns");
        bool valeur = false, colonne = false;
        for (std::size_t i = 0; i < valeurs.size(); ++i) {
          verifierLigne(f.colonnes[i], valeurs[i]);
          if (f.colonnes[i].aliasRowid) continue;
          colonne = true;
          valeur = valeur || valeurs[i].type != Valeur::Nul;
        }
        check(valeur || !colonne, "a row of Nulls");
      }
    }
  } catch (const platform::RuntimeError&) {
    // Neither a database header nor database pages: nothing to read.
  }
  return 0;
}
