#pragma once
// The yardstick of the filing benchmarks: the same rows as EcrireEtFiler writes, with the same
// look-ups, written straight through SQLite's C API on the same connection, schema and
// indexes. Every value is turned into its UTF-8 bytes beforehand (keys computed, texts padded),
// so what it times is SQLite's own work.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "generator.h"

namespace benchsupport {

struct Valeur {
  bool entier = false;
  long long n = 0;
  std::string t;
};

struct VedetteBrute {
  std::string texte, cle, role, numero;  // role: authors; numero: series
};

// One document, ready to be written.
struct DocumentBrut {
  std::vector<Valeur> livre;  // the columns of ColonnesLivre, in its order
  struct Titre {
    std::string cle, codetit, noStit;
  };
  std::vector<Titre> titres;
  std::string cleAuteur1, titreTri, auteurTri;  // title-index author key; sort columns (30, 20)
  std::vector<VedetteBrute> auteurs, editeurs, matieres;
  std::optional<VedetteBrute> collection;
  std::optional<VedetteBrute> genre;  // texte: the label
  std::string dewey, lieu, don;       // empty when none
};

DocumentBrut Preparer(const DocumentSynthetique& d);

// The prepared statements on `h`, finalized with this object.
class FilageBrut {
 public:
  FilageBrut(sqlite3* h, const DocumentSynthetique& modele);
  ~FilageBrut();
  FilageBrut(const FilageBrut&) = delete;
  FilageBrut& operator=(const FilageBrut&) = delete;

  void debut();    // BEGIN IMMEDIATE
  void annuler();  // ROLLBACK
  long long filer(const DocumentBrut& d);

 private:
  sqlite3_stmt* preparer(const std::string& sql);
  long long numero(sqlite3_stmt* compteur);
  long long vedette(sqlite3_stmt* trouver, int nbCles, const VedetteBrute& v, sqlite3_stmt* compteur,
                    sqlite3_stmt* creer);

  sqlite3* h_;
  std::vector<sqlite3_stmt*> tous_;
  sqlite3_stmt *debut_, *annuler_, *live_, *livre_, *titre_;
  sqlite3_stmt *trouverAuteur_, *compteurAuteur_, *creerAuteur_, *lienAuteurExiste_, *lienAuteur_;
  sqlite3_stmt *trouverEditeur_, *compteurEditeur_, *creerEditeur_, *lienEditeur_;
  sqlite3_stmt *trouverCollection_, *compteurCollection_, *creerCollection_, *lienCollection_;
  sqlite3_stmt *trouverMatiere_, *compteurMatiere_, *creerMatiere_, *lienMatiereExiste_, *lienMatiere_;
  sqlite3_stmt *genreExiste_, *creerGenre_, *lienGenre_;
  sqlite3_stmt *trouverDewey_, *compteurDewey_, *creerDewey_, *lienDewey_;
  sqlite3_stmt *trouverLieu_, *compteurLieu_, *creerLieu_, *lienLieu_;
  sqlite3_stmt* lienOrigine_;
};

}  // namespace benchsupport
