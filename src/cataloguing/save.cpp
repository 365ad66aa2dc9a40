#include "cataloguing/save.h"

#include "authorities/class_places.h"
#include "authorities/lexoj11u.h"
#include "authorities/lexoj11v.h"
#include "cataloguing/complement_common.h"
#include "cataloguing/free_text.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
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
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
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

void ecrireColonnes(Recordset& r, bool creation, const ColonnesHorsFiche& autres) {
  const core::TypeFicheLivre& f = core::FicheLivre;
  const auto set = [&r](const char* col, const QVariant& v) { r.setField(QString::fromUtf8(col), v); };
  set("identif", f.identif.str());
  set("codbarre", f.codbarre.str());
  set("ISBN", f.ISBN.str());
  set("titre", f.titre.str());
  set("ExtTitre", f.ExtTitre.str());
  set("Ext2_Titre", f.Ext2_Titre.str());
  set("Stitre1", f.Stitre1.str());
  set("Stitre2", f.Stitre2.str());
  for (int n = 1; n <= 5; ++n) {
    r.setField(QStringLiteral("Auteur%1").arg(n), AuteurFiche(n));
    r.setField(QStringLiteral("CodeAuteur%1").arg(n), CodeAuteurFiche(n));
  }
  set("Mention", f.Mention.str());
  set("Mention_2", f.Mention_2.str());
  set("année", f.annee.str());
  set("Ext_année", f.Ext_annee.str());
  set("lieu", f.lieu.str());
  set("Lieu2", f.Lieu2.str());
  set("editeur", f.editeur.str());
  set("Editeur2", f.Editeur2.str());
  set("Collection", f.Collection.str() + f.CollectionSuite.str());
  set("numcollec", f.numcollec.str());
  set("Cote", f.Cote.str());
  set("Ext_Cote2", f.Ext_Cote2.str());
  set("CoteNo3", f.CoteNo3.str());
  // Already the key of the Dewey box: the row, its link and the look-ups share one rule.
  set("Dewey", f.Dewey.str());
  set("codegenre", f.codegenre.str());
  set("illustrat", f.illustrat.str());
  set("Matière1", MatiereFiche(1));
  set("matière2", f.matiere2.str());
  set("Matière3", f.Matiere3.str());
  set("Matière4", f.Matiere4.str());
  set("Notes", f.Notes.str());
  set("PrixLivre", f.PrixLivre.str());
  set("NBREPAGES", f.NBREPAGES.str());
  set("Ext_Nbpage", f.Ext_Nbpage.str());
  set("frmat", f.frmat.str());
  set("Vitesse", f.Vitesse.str());
  set("Lieustock", f.Lieustock.str());
  set("Inventaire", f.Inventaire.str() + f.InventaireSuite.str());
  set("support", f.support.str());
  set("Section", f.Section.str());
  set("Fonds", f.Fonds.str());
  set("Don", f.Don.str());
  set("DuréeMaxPret", f.DureeMaxPret.str());
  set("Observation", f.Observation.str());
  set("Image1", f.Image1.str());
  set("adrliv2", f.adrliv2.str());
  set("adrst3", f.adrst3.str());
  set("Tome", Pad(autres.tome, 10));
  if (creation || autres.dateAcquisFixee) set("DateAcquis", autres.dateAcquis);

  if (creation) {
    // A new document is on no loan; the desk owns these columns from then on.
    set("dispo", f.dispo.str());
    set("TotalPret", 0);
    set("DernEmprunt", 0);
    set("Emprunteur", 0);
    set("DuréePret", 0);
  }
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

// ---- Creation

long long creer() {
  const bool duplication = Duplication == QLatin1String("O");
  if (duplication) {
    // The current document goes through the editor pages, loaded but not shown.
    shell::ModeDocument = QStringLiteral("M");
    AfficherDocumentEcran();
    shell::ModeDocument = QStringLiteral("C");
  }
  ViderFicheDocument();
  LireEcranDocument();
  core::TypeFicheLivre& f = core::FicheLivre;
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

// The availability a modification writes: none, so the file keeps the desk's, unless the user
// chose another state than the one the editor opened with. That choice stands only on the
// state it was made against.
std::optional<QString> etatAEcrire(long long no, const QString& fichier, const QString& saisi) {
  const std::optional<QString> ouvert = EtatALOuverture(no);
  if (!ouvert || saisi == *ouvert || saisi == fichier) return std::nullopt;
  if (fichier != *ouvert) throw EtatChangeAilleurs{*ouvert, fichier};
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

long long modifier(VedettesAReviser& v) {
  const long long no = core::NoLivreCourant;
  // The values to compare are read now, not when the editor opened.
  if (core::LireFicheLivre() == 0)
    throw platform::RuntimeError(platform::err::NoCurrentRecord, QStringLiteral("No current record"));
  const Anciennes a = lireAnciennes();

  ViderFicheDocument();
  LireEcranDocument();
  const core::TypeFicheLivre& f = core::FicheLivre;
  const std::optional<QString> dispo = etatAEcrire(no, a.dispo, f.dispo.str());

  // A document whose medium or section changed leaves its old holdings count for the new.
  const bool comptageChange = a.support != f.support.str() || core::EstJeunesse(a.section) !=
                                                                  core::EstJeunesse(f.Section.str());
  etape("Livre");
  if (comptageChange) core::MajStatFonds(QStringLiteral("S"));
  ModifierLivre(no, colonnesEcran(false), dispo);
  core::LireFicheLivre();
  if (comptageChange) core::MajStatFonds(QStringLiteral("C"));
  NoLivreTexte = QString::number(no).rightJustified(5, QLatin1Char(' '));
  NoLivreCreeTexte = NoLivreTexte;
  core::IndiceTravail = no;

  // Title index: the main title's entry is replaced; a sub-title's when it or the first
  // author changed, so no entry keeps a key the document no longer has.
  etape("cllti");
  const Tri tri = triDocument();
  const bool auteur1Change = tri.auteur != CalculerComp(a.auteurs[1], 20, 0);
  retirerIndexTitre(no, " ", "0");
  indexerTitre(no, TitreFiche(), " ", "0", tri.auteur);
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

// ---- After the commit

void fermerDialoguesDewey() {
  Screens::unload<authorities::Lexoj11U>();
  Screens::unload<authorities::Lexoj11V>();
}

// After a new document the editor starts again, empty, for the next one; after a modification
// or a duplication it closes and the document's notice is shown.
void afficherSuite(bool nouveauDocument) {
  fermerDialoguesDewey();
  if (nouveauDocument) {
    RecommencerEditeur();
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

long long CreerLivre(long long& numero, const ColonnesHorsFiche& autres, Recordset* ajoute) {
  const long long n = core::PrendreNumero(QStringLiteral("live"));
  Recordset r = core::OuvrirPourAjout(QStringLiteral("Livre"));
  r.addNew();
  r.setField(QStringLiteral("No_int_livre"), n);
  ecrireColonnes(r, true, autres);
  r.update();
  if (ajoute) *ajoute = r;
  numero = n;
  return n;
}

void ModifierLivre(long long numero, const ColonnesHorsFiche& autres, const std::optional<QString>& dispo) {
  Recordset r = core::db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {numero});
  if (r.count() == 0) throw platform::RuntimeError(platform::err::NoCurrentRecord, QStringLiteral("No current record"));
  r.moveFirst();
  r.edit();
  ecrireColonnes(r, false, autres);
  if (dispo) r.setField(QStringLiteral("dispo"), *dispo);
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
  core::runTrapped([&] { afficherSuite(creation && !duplication); });
  return true;
}

}  // namespace cataloguing
