/*
 * Files one stored document under each kind of heading. Each routine loads the shared current
 * values and then calls the filing routine of its kind, which reads them. The routines do not
 * depend on each other, and the shared values are never reset between them. A value set by one
 * routine stays in place for the next unless that routine sets it again. Each heading is skipped
 * when its comparison key, or for class codes its stored form, is blank. The sort columns come
 * from one TriLivre result, which the caller passes to each routine.
 */
#include "core/indexing.h"

#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"

namespace core {
namespace {

// Takes the column name as UTF-8, so accented names such as Matière1 reach the recordset intact.
QString champ(const Recordset& r, const char* nom) { return r.str(QString::fromUtf8(nom)); }

// Sets the document number and both sort columns for the publisher, series, subject, class, Dewey,
// place and owner links. Author links set their own sort title in lierAuteur instead.
void trier(long long no, const TriLiens& tri) {
  IndiceTravail = no;
  AuteurCourant = tri.auteur;
  TitreCourant = tri.titre;
}

// The key comes from the unpadded name. A name whose key is blank returns before any shared value
// is touched, so the previous author's values stay as they were.
void lierAuteur(long long no, const QString& nom, const QString& role, const QString& titreTri) {
  const QString cle = CalculerComp(nom, 20, 0);
  if (isBlank(cle)) return;
  IndiceTravail = no;
  AuteurCourant = Pad(nom, 70);
  AuteurCompCourant = cle;
  // Pad makes the role exactly one character: an empty role becomes a single blank, and a longer
  // one keeps only its first character.
  CodauteurCourant = Pad(role, 1);
  CodeARCourant = QStringLiteral("A");
  TitreCourant = titreTri;
  LierAuteurDocument();
}

// The author key arrives already computed instead of being derived here, so the main title and
// both sub-titles share one key.
void indexerTitre(long long no, const QString& texte, const char* codetit, const char* noStit,
                  const QString& cleAuteur) {
  // A blank title leaves every shared value as the last call set it.
  if (isBlank(texte)) return;
  TitreCompCourant = CalculerComp(texte, 60, 1);
  AuteurCompCourant = cleAuteur;
  CodetitCourant = QString::fromLatin1(codetit);
  NoStitCourant = QString::fromLatin1(noStit);
  AjouterIndexTitre(no);
}

// The document's other titles in sequence order: number, title, author, role.
template <typename F>
void pourAutresTitres(long long no, F&& f) {
  // A read-only snapshot, ordered by No_seq_titre, so the callback sees the other titles in
  // sequence order.
  Recordset r = db().select(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ?"), {no},
                            QStringLiteral("\"No_seq_titre\""), Recordset::Mode::Snapshot);
  for (int i = 0; i < r.count(); ++i) {
    // Each row must be made current before its fields are read.
    r.moveTo(i);
    f(r.field(QStringLiteral("No_int_aut_titre")).toLongLong(), r.str(QStringLiteral("titre")),
      r.str(QStringLiteral("auteur")), r.str(QStringLiteral("CodeAuteur")));
  }
}

}  // namespace

int LireLivreNumero() {
  PrendreLivre(db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {NoLivreCourant}));
  return LivreTrouve;
}

// LivreTrouve is the raw row count, so a result with several rows gives more than 1 and only the
// first is read. With zero rows, the support, borrower and loan date keep their earlier values.
void PrendreLivre(const Recordset& livre) {
  LivreCourant = livre;
  LivreTrouve = LivreCourant.count();
  if (LivreTrouve > 0) {
    LivreCourant.moveFirst();
    SupportLivreLu = LivreCourant.str(QStringLiteral("support"));
    NoAdherentCourant = LivreCourant.field(QStringLiteral("Emprunteur")).toLongLong();
    DatePretLue = LivreCourant.field(QStringLiteral("DatePret"));
  }
}

TriLiens TriLivre(const Recordset& livre) {
  return {CalculerComp(champ(livre, "titre"), 30, 1), CalculerComp(champ(livre, "Auteur1"), 20, 0)};
}

// The first author's key is computed once here and shared by all three title rows.
void IndexerTitresLivre(const Recordset& livre, long long no) {
  const QString cleAuteur = CalculerComp(champ(livre, "Auteur1"), 20, 0);
  indexerTitre(no, champ(livre, "titre"), " ", "0", cleAuteur);
  indexerTitre(no, champ(livre, "Stitre1"), "S", "1", cleAuteur);
  indexerTitre(no, champ(livre, "Stitre2"), "S", "2", cleAuteur);
}

void IndexerAutresTitresLivre(long long no) {
  // Unlike the main title, each other title is keyed with its own author. NoAutreTitre ties the
  // index row to its other-title row. The role is not used here.
  pourAutresTitres(no, [no](long long noAutre, const QString& titre, const QString& auteur, const QString&) {
    TitreCompCourant = CalculerComp(titre, 60, 1);
    AuteurCompCourant = CalculerComp(auteur, 20, 0);
    CodetitCourant = QStringLiteral("A");
    NoStitCourant = QStringLiteral("0");
    NoAutreTitre = noAutre;
    AjouterIndexTitre(no);
  });
}

void IndexerAuteursAutresTitres(long long no) {
  pourAutresTitres(no, [no](long long, const QString& titre, const QString& auteur, const QString& role) {
    // The sort title here is the 60-character title key of the other title, not the 30-character
    // main title key from TriLivre.
    lierAuteur(no, auteur, role, CalculerComp(titre, 60, 1));
  });
}

void IndexerAuteursLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  // Builds the column names Auteur1 to Auteur5 and CodeAuteur1 to CodeAuteur5. Blank authors are
  // dropped inside lierAuteur, so a gap at author 2 does not stop author 3.
  for (int n = 1; n <= 5; ++n)
    lierAuteur(no, livre.str(QStringLiteral("Auteur%1").arg(n)), livre.str(QStringLiteral("CodeAuteur%1").arg(n)),
               tri.titre);
}

void IndexerEditeursLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  for (const char* col : {"editeur", "Editeur2"}) {
    // The name is padded to 70 before keying, so the stored heading and its key come from the same
    // text.
    const QString e = Pad(champ(livre, col), 70);
    const QString cle = CalculerComp(e, 20, 0);
    // A blank first publisher does not prevent the second one from being filed.
    if (isBlank(cle)) continue;
    trier(no, tri);
    EditeurCourant = e;
    EditeurCompCourant = cle;
    LierEditeurDocument();
  }
}

void IndexerCollectionLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  const QString c = Pad(champ(livre, "Collection"), 70);
  const QString cle = CalculerComp(c, 20, 0);
  if (isBlank(cle)) return;
  trier(no, tri);
  CollectionCourante = c;
  CollecCompCourant = cle;
  NumCollecCourant = Pad(champ(livre, "numcollec"), 10);
  LierCollectionDocument();
}

void IndexerMatieresLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  // The column names are written as the table stores them, including the lower-case matière2.
  for (const char* col : {"Matière1", "matière2", "Matière3", "Matière4"}) {
    const QString m = Pad(champ(livre, col), 70);
    const QString cle = CalculerComp(m, 20, 0);
    if (isBlank(cle)) continue;
    trier(no, tri);
    MatiereCourante = m;
    MatCompCourant = cle;
    CodeMRCourant = QStringLiteral("M");
    LierMatiereDocument();
  }
}

void IndexerGenreLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  const QString code = FormeCodeGenre(champ(livre, "codegenre"));
  if (isBlank(code)) return;
  trier(no, tri);
  CodeGenreCourant = code;
  // The label is 30 blanks; this matters only when the code is created just below.
  LibelleGenreCourant = QString(30, QLatin1Char(' '));
  if (!GenreExiste(code)) {
    // Created as the class-code screens create one: the count follows the rows, counted on
    // from the file's count, which another copy may have moved.
    CreerGenre();
    // For example, a stored count of 41 gives 42, which is written back whatever CompteurGenres
    // held in memory.
    CompteurGenres = CompteStocke(QStringLiteral("No_codegenre")) + 1;
    EcrireParametre(QStringLiteral("No_codegenre"), CompteurGenres);
  }
  // Runs whether the code already existed or was just created.
  LierGenreDocument();
}

void IndexerDeweyLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  // The stored value already is a key; blanks only pad it.
  const QString cle = Pad(champ(livre, "Dewey"), 9);
  if (isBlank(cle)) return;
  trier(no, tri);
  DeweyCourant = cle;
  LibelleDeweyCourant = QStringLiteral(" ");
  // The document's own support decides between the book Dewey table and the audiovisual one.
  if (EstLivre(champ(livre, "support"))) LierDeweyLivre();
  else LierDeweyAudiovisuel();
}

void IndexerLocalisationLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  // The place is padded to 15 and is filed only when it holds something other than blanks.
  const QString lieu = Pad(champ(livre, "Lieustock"), 15);
  if (isBlank(lieu)) return;
  trier(no, tri);
  LieustockCourant = lieu;
  LibelleLieuCourant = QStringLiteral(" ");
  LierLocalisationDocument();
}

void IndexerOrigineLivre(const Recordset& livre, long long no, const TriLiens& tri) {
  // The owner is taken unpadded, and no key is computed for it.
  const QString don = champ(livre, "Don");
  if (isBlank(don)) return;
  trier(no, tri);
  OrigineCourante = don;
  CreerLienOrigine();
}

}  // namespace core
