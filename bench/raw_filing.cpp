/*
 * Turns a synthetic document into ready-to-bind strings and numbers (Preparer), then files it
 * through raw SQLite statements (FilageBrut::filer). Filing inserts the Livre row and its
 * title-index rows, then finds or creates each heading (author, publisher, collection, subject,
 * genre, Dewey, location) and inserts its link row. FilageBrut prepares every statement once in
 * its constructor and finalizes them all in its destructor. New numbers come from counter columns
 * of the first Paramètres row, each incremented with RETURNING. debut opens a write transaction
 * and annuler rolls it back, so filings made between them can be undone.
 */
#include "raw_filing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/comparison_key.h"
#include "core/dewey.h"
#include "core/text.h"

namespace benchsupport {

namespace {

// Qt's toStdString yields UTF-8, which is the encoding the text binds pass to SQLite.
std::string u8(const QString& s) { return s.toStdString(); }

// Stored headings are padded with spaces, so comparisons drop trailing blanks: "ADU   " with n = 6
// gives "ADU", and n = 0 gives an empty string.
std::string sansBlancsFinals(const char* p, int n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(p, std::size_t(n));
}

// Compares column col with t, ignoring trailing blanks on both sides: a stored "Gallimard" matches
// "Gallimard" padded to 70 characters.
bool memeTexte(sqlite3_stmt* st, int col, const std::string& t) {
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return sansBlancsFinals(p, sqlite3_column_bytes(st, col)) == sansBlancsFinals(t.data(), int(t.size()));
}

// SQLITE_STATIC makes SQLite keep the pointer, not a copy, so t must stay alive and unchanged
// until the statement has been stepped and reset; the strings of a DocumentBrut must therefore
// outlive filer.
void texte(sqlite3_stmt* st, int i, const std::string& t) {
  sqlite3_bind_text(st, i, t.data(), int(t.size()), SQLITE_STATIC);
}

// OK, ROW and DONE count as success; any other code prints where it happened (SQL text or a label)
// and aborts the whole process.
void verifier(sqlite3* h, int rc, const char* ou) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  std::fprintf(stderr, "raw filing: %s: %s\n", ou, sqlite3_errmsg(h));
  std::abort();
}

// Runs a statement that returns no rows and makes it ready for its next use.
void executerUne(sqlite3* h, sqlite3_stmt* st) {
  // The step's result is kept before the reset, so the check reports the step's outcome while the
  // statement is already reusable.
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  verifier(h, rc, sqlite3_sql(st));
}

// True when the look-up finds a row.
bool existe(sqlite3* h, sqlite3_stmt* st) {
  // Only the first row matters; the reset discards any further rows before the statement is bound
  // again.
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  verifier(h, rc, sqlite3_sql(st));
  return rc == SQLITE_ROW;
}

}  // namespace

// Works out every value filer binds, with fixed key lengths: 60 for title-index keys, 30 for the
// title sort key, 20 for heading keys, 3 for the genre code.
DocumentBrut Preparer(const DocumentSynthetique& d) {
  using core::CalculerComp;
  using core::isBlank;
  using core::Pad;
  DocumentBrut b;
  for (const auto& [colonne, valeur] : ColonnesLivre(d)) {
    Valeur v;
    // Only values of type Int are bound as integers; any other type, including other numeric
    // types, is bound as its text.
    v.entier = valeur.typeId() == QMetaType::Int;
    if (v.entier) v.n = valeur.toLongLong();
    else v.t = u8(valeur.toString());
    b.livre.push_back(v);
  }
  const QString cleAuteur1 = CalculerComp(d.auteurs[0], 20, 0);
  b.cleAuteur1 = u8(cleAuteur1);
  const struct {
    const QString& texte;
    const char* codetit;
    const char* noStit;
  } titres[] = {{d.titre, " ", "0"}, {d.stitre1, "S", "1"}, {d.stitre2, "S", "2"}};
  for (const auto& t : titres)
    if (!isBlank(t.texte)) b.titres.push_back({u8(CalculerComp(t.texte, 60, 1)), t.codetit, t.noStit});
  b.titreTri = u8(CalculerComp(d.titre, 30, 1));
  // The first author's key doubles as the author sort column copied into each link row.
  b.auteurTri = b.cleAuteur1;
  for (int i = 0; i < d.nbAuteurs; ++i) {
    const QString cle = CalculerComp(d.auteurs[i], 20, 0);
    // Authors whose key is blank are skipped; the role is carried so the author look-up can match
    // on it.
    if (!isBlank(cle)) b.auteurs.push_back({u8(Pad(d.auteurs[i], 70)), u8(cle), u8(d.roles[i]), {}});
  }
  for (const QString* e : {&d.editeur, &d.editeur2})
    if (!isBlank(*e)) b.editeurs.push_back({u8(Pad(*e, 70)), u8(CalculerComp(*e, 20, 0)), {}, {}});
  if (!isBlank(d.collection))
    b.collection =
        VedetteBrute{u8(Pad(d.collection, 70)), u8(CalculerComp(d.collection, 20, 0)), {}, u8(Pad(d.numcollec, 10))};
  for (const QString& m : d.matieres) {
    const QString cle = CalculerComp(m, 20, 0);
    if (!isBlank(cle)) b.matieres.push_back({u8(Pad(m, 70)), u8(cle), {}, {}});
  }
  const QString code = CalculerComp(d.codegenre, 3, 0);
  if (!isBlank(code)) b.genre = VedetteBrute{u8(Pad(d.libelleGenre, 30)), u8(code), {}, {}};
  if (!isBlank(d.dewey)) b.dewey = u8(core::CalculerCleDewey(d.dewey));
  if (!isBlank(d.lieustock)) b.lieu = u8(Pad(d.lieustock, 15));
  if (!isBlank(d.don)) b.don = u8(d.don);
  return b;
}

// compteur builds an UPDATE that adds one to a Paramètres column and returns the new value: a live
// of 41 becomes 42, and 42 is the number used.
FilageBrut::FilageBrut(sqlite3* h, const DocumentSynthetique& modele) : h_(h) {
  const auto compteur = [this](const char* c) {
    return preparer(std::string("UPDATE \"Paramètres\" SET \"") + c + "\" = \"" + c +
                    "\" + 1 WHERE rowid = (SELECT min(rowid) FROM \"Paramètres\") RETURNING \"" + c + "\"");
  };
  debut_ = preparer("BEGIN IMMEDIATE");
  annuler_ = preparer("ROLLBACK");
  live_ = compteur("live");
  // No_int_livre comes first, then the model's columns in order, so filer binds column i at
  // parameter i + 2; each document filed must yield the same columns in the same order as modele.
  std::string colonnes = "\"No_int_livre\"", marques = "?";
  for (const auto& c : ColonnesLivre(modele)) {
    colonnes += ",\"" + u8(c.first) + "\"";
    marques += ",?";
  }
  livre_ = preparer("INSERT INTO \"Livre\" (" + colonnes + ") VALUES (" + marques + ")");
  titre_ = preparer(
      "INSERT INTO \"cllti\" (\"titre\",\"auteur\",\"codetit\",\"NoStit\",\"Adrliv\",\"No_aut_titre\") "
      "VALUES (?,?,?,?,?,NULL)");

  // ORDER BY rowid makes the oldest matching heading win; vedette rechecks each row's text and
  // role, ignoring trailing blanks.
  trouverAuteur_ = preparer(
      "SELECT \"No_int_auteur\", \"auteur\", \"Codauteur\" FROM \"Auteur\" WHERE \"auteurcomp\" = ?1 AND "
      "\"auteur\" = ?2 AND \"Codauteur\" = ?3 ORDER BY rowid");
  compteurAuteur_ = compteur("no_auteur");
  creerAuteur_ = preparer(
      "INSERT INTO \"Auteur\" (\"auteur\",\"auteurcomp\",\"No_int_auteur\",\"Codauteur\",\"CodeAR\") "
      "VALUES (?1,?2,?3,?4,'A')");
  // Used to file one author link per author and document, even when a document names the same
  // author twice.
  lienAuteurExiste_ = preparer("SELECT rowid FROM \"cllau\" WHERE \"no_auteur\" = ? AND \"no_livre\" = ? LIMIT 1");
  lienAuteur_ = preparer("INSERT INTO \"cllau\" (\"no_auteur\",\"no_livre\",\"titrecomp\") VALUES (?,?,?)");

  trouverEditeur_ = preparer(
      "SELECT \"No_int_editeur\", \"editeur\" FROM \"Editeur\" WHERE \"editeurcomp\" = ?1 AND \"editeur\" = ?2 "
      "ORDER BY rowid");
  compteurEditeur_ = compteur("No_editeur");
  creerEditeur_ =
      preparer("INSERT INTO \"Editeur\" (\"editeur\",\"editeurcomp\",\"No_int_editeur\") VALUES (?1,?2,?3)");
  lienEditeur_ =
      preparer("INSERT INTO \"clled\" (\"No_editeur\",\"no_livre\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?)");

  trouverCollection_ = preparer(
      "SELECT \"No_int_collec\", \"Collection\" FROM \"Collection\" WHERE \"collec_comp\" = ?1 AND "
      "\"Collection\" = ?2 ORDER BY rowid");
  compteurCollection_ = compteur("no_collection");
  creerCollection_ =
      preparer("INSERT INTO \"Collection\" (\"Collection\",\"collec_comp\",\"No_int_collec\") VALUES (?1,?2,?3)");
  lienCollection_ = preparer(
      "INSERT INTO \"cllco\" (\"No_collec\",\"no_livre\",\"Num_collec\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?,?)");

  trouverMatiere_ = preparer(
      "SELECT \"No_int_mat\", \"vedette\" FROM \"Matière\" WHERE \"MATCOMP\" = ?1 AND \"vedette\" = ?2 "
      "ORDER BY rowid");
  compteurMatiere_ = compteur("no_matière");
  creerMatiere_ =
      preparer("INSERT INTO \"Matière\" (\"vedette\",\"MATCOMP\",\"No_int_mat\",\"CodeMR\") VALUES (?1,?2,?3,'M')");
  lienMatiereExiste_ = preparer("SELECT rowid FROM \"cllma\" WHERE \"no_mat\" = ? AND \"no_livre\" = ? LIMIT 1");
  lienMatiere_ = preparer("INSERT INTO \"cllma\" (\"no_mat\",\"no_livre\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?)");

  genreExiste_ = preparer("SELECT rowid FROM \"Genre\" WHERE \"codegenre\" = ? LIMIT 1");
  creerGenre_ = preparer("INSERT INTO \"Genre\" (\"codegenre\",\"Libelle\") VALUES (?,?)");
  lienGenre_ = preparer("INSERT INTO \"cllcg\" (\"codegenre\",\"no_livre\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?)");

  // Only the oldest classification with this key is used.
  trouverDewey_ = preparer("SELECT \"No_int_dewey\" FROM \"classif\" WHERE \"Dewey\" = ? ORDER BY rowid LIMIT 1");
  compteurDewey_ = compteur("Dewey");
  creerDewey_ = preparer("INSERT INTO \"classif\" (\"Dewey\",\"Libelle\",\"No_int_dewey\") VALUES (?1,' ',?2)");
  lienDewey_ = preparer("INSERT INTO \"cllrf\" (\"No_dewey\",\"no_livre\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?)");

  trouverLieu_ =
      preparer("SELECT \"no_int_lieu\", \"Lieustock\" FROM \"Localisation\" WHERE \"Lieustock\" = ? ORDER BY rowid");
  compteurLieu_ = compteur("No_localisation");
  creerLieu_ = preparer("INSERT INTO \"Localisation\" (\"Lieustock\",\"no_int_lieu\",\"Libelle\") VALUES (?1,?2,' ')");
  lienLieu_ = preparer("INSERT INTO \"cllst\" (\"No_lieu\",\"no_livre\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?)");

  lienOrigine_ = preparer("INSERT INTO \"cllor\" (\"origine\",\"no_livre\",\"auteurcomp\",\"titre\") VALUES (?,?,?,?)");
}

FilageBrut::~FilageBrut() {
  for (sqlite3_stmt* st : tous_) sqlite3_finalize(st);
}

// Any failure to prepare aborts with the SQL text; each statement is recorded in tous_ for
// finalization.
sqlite3_stmt* FilageBrut::preparer(const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  verifier(h_, sqlite3_prepare_v3(h_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr),
           sql.c_str());
  tous_.push_back(st);
  return st;
}

void FilageBrut::debut() { executerUne(h_, debut_); }

void FilageBrut::annuler() { executerUne(h_, annuler_); }

// Steps the counter once, so each call consumes one number; the reset makes it ready for the next
// call.
long long FilageBrut::numero(sqlite3_stmt* compteur) {
  verifier(h_, sqlite3_step(compteur), "counter");
  const long long n = sqlite3_column_int64(compteur, 0);
  sqlite3_reset(compteur);
  return n;
}

// The heading of that key and text (and role), else a new one; its number.
long long FilageBrut::vedette(sqlite3_stmt* trouver, int nbCles, const VedetteBrute& v, sqlite3_stmt* compteur,
                              sqlite3_stmt* creer) {
  texte(trouver, 1, v.cle);
  texte(trouver, 2, v.texte);
  // Only the author look-up has a third parameter, the role.
  if (nbCles == 3) texte(trouver, 3, v.role);
  long long n = 0;
  bool trouve = false;
  int rc;
  // Stops at the first row whose text, and role when there are three keys, matches ignoring
  // trailing blanks; rows that fail this check are stepped over.
  while (!trouve && (rc = sqlite3_step(trouver)) == SQLITE_ROW)
    if (memeTexte(trouver, 1, v.texte) && (nbCles < 3 || memeTexte(trouver, 2, v.role))) {
      n = sqlite3_column_int64(trouver, 0);
      trouve = true;
    }
  sqlite3_reset(trouver);
  if (trouve) return n;
  // No match: a new number is taken from the counter and the heading is created; creer's fourth
  // parameter, the role, exists only for authors.
  n = numero(compteur);
  texte(creer, 1, v.texte);
  texte(creer, 2, v.cle);
  sqlite3_bind_int64(creer, 3, n);
  if (nbCles == 3) texte(creer, 4, v.role);
  executerUne(h_, creer);
  return n;
}

long long FilageBrut::filer(const DocumentBrut& d) {
  // The document number comes from the live counter and fills parameter 1 of the Livre insert.
  const long long no = numero(live_);
  sqlite3_bind_int64(livre_, 1, no);
  for (std::size_t i = 0; i < d.livre.size(); ++i) {
    const Valeur& v = d.livre[i];
    if (v.entier) sqlite3_bind_int64(livre_, int(i) + 2, v.n);
    else texte(livre_, int(i) + 2, v.t);
  }
  executerUne(h_, livre_);
  for (const auto& t : d.titres) {
    texte(titre_, 1, t.cle);
    texte(titre_, 2, d.cleAuteur1);
    texte(titre_, 3, t.codetit);
    texte(titre_, 4, t.noStit);
    sqlite3_bind_int64(titre_, 5, no);
    executerUne(h_, titre_);
  }
  // Fills the link tables whose columns are heading, document, author sort key and title sort key,
  // in that order.
  const auto lien = [&](sqlite3_stmt* st, long long vedette) {
    sqlite3_bind_int64(st, 1, vedette);
    sqlite3_bind_int64(st, 2, no);
    texte(st, 3, d.auteurTri);
    texte(st, 4, d.titreTri);
    executerUne(h_, st);
  };
  // True when this heading is not yet linked to this document; authors and subjects use it,
  // publishers do not.
  const auto lienUnique = [&](sqlite3_stmt* existeDeja, long long vedette) {
    sqlite3_bind_int64(existeDeja, 1, vedette);
    sqlite3_bind_int64(existeDeja, 2, no);
    return !existe(h_, existeDeja);
  };
  for (const auto& a : d.auteurs) {
    const long long n = vedette(trouverAuteur_, 3, a, compteurAuteur_, creerAuteur_);
    if (lienUnique(lienAuteurExiste_, n)) {
      sqlite3_bind_int64(lienAuteur_, 1, n);
      sqlite3_bind_int64(lienAuteur_, 2, no);
      // The author link row carries only the title sort key, not the author key.
      texte(lienAuteur_, 3, d.titreTri);
      executerUne(h_, lienAuteur_);
    }
  }
  for (const auto& e : d.editeurs) lien(lienEditeur_, vedette(trouverEditeur_, 2, e, compteurEditeur_, creerEditeur_));
  if (d.collection) {
    const long long n = vedette(trouverCollection_, 2, *d.collection, compteurCollection_, creerCollection_);
    sqlite3_bind_int64(lienCollection_, 1, n);
    sqlite3_bind_int64(lienCollection_, 2, no);
    texte(lienCollection_, 3, d.collection->numero);
    texte(lienCollection_, 4, d.auteurTri);
    texte(lienCollection_, 5, d.titreTri);
    executerUne(h_, lienCollection_);
  }
  for (const auto& m : d.matieres) {
    const long long n = vedette(trouverMatiere_, 2, m, compteurMatiere_, creerMatiere_);
    if (lienUnique(lienMatiereExiste_, n)) lien(lienMatiere_, n);
  }
  if (d.genre) {
    texte(genreExiste_, 1, d.genre->cle);
    if (!existe(h_, genreExiste_)) {
      texte(creerGenre_, 1, d.genre->cle);
      texte(creerGenre_, 2, d.genre->texte);
      executerUne(h_, creerGenre_);
    }
    texte(lienGenre_, 1, d.genre->cle);
    sqlite3_bind_int64(lienGenre_, 2, no);
    texte(lienGenre_, 3, d.auteurTri);
    texte(lienGenre_, 4, d.titreTri);
    executerUne(h_, lienGenre_);
  }
  if (!d.dewey.empty()) {
    texte(trouverDewey_, 1, d.dewey);
    long long n = 0;
    // n stays 0 when no row is found, which sends the code down the creation branch.
    if (sqlite3_step(trouverDewey_) == SQLITE_ROW) n = sqlite3_column_int64(trouverDewey_, 0);
    sqlite3_reset(trouverDewey_);
    if (n == 0) {
      n = numero(compteurDewey_);
      texte(creerDewey_, 1, d.dewey);
      sqlite3_bind_int64(creerDewey_, 2, n);
      executerUne(h_, creerDewey_);
    }
    lien(lienDewey_, n);
  }
  if (!d.lieu.empty()) {
    texte(trouverLieu_, 1, d.lieu);
    long long n = 0;
    // The SQL compares the padded text exactly; the loop rechecks each row, ignoring trailing
    // blanks, and keeps the first match.
    while (n == 0 && sqlite3_step(trouverLieu_) == SQLITE_ROW)
      if (memeTexte(trouverLieu_, 1, d.lieu)) n = sqlite3_column_int64(trouverLieu_, 0);
    sqlite3_reset(trouverLieu_);
    if (n == 0) {
      n = numero(compteurLieu_);
      texte(creerLieu_, 1, d.lieu);
      sqlite3_bind_int64(creerLieu_, 2, n);
      executerUne(h_, creerLieu_);
    }
    lien(lienLieu_, n);
  }
  // The origin link stores the donor text itself; no heading table is looked up or created.
  if (!d.don.empty()) {
    texte(lienOrigine_, 1, d.don);
    sqlite3_bind_int64(lienOrigine_, 2, no);
    texte(lienOrigine_, 3, d.auteurTri);
    texte(lienOrigine_, 4, d.titreTri);
    executerUne(h_, lienOrigine_);
  }
  return no;
}

}  // namespace benchsupport
