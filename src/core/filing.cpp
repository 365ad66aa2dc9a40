#include "core/filing.h"

#include <functional>
#include <optional>

#include "core/dewey.h"
#include "core/settings.h"
#include "platform/db/collation.h"

namespace core {

using platform::db::Transaction;
using Mode = platform::db::Recordset::Mode;

namespace {

// The first hit of the last search in ResultatA that `correspond` accepts gives its number.
std::optional<long long> premierCorrespondant(int count, const QString& colNumero,
                                              const std::function<bool()>& correspond) {
  for (int i = 0; i < count; ++i) {
    ResultatA.moveTo(i);
    if (correspond()) return ResultatA.number(colNumero);
  }
  return std::nullopt;
}

// Files document IndiceTravail under a keyed heading: the search has left its hits in
// ResultatA; the matching hit gives the number, else a new heading is created with the next
// number of `compteur`; then the link is added. All of it in one transaction.
long long filer(const std::function<int()>& rechercher, const QString& colNumero,
                const std::function<bool()>& correspond, const QString& compteur,
                const std::function<void(long long)>& creer, const std::function<void(long long)>& lier) {
  Transaction t(db());
  const int count = rechercher();
  std::optional<long long> n = premierCorrespondant(count, colNumero, correspond);
  if (!n) {
    n = PrendreNumero(compteur);
    creer(*n);
  }
  lier(*n);
  t.commit();
  NouveauNumero = *n;
  return *n;
}

QString champ(const char* nom) { return ResultatA.str(QString::fromUtf8(nom)); }

// Adds a link row with the sort columns, cut to their widths.
void ajouterLien(const QString& table, const QString& colHeading, const QVariant& heading, long long noLivre,
                 const QString& auteurTri, const QString& titreTri) {
  Transaction t(db());
  Recordset r = OuvrirPourAjout(table);
  r.addNew();
  r.setField(colHeading, heading);
  r.setField(QStringLiteral("no_livre"), noLivre);
  r.setField(QStringLiteral("auteurcomp"), auteurTri.left(20));
  r.setField(QStringLiteral("titre"), titreTri.left(30));
  r.update();
  t.commit();
}

bool lienExiste(const QString& table, const QString& colHeading, long long heading, long long noLivre) {
  return db().scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 = ? AND \"no_livre\" = ? LIMIT 1")
                         .arg(table, colHeading),
                     {heading, noLivre})
      .isValid();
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
  const QString cle = CalculerCleDewey(DeweyCourant);
  Transaction t(db());
  int count = 0;
  if (livre) RechercherDeweyLivre(cle, 9, count);
  else RechercherDeweyAudiovisuel(cle, 9, count);
  std::optional<long long> n = premierCorrespondant(count, QStringLiteral("No_int_dewey"), [&] {
    return platform::db::compareText(CalculerCleDewey(champ("Dewey")), cle) == 0;
  });
  if (!n) {
    long long nouveau = 0;
    n = livre ? CreerDeweyLivre(nouveau) : CreerDeweyAudiovisuel(nouveau);
  }
  if (livre) CreerLienDeweyLivre(*n, IndiceTravail, AuteurCourant, TitreCourant);
  else CreerLienDeweyAudiovisuel(*n, IndiceTravail, AuteurCourant, TitreCourant);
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
    if (MemeTexte(champ("Lieustock"), code)) n = ResultatA.number(QStringLiteral("no_int_lieu"));
  }
  return n;
}

}  // namespace

long long LierAuteurDocument() {
  return filer(
      [] {
        int c = 0;
        return RechercherAuteurs(AuteurCompCourant, CodauteurCourant, 21, c);
      },
      QStringLiteral("No_int_auteur"),
      [] { return MemeTexte(champ("auteur"), AuteurCourant) && MemeTexte(champ("Codauteur"), CodauteurCourant); },
      QStringLiteral("no_auteur"), [](long long n) { CreerAuteur(n); },
      [](long long n) { CreerLienAuteur(n, IndiceTravail, TitreCourant); });
}

long long LierMatiereDocument() {
  return filer(
      [] {
        int c = 0;
        return RechercherMatieres(MatCompCourant, 20, c);
      },
      QStringLiteral("No_int_mat"), [] { return MemeTexte(champ("vedette"), MatiereCourante); },
      QStringLiteral("no_matière"), [](long long n) { CreerMatiere(n); },
      [](long long n) { CreerLienMatiere(n, IndiceTravail, AuteurCourant, TitreCourant); });
}

long long LierEditeurDocument() {
  return filer(
      [] {
        int c = 0;
        return RechercherEditeurs(EditeurCompCourant, 20, c);
      },
      QStringLiteral("No_int_editeur"), [] { return MemeTexte(champ("editeur"), EditeurCourant); },
      QStringLiteral("No_editeur"), [](long long n) { CreerEditeur(n); },
      [](long long n) { CreerLienEditeur(n, IndiceTravail, AuteurCourant, TitreCourant); });
}

long long LierCollectionDocument() {
  return filer(
      [] {
        int c = 0;
        return RechercherCollections(CollecCompCourant, 20, c);
      },
      QStringLiteral("No_int_collec"), [] { return MemeTexte(champ("Collection"), CollectionCourante); },
      QStringLiteral("no_collection"), [](long long n) { CreerCollection(n); },
      [](long long n) { CreerLienCollection(n, IndiceTravail, NumCollecCourant, AuteurCourant, TitreCourant); });
}

long long LierLocalisationDocument() {
  return filer(
      [] {
        int c = 0;
        return RechercherLocalisations(LieustockCourant, 15, c);
      },
      QStringLiteral("no_int_lieu"), [] { return MemeTexte(champ("Lieustock"), LieustockCourant); },
      QStringLiteral("No_localisation"), [](long long n) { CreerLocalisation(n); },
      [](long long n) { CreerLienLocalisation(n, IndiceTravail, AuteurCourant, TitreCourant); });
}

void LierGenreDocument() {
  Transaction t(db());
  int count = 0;
  // The code is the key: a row found by the code is that class code.
  if (RechercherGenres(CodeGenreCourant, count) == 0) CreerGenre();
  CreerLienGenre(CodeGenreCourant, IndiceTravail, AuteurCourant, TitreCourant);
  t.commit();
}

long long LierDeweyLivre() { return lierDewey(true); }

long long LierDeweyAudiovisuel() { return lierDewey(false); }

void CreerLienAuteur(long long noAuteur, long long noLivre, const QString& titreTri) {
  Transaction t(db());
  if (!lienExiste(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\""), noAuteur, noLivre)) {
    Recordset r = OuvrirPourAjout(QStringLiteral("cllau"));
    r.addNew();
    r.setField(QStringLiteral("no_auteur"), noAuteur);
    r.setField(QStringLiteral("no_livre"), noLivre);
    r.setField(QStringLiteral("titrecomp"), titreTri.left(30));
    r.update();
  }
  t.commit();
}

void CreerLienMatiere(long long noMatiere, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  Transaction t(db());
  if (!lienExiste(QStringLiteral("cllma"), QStringLiteral("\"no_mat\""), noMatiere, noLivre))
    ajouterLien(QStringLiteral("cllma"), QStringLiteral("no_mat"), noMatiere, noLivre, auteurTri, titreTri);
  t.commit();
}

void CreerLienEditeur(long long noEditeur, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  ajouterLien(QStringLiteral("clled"), QStringLiteral("No_editeur"), noEditeur, noLivre, auteurTri, titreTri);
}

void CreerLienCollection(long long noCollection, long long noLivre, const QString& numCollec, const QString& auteurTri,
                         const QString& titreTri) {
  Transaction t(db());
  Recordset r = OuvrirPourAjout(QStringLiteral("cllco"));
  r.addNew();
  r.setField(QStringLiteral("No_collec"), noCollection);
  r.setField(QStringLiteral("no_livre"), noLivre);
  r.setField(QStringLiteral("Num_collec"), numCollec.left(10));
  r.setField(QStringLiteral("auteurcomp"), auteurTri.left(20));
  r.setField(QStringLiteral("titre"), titreTri.left(30));
  r.update();
  t.commit();
}

void CreerLienGenre(const QString& codeGenre, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  ajouterLien(QStringLiteral("cllcg"), QStringLiteral("codegenre"), codeGenre.left(3), noLivre, auteurTri, titreTri);
}

void CreerLienDeweyLivre(long long noDewey, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  ajouterLien(QStringLiteral("cllrf"), QStringLiteral("No_dewey"), noDewey, noLivre, auteurTri, titreTri);
}

void CreerLienDeweyAudiovisuel(long long noDewey, long long noLivre, const QString& auteurTri,
                               const QString& titreTri) {
  ajouterLien(QStringLiteral("cldrf"), QStringLiteral("No_dewey"), noDewey, noLivre, auteurTri, titreTri);
}

void CreerLienLocalisation(long long noLieu, long long noLivre, const QString& auteurTri, const QString& titreTri) {
  ajouterLien(QStringLiteral("cllst"), QStringLiteral("No_lieu"), noLieu, noLivre, auteurTri, titreTri);
}

void CreerLienOrigine() {
  ajouterLien(QStringLiteral("cllor"), QStringLiteral("origine"), OrigineCourante, IndiceTravail, AuteurCourant,
              TitreCourant);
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
  return supprimerLien(QStringLiteral("cllcg"), QStringLiteral("\"codegenre\""), codeGenre.left(3), noLivre);
}

void SupprimerLienLocalisation() {
  Transaction t(db());
  if (const auto n = numeroLieu(LieustockCourant))
    supprimerLien(QStringLiteral("cllst"), QStringLiteral("\"No_lieu\""), *n, IndiceTravail);
  t.commit();
}

void SupprimerLienOrigine() {
  supprimerLien(QStringLiteral("cllor"), QStringLiteral("\"origine\""), OrigineCourante, IndiceTravail);
}

int OuvrirLiensAuteur(long long noAuteur, int& count) {
  return ouvrir(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {noAuteur},
                QStringLiteral("\"titrecomp\""), Mode::Snapshot, count);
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
