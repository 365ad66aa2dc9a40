#pragma once
// Synthetic catalogues for the benchmarks: documents with the texts a library types
// (leading articles, numbers, accented letters, "Family, First" authors with their roles,
// subjects, publishers, numbered series, class codes, Dewey numbers, places), written and
// filed as the program writes and files a new document.
//
// Everything is drawn from a seeded generator of our own, so a seed and a size always give
// the same catalogue. Headings are drawn by rank from a Zipf law over a pool that grows with
// the catalogue: a few headings are very common, most are rare, and filing finds an
// existing heading most of the time at any size.

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace benchsupport {

// splitmix64: small, fast and the same on every platform (the standard distributions are not).
class Alea {
 public:
  explicit Alea(std::uint64_t graine) : etat_(graine) {}
  std::uint64_t suivant();
  int entier(int n);  // 0 .. n-1
  double reel();      // [0, 1)
  bool pourcent(int p) { return entier(100) < p; }

 private:
  std::uint64_t etat_;
};

// Ranks 0 .. n-1 drawn with probability proportional to 1 / (rank + 1)^s.
class Zipf {
 public:
  Zipf(int n, double s);
  int tirer(Alea& a) const;
  int taille() const { return int(cumul_.size()); }

 private:
  std::vector<double> cumul_;
};

// One document as the editor would hand it to the save: texts as typed.
struct DocumentSynthetique {
  QString titre;  // whole title, up to 180 characters
  QString stitre1, stitre2;
  int nbAuteurs = 0;
  std::array<QString, 5> auteurs;  // "Family, First"
  std::array<QString, 5> roles;    // one-letter role codes
  QString editeur, editeur2;
  QString lieu;  // place of publication
  QString annee;
  QString collection, numcollec;
  std::vector<QString> matieres;  // up to 4; the first up to 70 characters, the others 30
  QString codegenre, libelleGenre;
  QString dewey;      // as typed ("843.914"), empty when none
  QString lieustock;  // storage place code, empty when none
  QString don;        // owner code, empty when none
  QString isbn, codbarre, cote, pages, prix;
};

class Generateur {
 public:
  // Pools scaled for a catalogue of `documents` documents. Two generators built for the same
  // size draw from the same headings whatever their seeds.
  Generateur(int documents, std::uint64_t graine);

  DocumentSynthetique suivant();
  // A document of the series family whose headings all share one 20-character key
  // (kCleePartagee): the worst case of a look-up by key.
  DocumentSynthetique suivantCleePartagee();
  // A title and an author heading as typed, drawn as for a document.
  QString titre();
  QString auteur();

 private:
  QString auteurDeRang(int rang, QString* role) const;
  QString matiereDeRang(int rang) const;
  QString editeurDeRang(int rang) const;
  QString collectionDeRang(int rang) const;
  QString deweyDeRang(int rang) const;
  QString collectionDeFamille(int rang) const;
  QString titreFrancais();
  QString titreAnglais();
  QString titreAvecNombre();

  Alea alea_;
  Zipf auteurs_, matieres_, editeurs_, collections_, famille_, dewey_, genres_, lieux_, villes_;
  long long sequence_ = 0;
};

// The key that the series of one family share: one series in a hundred belongs to it, and
// the family has one heading per 200 documents of the catalogue (500 at 100,000).
inline const char* const kCleePartagee = "PETITE BIBLIOTHEQUE ";

// The columns of the Livre row of `d` (all but its number), as the save writes them.
std::vector<std::pair<QString, QVariant>> ColonnesLivre(const DocumentSynthetique& d);

// Writes `d` as a new document inside the caller's transaction, as EnregistrerDocument does.
long long EcrireEtFiler(const DocumentSynthetique& d);

// Writes `d` as a new document, in one transaction (a savepoint when the caller holds one):
// the Livre row numbered from the "live" counter, its title-index entries, then filed under
// its authors, publishers, series, subjects, class code, Dewey number, storage place and
// owner. Returns the document's number.
long long EnregistrerDocument(const DocumentSynthetique& d);

// Adds `n` documents drawn from `g` to the open database, one transaction per block of
// 1,000 documents. Prints progress to stderr when `bavard`.
void GenererCatalogue(Generateur& g, int n, bool bavard);

}  // namespace benchsupport
