#include "core/filing.h"

#include <optional>

#include "core/dewey.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/collation.h"

namespace core {

using platform::db::Shape;
using platform::db::Statement;
using platform::db::Transaction;
using Mode = platform::db::Recordset::Mode;

namespace {

// Filing runs inside the transaction of the save, the import or the rebuild that calls it.
// There, a heading that exists costs one insert, which SQLite undoes by itself if it fails,
// so no savepoint is taken; a heading that has to be created writes three rows (its number,
// itself, the link) and opens a guard, whose savepoint makes them one. Called on its own,
// filing opens its transaction first, so that the look-up already holds the write lock.
class TransactionSiAucune {
 public:
  TransactionSiAucune() {
    if (db().transactionDepth() == 0) t_.emplace(db());
  }
  void commit() {
    if (t_) t_->commit();
  }

 private:
  std::optional<Transaction> t_;
};

// The first heading, in stored order, whose text is `texte` (and whose role is `role`),
// letter case included. The query finds the headings of that key and that text through the
// index on both, where the collation ignores case; only those few rows are read here.
std::optional<long long> trouverVedette(const Shape& forme, const QString& cle, const QString& texte,
                                        const QString* role = nullptr) {
  Statement q(db(), forme);
  q.bind(1, Left(QStringView(cle), 20)).bind(2, texte);
  if (role) q.bind(3, QStringView(*role).left(1));
  while (q.step())
    if (MemeTexte(q.text(1), texte) && (!role || MemeTexte(q.text(2), *role))) return q.integer(0);
  return std::nullopt;
}

// Files document IndiceTravail under the heading found, or under a new one numbered from
// `compteur` and made by `creer`; `lier` adds the link.
template <class Creer, class Lier>
long long filer(std::optional<long long> n, const char* compteur, Creer creer, Lier lier) {
  if (n) {
    lier(*n);
  } else {
    Transaction t(db());
    n = PrendreNumero(QString::fromUtf8(compteur));
    creer(*n);
    lier(*n);
    t.commit();
  }
  NouveauNumero = *n;
  return *n;
}

// Adds a link row with the sort columns, cut to their widths.
template <class Vedette>
void ajouterLien(const Shape& forme, const Vedette& heading, long long noLivre, const QString& auteurTri,
                 const QString& titreTri) {
  Statement(db(), forme)
      .bind(1, heading)
      .bind(2, noLivre)
      .bind(3, Left(QStringView(auteurTri), 20))
      .bind(4, Left(QStringView(titreTri), 30))
      .run();
}

bool lienExiste(const Shape& forme, long long heading, long long noLivre) {
  Statement q(db(), forme);
  return q.bind(1, heading).bind(2, noLivre).step();
}

int supprimerLien(const QString& table, const QString& colHeading, const QVariant& heading, long long noLivre) {
  return SupprimerPremier(table, colHeading + QStringLiteral(" = ? AND \"no_livre\" = ?"), {heading, noLivre});
}

int ouvrir(const QString& table, const QString& where, const QVariantList& params, const QString& orderBy, Mode mode,
           int& count) {
  ResultatA = db().select(table, where, params, orderBy, mode);
  count = ResultatA.count();
  if (count > 0) ResultatA.moveFirst();
  return count;
}

// Dewey filing: the entry whose key is the key of DeweyCourant is linked; a new entry is
// made only when the table has none. An entry is never replaced: other documents link to it.
long long lierDewey(bool livre) {
  static const Shape livres = Shape::select(QStringLiteral("classif"), {"No_int_dewey", "Dewey"}, {"Dewey"}, "rowid");
  static const Shape autres = Shape::select(QStringLiteral("classifd"), {"No_int_dewey", "Dewey"}, {"Dewey"}, "rowid");
  const QString cle = CalculerCleDewey(DeweyCourant);
  TransactionSiAucune t;
  std::optional<long long> n;
  {
    Statement q(db(), livre ? livres : autres);
    q.bind(1, CalculerCleDewey(cle));
    while (!n && q.step())
      if (platform::db::compareText(CalculerCleDewey(q.text(1)), cle) == 0) n = q.integer(0);
  }
  const auto lier = [livre](long long no) {
    if (livre) CreerLienDeweyLivre(no, IndiceTravail, AuteurCourant, TitreCourant);
    else CreerLienDeweyAudiovisuel(no, IndiceTravail, AuteurCourant, TitreCourant);
  };
  if (n) {
    lier(*n);
  } else {
    Transaction creation(db());
    n = PrendreNumero(livre ? QStringLiteral("Dewey") : QStringLiteral("Dewey_d"));
    AjouterDewey(livre, *n);
    lier(*n);
    creation.commit();
  }
  t.commit();
  NouveauNumero = *n;
  return *n;
}

// The number of the place whose code is `code` (the last such row of the search), if any.
std::optional<long long> numeroLieu(const QString& code) {
  int count = 0;
  RechercherLocalisations(code, 15, count);
  std::optional<long long> n;
  for (int i = 0; i < count; ++i) {
    ResultatA.moveTo(i);
    if (MemeTexte(ResultatA.str(QStringLiteral("Lieustock")), code))
      n = ResultatA.number(QStringLiteral("no_int_lieu"));
  }
  return n;
}

}  // namespace

long long LierAuteurDocument() {
  static const Shape forme = Shape::select(QStringLiteral("Auteur"), {"No_int_auteur", "auteur", "Codauteur"},
                                           {"auteurcomp", "auteur", "Codauteur"}, "rowid");
  TransactionSiAucune t;
  const long long n = filer(trouverVedette(forme, AuteurCompCourant, AuteurCourant, &CodauteurCourant), "no_auteur",
                            CreerAuteur, [](long long no) { CreerLienAuteur(no, IndiceTravail, TitreCourant); });
  t.commit();
  return n;
}

long long LierMatiereDocument() {
  static const Shape forme =
      Shape::select(QStringLiteral("Matière"), {"No_int_mat", "vedette"}, {"MATCOMP", "vedette"}, "rowid");
  TransactionSiAucune t;
  const long long n =
      filer(trouverVedette(forme, MatCompCourant, MatiereCourante), "no_matière", CreerMatiere,
            [](long long no) { CreerLienMatiere(no, IndiceTravail, AuteurCourant, TitreCourant); });
  t.commit();
  return n;
}

long long LierEditeurDocument() {
  static const Shape forme =
      Shape::select(QStringLiteral("Editeur"), {"No_int_editeur", "editeur"}, {"editeurcomp", "editeur"}, "rowid");
  TransactionSiAucune t;
  const long long n =
      filer(trouverVedette(forme, EditeurCompCourant, EditeurCourant), "No_editeur", CreerEditeur,
            [](long long no) { CreerLienEditeur(no, IndiceTravail, AuteurCourant, TitreCourant); });
  t.commit();
  return n;
}

long long LierCollectionDocument() {
  static const Shape forme = Shape::select(QStringLiteral("Collection"), {"No_int_collec", "Collection"},
                                           {"collec_comp", "Collection"}, "rowid");
  TransactionSiAucune t;
  const long long n = filer(trouverVedette(forme, CollecCompCourant, CollectionCourante), "no_collection",
                            CreerCollection, [](long long no) {
                              CreerLienCollection(no, IndiceTravail, NumCollecCourant, AuteurCourant, TitreCourant);
                            });
  t.commit();
  return n;
}

long long LierLocalisationDocument() {
  // The code is both the key (its first 15 characters) and the text.
  static const Shape forme =
      Shape::select(QStringLiteral("Localisation"), {"no_int_lieu", "Lieustock"}, {"Lieustock"}, "rowid");
  TransactionSiAucune t;
  std::optional<long long> trouve;
  {
    Statement q(db(), forme);
    q.bind(1, Left(QStringView(LieustockCourant), 15));
    while (!trouve && q.step())
      if (MemeTexte(q.text(1), LieustockCourant)) trouve = q.integer(0);
  }
  const long long n = filer(trouve, "No_localisation", CreerLocalisation, [](long long no) {
    CreerLienLocalisation(no, IndiceTravail, AuteurCourant, TitreCourant);
  });
  t.commit();
  return n;
}

void LierGenreDocument() {
  TransactionSiAucune t;
  // The code is the key: a row found by the code is that class code.
  if (GenreExiste(CodeGenreCourant)) {
    CreerLienGenre(CodeGenreCourant, IndiceTravail, AuteurCourant, TitreCourant);
  } else {
    Transaction creation(db());
    CreerGenre();
    CreerLienGenre(CodeGenreCourant, IndiceTravail, AuteurCourant, TitreCourant);
    creation.commit();
  }
  t.commit();
}

long long LierDeweyLivre() { return lierDewey(true); }

long long LierDeweyAudiovisuel() { return lierDewey(false); }

void CreerLienAuteur(long long noAuteur, long long noLivre, const QString& titreTri) {
  static const Shape existe =
      Shape::select(QStringLiteral("cllau"), {"rowid"}, {"no_auteur", "no_livre"}, nullptr, 1);
  static const Shape forme = Shape::insert(QStringLiteral("cllau"), {"no_auteur", "no_livre", "titrecomp"});
  TransactionSiAucune t;
  if (!lienExiste(existe, noAuteur, noLivre))
    Statement(db(), forme).bind(1, noAuteur).bind(2, noLivre).bind(3, Left(QStringView(titreTri), 30)).run();
  t.commit();
}

void CreerLienMatiere(long long noMatiere, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  static const Shape existe = Shape::select(QStringLiteral("cllma"), {"rowid"}, {"no_mat", "no_livre"}, nullptr, 1);
  static const Shape forme = Shape::insert(QStringLiteral("cllma"), {"no_mat", "no_livre", "auteurcomp", "titre"});
  TransactionSiAucune t;
  if (!lienExiste(existe, noMatiere, noLivre)) ajouterLien(forme, noMatiere, noLivre, auteurTri, titreTri);
  t.commit();
}

void CreerLienEditeur(long long noEditeur, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  static const Shape forme =
      Shape::insert(QStringLiteral("clled"), {"No_editeur", "no_livre", "auteurcomp", "titre"});
  ajouterLien(forme, noEditeur, noLivre, auteurTri, titreTri);
}

void CreerLienCollection(long long noCollection, long long noLivre, const QString& numCollec, const QString& auteurTri,
                         const QString& titreTri) {
  static const Shape forme =
      Shape::insert(QStringLiteral("cllco"), {"No_collec", "no_livre", "Num_collec", "auteurcomp", "titre"});
  Statement(db(), forme)
      .bind(1, noCollection)
      .bind(2, noLivre)
      .bind(3, Left(QStringView(numCollec), 10))
      .bind(4, Left(QStringView(auteurTri), 20))
      .bind(5, Left(QStringView(titreTri), 30))
      .run();
}

void CreerLienGenre(const QString& codeGenre, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  static const Shape forme =
      Shape::insert(QStringLiteral("cllcg"), {"codegenre", "no_livre", "auteurcomp", "titre"});
  ajouterLien(forme, Left(QStringView(codeGenre), 3), noLivre, auteurTri, titreTri);
}

void CreerLienDeweyLivre(long long noDewey, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  static const Shape forme = Shape::insert(QStringLiteral("cllrf"), {"No_dewey", "no_livre", "auteurcomp", "titre"});
  ajouterLien(forme, noDewey, noLivre, auteurTri, titreTri);
}

void CreerLienDeweyAudiovisuel(long long noDewey, long long noLivre, const QString& auteurTri,
                               const QString& titreTri) {
  static const Shape forme = Shape::insert(QStringLiteral("cldrf"), {"No_dewey", "no_livre", "auteurcomp", "titre"});
  ajouterLien(forme, noDewey, noLivre, auteurTri, titreTri);
}

void CreerLienLocalisation(long long noLieu, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  static const Shape forme = Shape::insert(QStringLiteral("cllst"), {"No_lieu", "no_livre", "auteurcomp", "titre"});
  ajouterLien(forme, noLieu, noLivre, auteurTri, titreTri);
}

void CreerLienOrigine() {
  static const Shape forme = Shape::insert(QStringLiteral("cllor"), {"origine", "no_livre", "auteurcomp", "titre"});
  ajouterLien(forme, OrigineCourante, IndiceTravail, AuteurCourant, TitreCourant);
}

int SupprimerLienAuteur(long long noAuteur, long long noLivre) {
  return supprimerLien(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\""), noAuteur, noLivre);
}

int SupprimerLienMatiere(long long noMatiere, long long noLivre) {
  return supprimerLien(QStringLiteral("cllma"), QStringLiteral("\"no_mat\""), noMatiere, noLivre);
}

int SupprimerLienEditeur(long long noEditeur, long long noLivre) {
  return supprimerLien(QStringLiteral("clled"), QStringLiteral("\"No_editeur\""), noEditeur, noLivre);
}

int SupprimerLienCollection(long long noCollection, long long noLivre) {
  return supprimerLien(QStringLiteral("cllco"), QStringLiteral("\"No_collec\""), noCollection, noLivre);
}

int SupprimerLienDeweyLivre(long long noDewey, long long noLivre) {
  return supprimerLien(QStringLiteral("cllrf"), QStringLiteral("\"No_dewey\""), noDewey, noLivre);
}

int SupprimerLienDeweyAudiovisuel(long long noDewey, long long noLivre) {
  return supprimerLien(QStringLiteral("cldrf"), QStringLiteral("\"No_dewey\""), noDewey, noLivre);
}

int SupprimerLienGenre(const QString& codeGenre, long long noLivre) {
  return supprimerLien(QStringLiteral("cllcg"), QStringLiteral("\"codegenre\""), Left(codeGenre, 3), noLivre);
}

void SupprimerLienLocalisation() {
  TransactionSiAucune t;
  if (const auto n = numeroLieu(LieustockCourant))
    supprimerLien(QStringLiteral("cllst"), QStringLiteral("\"No_lieu\""), *n, IndiceTravail);
  t.commit();
}

void SupprimerLienOrigine() {
  supprimerLien(QStringLiteral("cllor"), QStringLiteral("\"origine\""), OrigineCourante, IndiceTravail);
}

int OuvrirLiensAuteur(long long noAuteur, int& count) {
  // Links of one title key in the order they were made, as before the index held the
  // document number (it would order them by number).
  return ouvrir(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {noAuteur},
                QStringLiteral("\"titrecomp\", rowid"), Mode::Snapshot, count);
}

int OuvrirLiensMatiere(long long noMatiere, int& count) {
  return ouvrir(QStringLiteral("cllma"), QStringLiteral("\"no_mat\" = ?"), {noMatiere},
                QStringLiteral("\"auteurcomp\", \"titre\""), Mode::Snapshot, count);
}

int OuvrirLiensEditeur(long long noEditeur, int& count) {
  return ouvrir(QStringLiteral("clled"), QStringLiteral("\"No_editeur\" = ?"), {noEditeur},
                QStringLiteral("\"auteurcomp\", \"titre\""), Mode::Dynaset, count);
}

int OuvrirLiensCollection(long long noCollection, int& count) {
  return ouvrir(QStringLiteral("cllco"), QStringLiteral("\"No_collec\" = ?"), {noCollection},
                QStringLiteral("\"auteurcomp\", \"titre\""), Mode::Dynaset, count);
}

int OuvrirLiensLocalisation(long long noLieu, long long noLivre, int& count) {
  // In document order, which the index gives without a sort.
  if (noLivre == 0)
    return ouvrir(QStringLiteral("cllst"), QStringLiteral("\"No_lieu\" = ?"), {noLieu}, QStringLiteral("\"no_livre\""),
                  Mode::Snapshot, count);
  return ouvrir(QStringLiteral("cllst"), QStringLiteral("\"No_lieu\" = ? AND \"no_livre\" = ?"), {noLieu, noLivre}, {},
                Mode::Snapshot, count);
}

}  // namespace core
