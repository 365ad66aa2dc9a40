#include "cataloguing/save.h"

#include "authorities/class_places.h"
#include "authorities/lexoj11u.h"
#include "authorities/lexoj11v.h"
#include "cataloguing/complement_common.h"
#include "cataloguing/free_text.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11c.h"
#include "cataloguing/save_titles.h"
#include "cataloguing/state.h"
#include "cataloguing/transfer.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "platform/db/field_merge.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"

namespace cataloguing {

using core::CalculerComp;
using core::FrEn;
using core::isBlank;
using core::MemeTexte;
using core::Pad;
using core::Recordset;
using core::Trim;
using platform::ui::Screens;

namespace {

void etape(const char* nom) {
  if (CrochetEtapeEnregistrement) CrochetEtapeEnregistrement(QString::fromLatin1(nom));
}

// In-memory values a save changes before it commits; a failed save puts them back, as the
// rollback puts back the rows.
struct Memoire {
  core::CompteursEnMemoire compteurs;
  long long noLivre = core::NoLivreCourant, indice = core::IndiceTravail, nouveau = core::NouveauNumero;
  int noSeq = core::NoSeqTitre, nbAutres = NbAutresTitres;
  QString mode = shell::ModeDocument, duplication = Duplication, noCree = NoLivreCreeTexte, noTexte = NoLivreTexte;

  void restaurer() const {
    compteurs.restaurer();
    core::NoLivreCourant = noLivre;
    core::IndiceTravail = indice;
    core::NouveauNumero = nouveau;
    core::NoSeqTitre = noSeq;
    NbAutresTitres = nbAutres;
    shell::ModeDocument = mode;
    Duplication = duplication;
    NoLivreCreeTexte = noCree;
    NoLivreTexte = noTexte;
  }
};

// Sort columns of every link but the authors': the title key (30, title mode) and the
// first author's key (20).
struct Tri {
  QString titre, auteur;
};

Tri triDocument() {
  return {CalculerComp(TitreFiche(), 30, 1), CalculerComp(AuteurFiche(1), 20, 0)};
}

// ---- Filing one heading: the shared values the filing routines read, then the routine.

void lierAuteur(long long no, const QString& nom70, const QString& role, const Tri& tri) {
  core::IndiceTravail = no;
  core::AuteurCourant = nom70;
  core::AuteurCompCourant = CalculerComp(nom70, 20, 0);
  core::CodauteurCourant = Pad(role, 1);
  core::CodeARCourant = QStringLiteral("A");
  core::TitreCourant = tri.titre;
  core::LierAuteurDocument();
}

void trier(long long no, const Tri& tri) {
  core::IndiceTravail = no;
  core::AuteurCourant = tri.auteur;
  core::TitreCourant = tri.titre;
}

void lierEditeur(long long no, const QString& texte70, const Tri& tri) {
  trier(no, tri);
  core::EditeurCourant = texte70;
  core::EditeurCompCourant = CalculerComp(texte70, 20, 0);
  core::LierEditeurDocument();
}

void lierCollection(long long no, const QString& texte70, const QString& numero, const Tri& tri) {
  trier(no, tri);
  core::CollectionCourante = texte70;
  core::CollecCompCourant = CalculerComp(texte70, 20, 0);
  core::NumCollecCourant = Pad(numero, 10);
  core::LierCollectionDocument();
}

void lierMatiere(long long no, const QString& texte70, const Tri& tri) {
  trier(no, tri);
  core::MatiereCourante = texte70;
  core::MatCompCourant = CalculerComp(texte70, 20, 0);
  core::CodeMRCourant = QStringLiteral("M");
  core::LierMatiereDocument();
}

void lierGenre(long long no, const QString& code, const QString& libelle, const Tri& tri) {
  // A code the table lacks is created as the class-code dialog creates it, with its count.
  authorities::AjouterGenre(code, libelle);
  trier(no, tri);
  core::CodeGenreCourant = code;
  core::LibelleGenreCourant = Pad(libelle, authorities::kLongueurLibelle);
  core::LierGenreDocument();
}

void lierDewey(long long no, const QString& cle, bool livre, const Tri& tri) {
  trier(no, tri);
  core::DeweyCourant = cle;
  core::LibelleDeweyCourant = QStringLiteral(" ");
  if (livre) core::LierDeweyLivre();
  else core::LierDeweyAudiovisuel();
}

void lierLieu(long long no, const QString& code15, const Tri& tri) {
  trier(no, tri);
  core::LieustockCourant = code15;
  core::LibelleLieuCourant = QStringLiteral(" ");
  core::LierLocalisationDocument();
}

void lierOrigine(long long no, const QString& don, const Tri& tri) {
  trier(no, tri);
  core::OrigineCourante = don;
  core::CreerLienOrigine();
}

// ---- Title index

void indexerTitre(long long no, const QString& texte, const char* codetit, const char* noStit,
                  const QString& cleAuteur) {
  const QString cle = CalculerComp(texte, 60, 1);
  if (isBlank(cle)) return;
  core::TitreCompCourant = cle;
  core::AuteurCompCourant = cleAuteur;
  core::CodetitCourant = QString::fromLatin1(codetit);
  core::NoStitCourant = QString::fromLatin1(noStit);
  core::AjouterIndexTitre(no);
}

// A document's entries of one kind and number, whatever keys they were filed under.
void retirerIndexTitre(long long no, const char* codetit, const char* noStit) {
  Recordset r = core::db().select(QStringLiteral("cllti"),
                                  QStringLiteral("\"Adrliv\" = ? AND \"codetit\" = ? AND \"NoStit\" = ?"),
                                  {no, QString::fromLatin1(codetit), QString::fromLatin1(noStit)});
  while (r.count() > 0) {
    r.moveFirst();
    r.deleteCurrent();
  }
}

// ---- The Livre row

QString libelleGenre() {
  // The class-code box holds the code followed by its label, as its list shows them.
  return Trim(PageEnUsage()->CodeGenre->currentText().mid(authorities::kLongueurCodeGenre,
                                                          authorities::kLongueurLibelle));
}

// The columns of a `Livre` row that the document record carries, each with how the record
// gives its value and takes it back from a row (three columns travel in two pieces).
struct ColonneFiche {
  const char* colonne;
  QString (*lire)(const core::TypeFicheLivre&);
  void (*ecrire)(core::TypeFicheLivre&, const QString&);
};

#define LEXO_CHAMP(col, champ) \
  {col, [](const core::TypeFicheLivre& f) -> QString { return f.champ.str(); }, \
   [](core::TypeFicheLivre& f, const QString& v) { f.champ = v; }}
#define LEXO_DEUX(col, champ, suite, largeur, largeurSuite)                                   \
  {col, [](const core::TypeFicheLivre& f) -> QString { return f.champ.str() + f.suite.str(); }, \
   [](core::TypeFicheLivre& f, const QString& v) {                                             \
     const QString t = Pad(v, largeur + largeurSuite);                                         \
     f.champ = t.left(largeur);                                                                \
     f.suite = t.mid(largeur, largeurSuite);                                                   \
   }}

const ColonneFiche kColonnesFiche[] = {
    LEXO_CHAMP("codbarre", codbarre),
    LEXO_CHAMP("ISBN", ISBN),
    LEXO_CHAMP("titre", titre),
    LEXO_CHAMP("ExtTitre", ExtTitre),
    LEXO_CHAMP("Ext2_Titre", Ext2_Titre),
    LEXO_CHAMP("Stitre1", Stitre1),
    LEXO_CHAMP("Stitre2", Stitre2),
    LEXO_CHAMP("Auteur1", Auteur1),
    LEXO_CHAMP("CodeAuteur1", CodeAuteur1),
    LEXO_CHAMP("Auteur2", Auteur2),
    LEXO_CHAMP("CodeAuteur2", CodeAuteur2),
    LEXO_CHAMP("Auteur3", Auteur3),
    LEXO_CHAMP("CodeAuteur3", CodeAuteur3),
    LEXO_CHAMP("Auteur4", Auteur4),
    LEXO_CHAMP("CodeAuteur4", CodeAuteur4),
    LEXO_CHAMP("Auteur5", Auteur5),
    LEXO_CHAMP("CodeAuteur5", CodeAuteur5),
    LEXO_CHAMP("Mention", Mention),
    LEXO_CHAMP("Mention_2", Mention_2),
    LEXO_CHAMP("année", annee),
    LEXO_CHAMP("Ext_année", Ext_annee),
    LEXO_CHAMP("lieu", lieu),
    LEXO_CHAMP("Lieu2", Lieu2),
    LEXO_CHAMP("editeur", editeur),
    LEXO_CHAMP("Editeur2", Editeur2),
    LEXO_DEUX("Collection", Collection, CollectionSuite, 30, 29),
    LEXO_CHAMP("numcollec", numcollec),
    LEXO_CHAMP("Cote", Cote),
    LEXO_CHAMP("Ext_Cote2", Ext_Cote2),
    LEXO_CHAMP("CoteNo3", CoteNo3),
    // Already the key of the Dewey box: the row, its link and the look-ups share one rule.
    LEXO_CHAMP("Dewey", Dewey),
    LEXO_CHAMP("codegenre", codegenre),
    LEXO_CHAMP("illustrat", illustrat),
    LEXO_DEUX("Matière1", Matiere1, Matiere1Suite, 30, 40),
    LEXO_CHAMP("matière2", matiere2),
    LEXO_CHAMP("Matière3", Matiere3),
    LEXO_CHAMP("Matière4", Matiere4),
    LEXO_CHAMP("Notes", Notes),
    LEXO_CHAMP("PrixLivre", PrixLivre),
    LEXO_CHAMP("NBREPAGES", NBREPAGES),
    LEXO_CHAMP("Ext_Nbpage", Ext_Nbpage),
    LEXO_CHAMP("frmat", frmat),
    LEXO_CHAMP("Vitesse", Vitesse),
    LEXO_CHAMP("Lieustock", Lieustock),
    LEXO_DEUX("Inventaire", Inventaire, InventaireSuite, 5, 3),
    LEXO_CHAMP("support", support),
    LEXO_CHAMP("Section", Section),
    LEXO_CHAMP("Fonds", Fonds),
    LEXO_CHAMP("Don", Don),
    LEXO_CHAMP("DuréeMaxPret", DureeMaxPret),
    LEXO_CHAMP("Observation", Observation),
    LEXO_CHAMP("Image1", Image1),
};

#undef LEXO_CHAMP
#undef LEXO_DEUX

// The columns the editor writes from core::FicheLivre and `autres`, in their stored form:
// neither the availability nor the columns the desk owns.
LigneDocument colonnesFiche(const ColonnesHorsFiche& autres) {
  LigneDocument l;
  for (const ColonneFiche& c : kColonnesFiche) l.fixer(QString::fromUtf8(c.colonne), c.lire(core::FicheLivre));
  l.fixer(QStringLiteral("Tome"), Pad(autres.tome, 10));
  if (autres.dateAcquisFixee) l.fixer(QStringLiteral("DateAcquis"), autres.dateAcquis);
  return l;
}

void ecrire(Recordset& r, const LigneDocument& l) {
  for (const QString& c : l.colonnes()) r.setField(c, l.valeur(c));
}

// The columns the editor pages hold beside the document record.
ColonnesHorsFiche colonnesEcran(bool creation) {
  ColonnesHorsFiche c;
  // The volume box is on the book page, whatever the medium.
  c.tome = Trim(Screens::get<Lexoj11A>()->Tome->text());
  const DateSaisie acquis = LireDateAcquisition(PageEnUsage()->Date_acquis->text());
  const bool utilisable = !acquis.vide && acquis.valide;
  c.dateAcquisFixee = creation || utilisable;
  if (utilisable) c.dateAcquis = acquis.iso;
  return c;
}

// A state the desk alone can give: the refusal's message, and the state the pages show then.
struct EtatRefuse {
  QString message;
  QString fichier;
};

EtatRefuse sortiSansPret(const QString& fichier) {
  return {FrEn(QStringLiteral("« Sorti » ne peut pas être choisi : ce document n'est pas prêté. Le prêt se fait au "
                              "guichet.\nRien n'est enregistré."),
               QStringLiteral("\"Out\" cannot be chosen: this document is not on loan. Loans are made at the desk.\n"
                              "Nothing was saved.")),
          fichier};
}

// The document was deleted at another desk while the editor or its notice had it open.
struct DocumentSupprimeAilleurs {};

// ---- Creation

long long creer() {
  const bool duplication = Duplication == QLatin1String("O");
  if (duplication) {
    // The document copied is read inside the save's write: one deleted meanwhile leaves
    // nothing to copy.
    if (core::LireFicheLivre() == 0) throw DocumentSupprimeAilleurs{};
    // The current document goes through the editor pages, loaded but not shown.
    shell::ModeDocument = QStringLiteral("M");
    AfficherDocumentEcran();
    shell::ModeDocument = QStringLiteral("C");
  }
  ViderFicheDocument();
  LireEcranDocument();
  core::TypeFicheLivre& f = core::FicheLivre;
  if (!duplication && f.dispo.str() == core::kDispoPrete) throw sortiSansPret(core::kDispoDisponible);
  if (duplication) {
    f.codbarre = QString();
    f.dispo = core::kDispoDisponible;
    int n = 0;
    core::LireAutresTitres(n);
    for (int i = 1; i <= n; ++i) {
      const QString& l = core::ListeNomsAutresTitres[std::size_t(i)];
      ListeNumerosChoisis[std::size_t(i)] = QStringLiteral("A") + l.left(200) + l.mid(270, 1) + l.mid(200, 70);
    }
    core::NoSeqTitre = 0;
    NbAutresTitres = n;
  }

  etape("Livre");
  long long no = 0;
  CreerLivre(no, colonnesEcran(true));
  NoLivreCreeTexte = core::Str(no);

  etape("cllti");
  const Tri tri = triDocument();
  indexerTitre(no, TitreFiche(), " ", "0", tri.auteur);
  indexerTitre(no, f.Stitre1.str(), "S", "1", tri.auteur);
  indexerTitre(no, f.Stitre2.str(), "S", "2", tri.auteur);

  etape("auteurs");
  for (int n = 1; n <= 5; ++n) {
    const QString nom = AuteurFiche(n);
    if (isBlank(CalculerComp(nom, 20, 0))) continue;
    lierAuteur(no, Pad(nom, 70), CodeAuteurFiche(n), tri);
  }
  etape("editeurs");
  for (const QString& e : {f.editeur.str(), f.Editeur2.str()})
    if (!isBlank(CalculerComp(e, 20, 0))) lierEditeur(no, Pad(e, 70), tri);
  etape("collection");
  const QString collection = f.Collection.str() + f.CollectionSuite.str();
  if (!isBlank(CalculerComp(collection, 20, 0))) lierCollection(no, Pad(collection, 70), f.numcollec.str(), tri);
  etape("matieres");
  for (int n = 1; n <= 4; ++n) {
    const QString m = MatiereFiche(n);
    if (!isBlank(CalculerComp(m, 20, 0))) lierMatiere(no, Pad(m, 70), tri);
  }
  etape("genre");
  if (!isBlank(f.codegenre.str())) lierGenre(no, f.codegenre.str(), libelleGenre(), tri);
  etape("dewey");
  if (!isBlank(f.Dewey.str())) lierDewey(no, f.Dewey.str(), PageLivreEnUsage(), tri);
  etape("lieu");
  if (!isBlank(f.Lieustock.str())) lierLieu(no, Pad(f.Lieustock.str(), 15), tri);
  etape("origine");
  if (!isBlank(f.Don.str())) lierOrigine(no, f.Don.str(), tri);

  etape("stat_fonds");
  core::NoLivreCourant = no;
  core::LireFicheLivre();
  core::MajStatFonds(QStringLiteral("C"));
  return no;
}

// ---- Modification

// The user chose a state on the page while another desk changed the stored one.
struct EtatChangeAilleurs {
  QString ouvert, fichier;
};

// Fields the user changed while another desk changed them to something else: the columns
// refused, the row as the file holds it, the values the pages gave and the columns the user
// changed.
struct ChampsChangesAilleurs {
  QStringList conflits;
  LigneDocument fichier, saisi;
  QStringList changes;
  QString dispo;  // the state the pages gave
};

// The borrower of the current loan of document `no`, as the desk names a member; nullopt when
// the document is on no loan. Read in the save's transaction.
std::optional<QString> emprunteur(long long no) {
  const QVariant adherent =
      core::db().scalar(QStringLiteral("SELECT \"No_adher\" FROM \"Pret\" WHERE \"no_livre\" = ? LIMIT 1"), {no});
  if (!adherent.isValid()) return std::nullopt;
  return core::NommerAdherent(adherent.toLongLong());
}

// The availability a modification writes: none, so the file keeps the desk's, unless the user
// chose another state than the one the editor opened with. That choice stands only on the
// state it was made against, and never against the desk: a document on loan stays out until
// the desk takes it back, and only the desk lends one.
std::optional<QString> etatAEcrire(long long no, const QString& fichier, const QString& saisi) {
  const std::optional<QString> ouvert = EtatALOuverture(no);
  if (!ouvert || saisi == *ouvert) return std::nullopt;
  if (saisi != fichier && fichier != *ouvert) throw EtatChangeAilleurs{*ouvert, fichier};
  if (const auto qui = emprunteur(no)) {
    if (saisi == core::kDispoPrete) return std::nullopt;
    throw EtatRefuse{FrEn(QStringLiteral("Ce document est prêté à ") + *qui +
                              QStringLiteral(" : il reste « Sorti ». Son retour se fait au guichet.\nRien n'est "
                                             "enregistré."),
                          QStringLiteral("This document is on loan to ") + *qui +
                              QStringLiteral(": it stays \"Out\". Its return is made at the desk.\nNothing was saved.")),
                     fichier};
  }
  if (saisi == core::kDispoPrete) throw sortiSansPret(fichier);
  if (saisi == fichier) return std::nullopt;
  return saisi;
}

// The stored values of the document before it is rewritten, as the save compares them.
struct Anciennes {
  QString titre, stitre1, stitre2;
  std::array<QString, 6> auteurs, roles;  // from 1, authors padded to 70
  std::array<QString, 3> editeurs;        // from 1, padded to 70
  QString collection;                     // padded to 70
  std::array<QString, 5> matieres;        // from 1, padded to 70
  QString codegenre, dewey, lieustock, don, support, section, dispo;
};

Anciennes lireAnciennes() {
  const Recordset& l = core::LivreCourant;
  const auto s = [&l](const QString& col) { return l.str(col); };
  Anciennes a;
  a.titre = s(QStringLiteral("titre")) + s(QStringLiteral("ExtTitre")) + s(QStringLiteral("Ext2_Titre"));
  a.stitre1 = Pad(s(QStringLiteral("Stitre1")), 60);
  a.stitre2 = Pad(s(QStringLiteral("Stitre2")), 60);
  for (int n = 1; n <= 5; ++n) {
    a.auteurs[std::size_t(n)] = Pad(s(QStringLiteral("Auteur%1").arg(n)), 70);
    a.roles[std::size_t(n)] = Pad(s(QStringLiteral("CodeAuteur%1").arg(n)), 1);
  }
  a.editeurs[1] = Pad(s(QStringLiteral("editeur")), 70);
  a.editeurs[2] = Pad(s(QStringLiteral("Editeur2")), 70);
  a.collection = Pad(s(QStringLiteral("Collection")), 70);
  a.matieres[1] = Pad(s(QStringLiteral("Matière1")), 70);
  a.matieres[2] = Pad(s(QStringLiteral("matière2")), 70);
  a.matieres[3] = Pad(s(QStringLiteral("Matière3")), 70);
  a.matieres[4] = Pad(s(QStringLiteral("Matière4")), 70);
  a.codegenre = Pad(s(QStringLiteral("codegenre")), 3);
  a.dewey = Pad(s(QStringLiteral("Dewey")), 9);
  a.lieustock = Pad(s(QStringLiteral("Lieustock")), 15);
  a.don = Pad(s(QStringLiteral("Don")), 1);
  a.support = Pad(s(QStringLiteral("support")), 1);
  a.section = Pad(s(QStringLiteral("Section")), 1);
  a.dispo = Pad(s(QStringLiteral("dispo")), 1);
  return a;
}

// A Dewey number of the book page goes in the book table, any other in the audiovisual one.
bool supportPageLivre(const QString& support) {
  return support != core::kSupportDisque && support != core::kSupportVideo && support != core::kSupportCdrom;
}

// The heading of the last key search in ResultatA whose text column equals `texte70`.
std::optional<long long> parTexte(int count, const QString& colTexte, const QString& colNumero,
                                  const QString& texte70) {
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    if (MemeTexte(core::ResultatA.str(colTexte), texte70)) return core::ResultatA.number(colNumero);
  }
  return std::nullopt;
}

bool documentUtiliseMatiere(const QString& texte70) {
  for (int n = 1; n <= 4; ++n)
    if (!isBlank(MatiereFiche(n)) && MemeTexte(Pad(MatiereFiche(n), 70), texte70)) return true;
  return false;
}

// The editor's fields: the columns each box (or an author's name with its role) is stored in,
// and how a librarian knows it, by the captions of the editor's pages.
struct ChampDocument {
  const char* colonnes;  // the field's columns, separated by "|"
  const char* fr;
  const char* en;
};

const ChampDocument* champDocument(const QString& colonne) {
  static const ChampDocument kNoms[] = {
      {"titre|ExtTitre|Ext2_Titre", "Titre Principal", "Principal Title"},
      {"Stitre1", "Sous titre1", "Subtitle1"},
      {"Stitre2", "Sous titre 2", "Subtitle 2"},
      {"Auteur1|CodeAuteur1", "Auteur 1", "Author 1"},
      {"Auteur2|CodeAuteur2", "Auteur 2", "Author 2"},
      {"Auteur3|CodeAuteur3", "Auteur 3", "Author 3"},
      {"Auteur4|CodeAuteur4", "Auteur 4", "Author 4"},
      {"Auteur5|CodeAuteur5", "Auteur 5", "Author 5"},
      {"editeur", "Editeur 1", "Publisher 1"},
      {"Editeur2", "Editeur 2", "Publisher 2"},
      {"Collection", "Collection", "Collection"},
      {"numcollec", "Numéro de collection", "Collection number"},
      {"Matière1", "Matière - sujet 1", "Subject 1"},
      {"matière2", "Matière - sujet 2", "Subject 2"},
      {"Matière3", "Matière - sujet 3", "Subject 3"},
      {"Matière4", "Matière - sujet 4", "Subject 4"},
      {"Image1", "Image", "Image"},
      {"support", "Support", "Medium"},
      {"Section", "Section (Adulte, Jeune)", "Section (Adult, Children)"},
      {"codbarre", "Etiquette d'identification", "Identification number"},
      {"ISBN", "ISBN", "ISBN"},
      {"Cote|Ext_Cote2", "Cote", "Mark"},
      {"CoteNo3", "3ème Cote", "3rd mark"},
      {"codegenre", "Classement (Genre)", "Classification"},
      {"Dewey", "Dewey", "Dewey"},
      {"Lieustock", "Localisation (rangement)", "Storage place"},
      {"lieu", "Lieu de publication", "Place of publication"},
      {"Lieu2", "2ème lieu public.", "2nd place of public."},
      {"année|Ext_année", "Année de publication", "Date of publication"},
      {"Mention|Mention_2", "Mention d'édition", "Edition statement"},
      {"Vitesse", "Vitesse", "Speed"},
      {"Tome", "Tome", "Serie"},
      {"NBREPAGES|Ext_Nbpage", "Nombre de pages", "Number of pages"},
      {"frmat", "Format du document", "Dimensions"},
      {"PrixLivre", "Prix", "Price"},
      {"Notes", "Notes sur les titres", "Notes on titles"},
      {"Observation", "Observations", "Remarks"},
      {"Inventaire", "No inventaire", "Inventory no"},
      {"DuréeMaxPret", "Durée Prêt", "Duration of loan"},
      {"DateAcquis", "Date Acquisition", "Purchase date"},
      {"illustrat", "Illustrations", "Illustrations"},
      {"Don", "Appartient à", "Owner"},
      {"Autre_titre", "Autres Titres", "Others Titles"},
  };
  for (const auto& n : kNoms)
    if (QString::fromUtf8(n.colonnes).split(QLatin1Char('|')).contains(colonne, Qt::CaseInsensitive)) return &n;
  return nullptr;
}

QString nomChamp(const QString& colonne) {
  const ChampDocument* c = champDocument(colonne);
  return c ? FrEn(QString::fromUtf8(c->fr), QString::fromUtf8(c->en)) : colonne;
}

// Every column of the field `colonne` belongs to, itself alone when it is one column.
QStringList colonnesDuChamp(const QString& colonne) {
  const ChampDocument* c = champDocument(colonne);
  return c ? QString::fromUtf8(c->colonnes).split(QLatin1Char('|')) : QStringList{colonne};
}

// The merge's group of a field stored in several columns: its first column; none for one.
QString groupeChamp(const QString& colonne) {
  const QStringList l = colonnesDuChamp(colonne);
  return l.size() > 1 ? l.first() : QString();
}

// The values of the pages, as the editor would write them, read into core::FicheLivre.
LigneDocument lireSaisie() {
  ViderFicheDocument();
  LireEcranDocument();
  LigneDocument l = colonnesFiche(colonnesEcran(false));
  // Derived from the medium and the section, it follows them.
  l.retirer(QStringLiteral("Fonds"));
  return l;
}

long long modifier(VedettesAReviser& v) {
  const long long no = core::NoLivreCourant;
  // The values to compare are read now, not when the editor opened.
  if (core::LireFicheLivre() == 0) throw DocumentSupprimeAilleurs{};
  const LigneDocument fichier = LigneDocument::lire(core::LivreCourant);
  const Anciennes a = lireAnciennes();

  const LigneDocument saisi = lireSaisie();
  core::TypeFicheLivre& f = core::FicheLivre;
  const std::optional<QString> dispo = etatAEcrire(no, a.dispo, f.dispo.str());

  // A column is written where the pages give another value than when they showed the
  // document, unless another desk changed it meanwhile to something else. Without what the
  // pages showed, every column is the user's.
  const bool ouvert = ValeursConservees.numero == no && !ValeursConservees.forme.vide();
  // A box stored in several columns is one field: one column of it changed brings the others,
  // so that the file's row never ends up with pieces from both desks.
  QStringList changes;
  for (const QString& c : saisi.colonnes())
    if (!ouvert || !platform::db::MemeValeur(saisi.valeur(c), ValeursConservees.forme.valeur(c)))
      for (const QString& m : colonnesDuChamp(c))
        if (saisi.contient(m) && !changes.contains(m)) changes << m;
  std::vector<platform::db::ChampEdite> champs;
  for (const QString& c : changes)
    champs.push_back({c, ouvert ? ValeursConservees.ligne.valeur(c) : fichier.valeur(c), saisi.valeur(c),
                      groupeChamp(c)});
  const platform::db::Fusion fusion = platform::db::Fusionner(champs, core::LivreCourant);
  if (fusion.refuse()) {
    QStringList conflits;
    for (const QString& g : fusion.conflits) conflits << colonnesDuChamp(g);
    throw ChampsChangesAilleurs{conflits, fichier, saisi, changes, f.dispo.str()};
  }

  // The record becomes the row as it will be: the file's values where the user changed
  // nothing, so that the headings below move only with the fields written.
  LigneDocument aEcrire;
  for (const ColonneFiche& c : kColonnesFiche) {
    const QString colonne = QString::fromUtf8(c.colonne);
    if (!fusion.aEcrire.contains(colonne)) c.ecrire(f, fichier.str(colonne));
  }
  for (const QString& c : fusion.aEcrire) aEcrire.fixer(c, saisi.valeur(c));
  if (aEcrire.contient(QStringLiteral("support")) || aEcrire.contient(QStringLiteral("Section"))) {
    f.Fonds = core::CalculerFonds(f.support.str(), f.Section.str());
    aEcrire.fixer(QStringLiteral("Fonds"), f.Fonds.str());
  }
  f.dispo = dispo.value_or(a.dispo);
  if (dispo) aEcrire.fixer(QStringLiteral("dispo"), *dispo);

  // A document whose medium or section changed leaves its old holdings count for the new.
  const bool comptageChange = a.support != f.support.str() || core::EstJeunesse(a.section) !=
                                                                  core::EstJeunesse(f.Section.str());
  etape("Livre");
  if (comptageChange) core::MajStatFonds(QStringLiteral("S"));
  ModifierLivre(no, aEcrire);
  core::LireFicheLivre();
  if (comptageChange) core::MajStatFonds(QStringLiteral("C"));
  NoLivreTexte = QString::number(no).rightJustified(5, QLatin1Char(' '));
  NoLivreCreeTexte = NoLivreTexte;
  core::IndiceTravail = no;

  // Title index: an entry moves when its title or the first author changed, so no entry
  // keeps a key the document no longer has, and none moves for a field left alone.
  etape("cllti");
  const Tri tri = triDocument();
  const bool auteur1Change = tri.auteur != CalculerComp(a.auteurs[1], 20, 0);
  if (auteur1Change || CalculerComp(a.titre, 60, 1) != CalculerComp(TitreFiche(), 60, 1)) {
    retirerIndexTitre(no, " ", "0");
    indexerTitre(no, TitreFiche(), " ", "0", tri.auteur);
  }
  const struct {
    const QString& ancien;
    QString nouveau;
    const char* noStit;
  } sousTitres[] = {{a.stitre1, f.Stitre1.str(), "1"}, {a.stitre2, f.Stitre2.str(), "2"}};
  for (const auto& st : sousTitres) {
    if (st.ancien == st.nouveau && !auteur1Change) continue;
    retirerIndexTitre(no, "S", st.noStit);
    indexerTitre(no, st.nouveau, "S", st.noStit, tri.auteur);
  }

  etape("auteurs");
  for (int n = 1; n <= 5; ++n) {
    const QString& ancien = a.auteurs[std::size_t(n)];
    const QString& ancienRole = a.roles[std::size_t(n)];
    const QString nouveau = Pad(AuteurFiche(n), 70);
    const QString nouveauRole = Pad(CodeAuteurFiche(n), 1);
    if (ancien + ancienRole == nouveau + nouveauRole) continue;
    // One link serves every slot of the document with that heading: it goes with the last.
    if (!isBlank(CalculerComp(ancien, 20, 0)) && !DocumentUtiliseAuteur(no, ancien, ancienRole)) {
      if (const auto h = TrouverAuteur(ancien, ancienRole))
        if (core::SupprimerLienAuteur(*h, no) > 0) v.auteurs.insert(*h);
    }
    if (!isBlank(CalculerComp(nouveau, 20, 0))) lierAuteur(no, nouveau, nouveauRole, tri);
  }

  etape("editeurs");
  const std::array<QString, 3> editeurs{QString(), Pad(f.editeur.str(), 70), Pad(f.Editeur2.str(), 70)};
  for (int n = 1; n <= 2; ++n) {
    const QString& ancien = a.editeurs[std::size_t(n)];
    const QString& nouveau = editeurs[std::size_t(n)];
    if (ancien == nouveau) continue;
    if (!isBlank(CalculerComp(ancien, 20, 0))) {
      int count = 0;
      core::RechercherEditeurs(CalculerComp(ancien, 20, 0), 20, count);
      if (const auto h = parTexte(count, QStringLiteral("editeur"), QStringLiteral("No_int_editeur"), ancien))
        if (core::SupprimerLienEditeur(*h, no) > 0) v.editeurs.insert(*h);
    }
    if (!isBlank(CalculerComp(nouveau, 20, 0))) lierEditeur(no, nouveau, tri);
  }

  // The series number alone changing leaves the link as it was.
  etape("collection");
  const QString collection = Pad(f.Collection.str() + f.CollectionSuite.str(), 70);
  if (a.collection != collection) {
    if (!isBlank(CalculerComp(a.collection, 20, 0))) {
      int count = 0;
      core::RechercherCollections(CalculerComp(a.collection, 20, 0), 20, count);
      if (const auto h =
              parTexte(count, QStringLiteral("Collection"), QStringLiteral("No_int_collec"), a.collection))
        if (core::SupprimerLienCollection(*h, no) > 0) v.collections.insert(*h);
    }
    if (!isBlank(CalculerComp(collection, 20, 0))) lierCollection(no, collection, f.numcollec.str(), tri);
  }

  etape("matieres");
  for (int n = 1; n <= 4; ++n) {
    const QString& ancien = a.matieres[std::size_t(n)];
    const QString nouveau = Pad(MatiereFiche(n), 70);
    if (ancien == nouveau) continue;
    if (!isBlank(CalculerComp(ancien, 20, 0)) && !documentUtiliseMatiere(ancien)) {
      int count = 0;
      core::RechercherMatieres(CalculerComp(ancien, 20, 0), 20, count);
      if (const auto h = parTexte(count, QStringLiteral("vedette"), QStringLiteral("No_int_mat"), ancien))
        if (core::SupprimerLienMatiere(*h, no) > 0) v.matieres.insert(*h);
    }
    if (!isBlank(CalculerComp(nouveau, 20, 0))) lierMatiere(no, nouveau, tri);
  }

  etape("genre");
  const QString codegenre = f.codegenre.str();
  if (a.codegenre != codegenre) {
    if (!isBlank(a.codegenre)) core::SupprimerLienGenre(a.codegenre, no);
    if (!isBlank(codegenre)) lierGenre(no, codegenre, libelleGenre(), tri);
  }

  // A Dewey number moves when its key changes, or when a change of medium takes it to the
  // other Dewey table.
  etape("dewey");
  const bool livre = PageLivreEnUsage();
  const bool ancienLivre = supportPageLivre(a.support);
  if (!MemeTexte(a.dewey, f.Dewey.str()) || livre != ancienLivre) {
    if (!isBlank(a.dewey)) {
      int count = 0;
      if (ancienLivre) core::RechercherDeweyLivre(a.dewey, 9, count);
      else core::RechercherDeweyAudiovisuel(a.dewey, 9, count);
      std::vector<long long> entrees;
      for (int i = 0; i < count; ++i) {
        core::ResultatA.moveTo(i);
        entrees.push_back(core::ResultatA.number(QStringLiteral("No_int_dewey")));
      }
      for (long long h : entrees) {
        const int retire =
            ancienLivre ? core::SupprimerLienDeweyLivre(h, no) : core::SupprimerLienDeweyAudiovisuel(h, no);
        if (retire > 0) break;
      }
    }
    if (!isBlank(f.Dewey.str())) lierDewey(no, f.Dewey.str(), livre, tri);
  }

  etape("lieu");
  const QString lieu = Pad(f.Lieustock.str(), 15);
  if (a.lieustock != lieu) {
    if (!isBlank(a.lieustock)) {
      core::IndiceTravail = no;
      core::LieustockCourant = a.lieustock;
      core::SupprimerLienLocalisation();
    }
    if (!isBlank(lieu)) lierLieu(no, lieu, tri);
  }

  etape("origine");
  if (a.don != f.Don.str()) {
    if (!isBlank(a.don)) {
      core::IndiceTravail = no;
      core::OrigineCourante = a.don;
      core::SupprimerLienOrigine();
    }
    if (!isBlank(f.Don.str())) lierOrigine(no, f.Don.str(), tri);
  }
  return no;
}

void signalerEtatChange(const EtatChangeAilleurs& e) {
  const QString ouvert = TexteEtatDocument(e.ouvert), fichier = TexteEtatDocument(e.fichier);
  auto& d = platform::ui::dialogs();
  d.beep();
  d.message(FrEn(QStringLiteral("Ce document a changé d'état à un autre poste pendant sa modification : « ") + ouvert +
                     QStringLiteral(" » est devenu « ") + fichier +
                     QStringLiteral(" ».\nRien n'est enregistré. La fiche montre maintenant l'état actuel ; "
                                    "enregistrez-la de nouveau pour garder vos autres modifications."),
                 QStringLiteral("This document's status was changed at another desk while it was being edited: \"") +
                     ouvert + QStringLiteral("\" became \"") + fichier +
                     QStringLiteral("\".\nNothing was saved. The form now shows the current status; save it again "
                                    "to keep your other changes.")),
            platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok, core::TitreMessages);
}

void signaler(const QString& message) {
  auto& d = platform::ui::dialogs();
  d.beep();
  d.message(message, platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok, core::TitreMessages);
}

void signalerChampsChanges(const QStringList& colonnes) {
  QStringList noms;
  for (const QString& c : colonnes) {
    const QString nom = nomChamp(c);
    if (!noms.contains(nom)) noms << nom;
  }
  platform::ui::dialogs().beep();
  core::SignalerModifieAilleurs(noms);
}

// After a refusal: the pages show the file's row with the user's changes that were not
// refused, and they are kept as opened on that row, so that a second OK writes those changes
// and leaves the other desk's values unless the user types them again.
void montrerFichier(const ChampsChangesAilleurs& e) {
  const long long no = core::NoLivreCourant;
  LigneDocument m = e.fichier;
  QStringList gardes;
  for (const QString& c : e.changes)
    if (!e.conflits.contains(c)) {
      m.fixer(c, e.saisi.valeur(c));
      gardes << c;
    }
  const QString dispoFichier = Pad(e.fichier.str(QStringLiteral("dispo")), 1);
  const std::optional<QString> dispoOuvert = EtatALOuverture(no);
  const bool etatChoisi = dispoOuvert && e.dispo != *dispoOuvert;
  m.fixer(QStringLiteral("dispo"), etatChoisi ? e.dispo : dispoFichier);

  const LigneDocument formeAvant = ValeursConservees.forme;
  AfficherLigneDocument(m);
  ValeursConservees = {no,
                       etatChoisi ? *dispoOuvert : dispoFichier,
                       Pad(e.fichier.str(QStringLiteral("illustrat")), 1),
                       Pad(e.fichier.str(QStringLiteral("support")), 1),
                       e.fichier,
                       {}};
  LigneDocument forme = lireSaisie();
  for (const QString& c : gardes) {
    if (formeAvant.contient(c)) forme.fixer(c, formeAvant.valeur(c));
    else forme.retirer(c);
  }
  ValeursConservees.forme = forme;
}

// ---- After the commit

void fermerDialoguesDewey() {
  Screens::unload<authorities::Lexoj11U>();
  Screens::unload<authorities::Lexoj11V>();
}

// After a new document the editor starts again, empty, for the next one; after a modification
// or a duplication it closes and the document's notice is shown.
void afficherSuite(bool nouveauDocument, long long no) {
  fermerDialoguesDewey();
  if (nouveauDocument) {
    RecommencerEditeur();
    if (Screens::isLoaded<Lexoj11>()) Screens::get<Lexoj11>()->marquerEnregistre(no);
    return;
  }
  FermerEcransEditeur();
  if (AfficherNoticeDocument) AfficherNoticeDocument(ContexteChoix);
  else if (MontrerNoticeOrigine) MontrerNoticeOrigine(ContexteChoix);
  else Screens::show<shell::Lexora40>();  // never leave the user without a window
}

// The free text typed for the new document becomes its own file. The document is saved
// whatever happens here; a text that cannot be moved stays where it is, and the user is told.
void placerTexte(long long no) {
  try {
    PlacerTexteLibre(no);
  } catch (const platform::RuntimeError& e) {
    platform::ui::dialogs().message(
        FrEn(QStringLiteral("Le document est enregistré, mais son texte libre n'a pas pu être rangé ; il reste dans "),
             QStringLiteral("The document is saved, but its free text could not be stored; it remains in ")) +
            MettreDeCoteTexteLibre(no) + QLatin1Char('\n') + e.text(),
        platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
  }
}

}  // namespace

LigneDocument FormeSaisie() { return lireSaisie(); }

long long CreerLivre(long long& numero, const ColonnesHorsFiche& autres, Recordset* ajoute) {
  const long long n = core::PrendreNumero(QStringLiteral("live"));
  Recordset r = core::OuvrirPourAjout(QStringLiteral("Livre"));
  r.addNew();
  r.setField(QStringLiteral("No_int_livre"), n);
  const core::TypeFicheLivre& f = core::FicheLivre;
  LigneDocument l = colonnesFiche(autres);
  l.fixer(QStringLiteral("DateAcquis"), autres.dateAcquis);
  l.fixer(QStringLiteral("identif"), f.identif.str());
  l.fixer(QStringLiteral("adrliv2"), f.adrliv2.str());
  l.fixer(QStringLiteral("adrst3"), f.adrst3.str());
  // A new document is on no loan; the desk owns these columns from then on.
  l.fixer(QStringLiteral("dispo"), f.dispo.str());
  for (const char* c : {"TotalPret", "DernEmprunt", "Emprunteur", "DuréePret"}) l.fixer(QString::fromUtf8(c), 0);
  ecrire(r, l);
  r.update();
  if (ajoute) *ajoute = r;
  numero = n;
  return n;
}

void ModifierLivre(long long numero, const LigneDocument& colonnes) {
  Recordset r = core::db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {numero});
  if (r.count() == 0) throw platform::RuntimeError(platform::err::NoCurrentRecord, QStringLiteral("No current record"));
  if (colonnes.vide()) return;
  r.moveFirst();
  r.edit();
  ecrire(r, colonnes);
  r.update();
}

bool EnregistrerDocument() {
  const bool creation = shell::ModeDocument != QLatin1String("M");
  const bool duplication = creation && Duplication == QLatin1String("O");
  const Memoire avant;
  const bool rien = !creation && core::NoLivreCourant == 0;

  long long no = 0;
  if (!rien) {
    const auto echec = [&](const auto& erreur) {
      // Nothing of the save stays: the rows are rolled back, the shared values put back,
      // and the editor keeps what was typed.
      avant.restaurer();
      if (core::NoLivreCourant != 0) core::runTrapped([] { core::LireFicheLivre(); });
      if (duplication) {
        FermerEcransEditeur();
        fermerDialoguesDewey();
      }
      core::TraiterErreur(erreur);
      return false;
    };
    try {
      // Both go before the error is reported: the rollback first, then the window.
      const shell::Patience patience(
          FrEn(QStringLiteral("    Enregistrement en cours"), QStringLiteral("    Writing data in files")));
      platform::db::Transaction t(core::db());
      VedettesAReviser v;
      no = creation ? creer() : modifier(v);
      etape("renvois");
      MajRenvoisDocument();
      etape("autres titres");
      EnregistrerAutresTitres(no, v);
      etape("vedettes");
      SupprimerVedettesInutilisees(v);
      etape("commit");
      t.commit();
    } catch (const EtatChangeAilleurs& e) {
      // Rolled back and the window gone: the user is told once the other desk can write.
      avant.restaurer();
      core::runTrapped([] { core::LireFicheLivre(); });
      MontrerEtatDocument(e.fichier);
      signalerEtatChange(e);
      return false;
    } catch (const EtatRefuse& e) {
      avant.restaurer();
      core::runTrapped([] { core::LireFicheLivre(); });
      MontrerEtatDocument(e.fichier);
      signaler(e.message);
      return false;
    } catch (const DocumentSupprimeAilleurs&) {
      // The editor keeps what was typed; there is no row left to write it to. A duplication
      // had loaded the pages unseen: they go.
      avant.restaurer();
      if (duplication) {
        FermerEcransEditeur();
        fermerDialoguesDewey();
      }
      platform::ui::dialogs().beep();
      core::SignalerSupprimeAilleurs(QStringLiteral("Ce document"), QStringLiteral("This document"));
      return false;
    } catch (const ChampsChangesAilleurs& e) {
      avant.restaurer();
      core::runTrapped([] { core::LireFicheLivre(); });
      core::runTrapped([&e] { montrerFichier(e); });
      signalerChampsChanges(e.conflits);
      return false;
    } catch (const AutresTitresChangesAilleurs&) {
      // The list is read again from the file; the user's actions on titles it still holds
      // as they were read, and the titles added, are kept.
      avant.restaurer();
      core::runTrapped([] {
        core::LireFicheLivre();
        RelireAutresTitres();
        Screens::unload<Lexoj11C>();
      });
      signalerChampsChanges({QStringLiteral("Autre_titre")});
      return false;
    } catch (const platform::RuntimeError& e) {
      return echec(e);
    } catch (const std::exception& e) {
      return echec(e);
    }
  }

  // The list of other-title actions has been applied once; the next document starts empty.
  NbAutresTitres = 0;
  if (creation && !duplication && EtatTexteLibre == QLatin1String("2")) {
    placerTexte(no);
    EtatTexteLibre = QStringLiteral("0");
  }
  core::runTrapped([&] { afficherSuite(creation && !duplication, no); });
  return true;
}

}  // namespace cataloguing
