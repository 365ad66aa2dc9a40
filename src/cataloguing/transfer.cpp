/*
 * Moves a document between the editor's three pages (the main page, the book page and the disc
 * page) and the record core::FicheLivre, and checks the input before a save. On opening,
 * AfficherDocumentEcran reads the stored row into a LigneDocument, keeps its state, illustration
 * and medium codes in ValeursConservees under the document's number, and fills the pages through
 * afficherLigne. LireEcranDocument later reads the pages back into FicheLivre, falling back on
 * those kept codes only for that same number when the pages leave a value empty.
 * ControlerSaisieDocument runs the checks in a fixed order, each refusal setting Rejet, and only
 * then calls EnregistrerDocument.
 */
#include "cataloguing/transfer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <array>
#include <optional>
#include <vector>

#include "authorities/class_places.h"
#include "cataloguing/complement_common.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/dewey.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

namespace cataloguing {

using core::FrEn;
using core::Pad;
using core::RTrim;
using core::Trim;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

// Availability states and disc carriers, French then English; the code is the position.
const std::array<const char*, 3> kEtatsFr = {"Dispo", "Sorti", "Interdit de sortie"};
const std::array<const char*, 3> kEtatsEn = {"Available", "Out", "No take out"};
// Disc carriers: the position plus one is the code stored in the record's Mention field for
// documents on the disc page.
const std::array<const char*, 8> kSupportsDisqueFr = {"Disque",      "Disque compact", "Bande magnétique",
                                                      "Cassette",    "Cartouche",      "Autre enregistrement sonore",
                                                      "Vidéodisque", "Vidéocassette"};
const std::array<const char*, 8> kSupportsDisqueEn = {"Disc",      "Compact Disc",      "Magnetic tape",
                                                      "Cassette",  "Cartridge",         "Other sound media",
                                                      "Videodisc", "Videocassette"};

// The digit ("1"...) of a text found in either language's list, else a blank: the editor
// accepts a state or a carrier in both languages whatever the edition.
template <std::size_t N>
QString codeDeTexte(const QString& texte, const std::array<const char*, N>& fr, const std::array<const char*, N>& en) {
  // Exact, case-sensitive match in either list: "Sorti" or "Out" gives "2". Any other text, an
  // empty combo included, gives a blank.
  for (std::size_t i = 0; i < N; ++i)
    if (texte == QString::fromUtf8(fr[i]) || texte == QString::fromUtf8(en[i])) return QString::number(i + 1);
  return QStringLiteral(" ");
}

// The text of digit `code` in the edition's language; nullopt for any other code.
template <std::size_t N>
std::optional<QString> texteDeCode(const QString& code, const std::array<const char*, N>& fr,
                                   const std::array<const char*, N>& en) {
  // Only a one-character code is read; digitValue gives -1 for a non-digit, so " ", "0" or "12"
  // all give nullopt. In the French edition, "3" gives "Interdit de sortie".
  const int i = code.size() == 1 ? code.at(0).digitValue() : -1;
  if (i < 1 || i > int(N)) return std::nullopt;
  return QString::fromUtf8(core::Francais() ? fr[std::size_t(i - 1)] : en[std::size_t(i - 1)]);
}

// Each page is looked up in the screen registry on every call.
Lexoj11* principale() { return Screens::get<Lexoj11>(); }
Lexoj11A* pageLivre() { return Screens::get<Lexoj11A>(); }
Lexoj11B* pageDisque() { return Screens::get<Lexoj11B>(); }

// Kept values apply only to the same document number. Number 0 means nothing is kept, which is the
// case after any opening in creation.
bool conserverPour(long long numero) {
  return ValeursConservees.numero != 0 && ValeursConservees.numero == numero;
}

// ---- Checks

// Shows `page` alone (the main page or a second page) with the focus on `box`.
void montrerAvecFocus(QWidget* page, QWidget* box) {
  // The other pages are hidden before one is shown, so only one page is ever on screen.
  if (page == principale()) {
    Screens::hide<Lexoj11A>();
    Screens::hide<Lexoj11B>();
    Screens::show<Lexoj11>();
  } else {
    Screens::hide<Lexoj11>();
    if (page == pageLivre()) {
      Screens::hide<Lexoj11B>();
      Screens::show<Lexoj11A>();
    } else {
      Screens::hide<Lexoj11A>();
      Screens::show<Lexoj11B>();
    }
  }
  if (box) box->setFocus();
}

// A refused input: beep, default pointer while the message shows, then the page and the box
// named (none: nothing moves).
void refuser(const QString& fr, const QString& en, Icon icon, QWidget* page = nullptr, QWidget* box = nullptr) {
  auto& d = platform::ui::dialogs();
  d.beep();
  // The pointer is changed only under a GUI application; a core application shows the message
  // without it.
  const bool curseur = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (curseur) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  d.message(FrEn(fr, en), icon, platform::ui::Buttons::Ok, core::TitreMessages);
  if (curseur) QGuiApplication::restoreOverrideCursor();
  if (page) montrerAvecFocus(page, box);
  Rejet = 1;
}

// A box whose text is longer than the row keeps. The row keeps what fits, so a longer text
// is refused here rather than cut at the save.
struct Largeur {
  QWidget* page;
  QWidget* box;
  QString texte;  // the text as the transfer takes it (trimmed where the transfer trims)
  // Maximum length kept by the row. fr and en name the field inside the message.
  int largeur;
  const char* fr;
  const char* en;
};

// Stops at the first box that is too long, in list order, so the user lands on that box. Trailing
// spaces do not count: a 181-character title gives "Longueur maximum du titre : 180 caractères
// !!".
bool verifierLargeurs(const std::vector<Largeur>& champs) {
  for (const Largeur& c : champs) {
    if (RTrim(c.texte).size() <= c.largeur) continue;
    const QString n = QString::number(c.largeur);
    refuser(QStringLiteral("Longueur maximum %1 : %2 caractères !!").arg(QString::fromUtf8(c.fr), n),
            QStringLiteral("Max length of %1: %2 characters !!").arg(QString::fromUtf8(c.en), n), Icon::Critical,
            c.page, c.box);
    return false;
  }
  return true;
}

// The widths match how LireEcranDocument splits the texts: the title is 3 × 60, the collection 30
// + 29 and the first subject 30 + 40. Main-page boxes are listed before those of the second page
// in use.
std::vector<Largeur> largeurs() {
  Lexoj11* p = principale();
  const bool livre = PageLivreEnUsage();
  PageComplement* c = PageEnUsage();
  std::vector<Largeur> l = {
      {p, p->Titrepropre, Trim(p->Titrepropre->text()), 180, "du titre", "title"},
      {p, p->Stitre1, Trim(p->Stitre1->text()), 60, "du sous-titre 1", "subtitle 1"},
      {p, p->Stitre2, Trim(p->Stitre2->text()), 60, "du sous-titre 2", "subtitle 2"},
  };
  for (int n = 1; n <= 5; ++n)
    l.push_back({p, p->auteur(n), p->auteur(n)->currentText(), 50, "de l'auteur", "author"});
  l.push_back({p, p->Editeur, p->Editeur->currentText(), 40, "de l'éditeur", "publisher"});
  l.push_back({p, p->Editeur2, p->Editeur2->currentText(), 40, "de l'éditeur", "publisher"});
  l.push_back({p, p->Collection, p->Collection->currentText(), 59, "de la collection", "the collection"});
  l.push_back({p, p->NumCollection, p->NumCollection->text(), 10, "du numéro de collection", "collection number"});
  l.push_back({p, p->Matiere1, p->Matiere1->currentText(), 70, "de la vedette matière", "subject"});
  for (int n = 2; n <= 4; ++n)
    l.push_back({p, p->matiere(n), p->matiere(n)->currentText(), 30, "de la vedette matière", "subject"});
  // The image width comes from the declared width of the record's Image1 field, so the two cannot
  // drift apart.
  l.push_back({p, p->Command3D2, NomFichierImage, decltype(core::TypeFicheLivre::Image1)::largeur, "du nom de l'image",
               "picture file name"});

  const auto page = [&](QWidget* box, const QString& texte, int largeur, const char* fr, const char* en) {
    l.push_back({c, box, texte, largeur, fr, en});
  };
  // An older code of more than 13 characters, left as the document was opened with it, is kept.
  const QString code = c->CodeBarre->text();
  // This holds only in modification, for the document whose row was kept at opening, when the code
  // is unchanged apart from trailing spaces. Any edit of the code brings the width limit back.
  const bool commeOuvert = shell::ModeDocument == QLatin1String("M") &&
                           ValeursConservees.numero == core::NoLivreCourant && !ValeursConservees.forme.vide() &&
                           RTrim(code) == RTrim(ValeursConservees.forme.str(QStringLiteral("codbarre")));
  if (!commeOuvert)
    page(c->CodeBarre, code, core::kLargeurCodeBarreDocument, "du code barre", "bar code");
  page(c->ISBN, c->ISBN->text(), 13, "de l'ISBN", "ISBN");
  page(c->Cote, c->Cote->text(), 8, "de la cote", "mark");
  page(c->CoteNo3, c->CoteNo3->text(), 10, "de la 3ème cote", "3rd mark");
  page(c->Localisation, c->Localisation->currentText(), 5, "du lieu de rangement", "storage place");
  page(c->LieuPublication, c->LieuPublication->text(), 20, "du lieu de publication", "place of publication");
  page(c->LieuPublication2, c->LieuPublication2->text(), 30, "du 2ème lieu de publication",
       "2nd place of publication");
  page(c->DatePublication, c->DatePublication->text(), 9, "de la date de publication", "date of publication");
  // Book pages are stored as 4 + 10 characters; the disc page keeps only the first 4.
  page(c->NbrePages, c->NbrePages->text(), livre ? 14 : 4, "du nombre de pages", "number of pages");
  page(c->Format, c->Format->text(), 2, "du format", "dimensions");
  page(c->Prix, c->Prix->text(), 8, "du prix", "price");
  page(c->Notes, c->Notes->text(), 100, "des notes", "notes");
  page(c->Observations, c->Observations->text(), 50, "de l'observation", "remarks");
  page(c->No_inventaire, c->No_inventaire->text(), 8, "du numéro d'inventaire", "inventory number");
  if (livre) {
    Lexoj11A* a = pageLivre();
    page(a->Duree_pret, a->Duree_pret->text(), 2, "de la durée de prêt", "duration of loan");
    page(a->MentionEdition, a->MentionEdition->text(), 2, "de la mention", "edition status");
    page(a->Tome, Trim(a->Tome->text()), 10, "du Tome", "serie");
  } else {
    Lexoj11B* b = pageDisque();
    page(b->Duree_Pret, b->Duree_Pret->text(), 2, "de la durée de prêt", "duration of loan");
    page(b->Vitesse, b->Vitesse->text(), 12, "de la vitesse", "speed");
  }
  return l;
}

}  // namespace

// Copies every field name and value of the current record, in column order.
LigneDocument LigneDocument::lire(const platform::db::Recordset& r) {
  LigneDocument l;
  for (int i = 0; i < r.fieldCount(); ++i) l.valeurs_.emplace_back(r.fieldName(i), r.field(i));
  return l;
}

// Linear search, first match, names compared without case: "DISPO" finds "dispo". Returns -1 when
// the column is absent.
int LigneDocument::indice(const QString& colonne) const {
  for (std::size_t i = 0; i < valeurs_.size(); ++i)
    if (valeurs_[i].first.compare(colonne, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool LigneDocument::contient(const QString& colonne) const { return indice(colonne) >= 0; }

QVariant LigneDocument::valeur(const QString& colonne) const {
  const int i = indice(colonne);
  return i < 0 ? QVariant() : valeurs_[std::size_t(i)].second;
}

// The text is read as an ISO date from its first 10 characters, so a trailing time part is
// ignored. A null or absent value gives an invalid QDate.
QDate LigneDocument::date(const QString& colonne) const {
  const QVariant v = valeur(colonne);
  if (v.isNull() || !v.isValid()) return {};
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// An existing column has its value replaced; a new one is appended, so no name appears twice.
void LigneDocument::fixer(const QString& colonne, const QVariant& v) {
  const int i = indice(colonne);
  if (i < 0) valeurs_.emplace_back(colonne, v);
  else valeurs_[std::size_t(i)].second = v;
}

// Removing an absent column does nothing.
void LigneDocument::retirer(const QString& colonne) {
  const int i = indice(colonne);
  if (i >= 0) valeurs_.erase(valeurs_.begin() + i);
}

QStringList LigneDocument::colonnes() const {
  QStringList c;
  for (const auto& [nom, v] : valeurs_) c << nom;
  return c;
}

// The book page is used when the book option is checked or a user medium label is shown. Disc,
// video, CD-ROM or no medium use the disc page.
bool PageLivreEnUsage() {
  Lexoj11* p = principale();
  return p->Livre_livre->isChecked() || !Trim(p->Support->currentText()).isEmpty();
}

PageComplement* PageEnUsage() {
  if (PageLivreEnUsage()) return pageLivre();
  return pageDisque();
}

// A file under the data directory is stored relative to it: with data "/bib", "/bib/images/a.jpg"
// gives "images/a.jpg". The added slash keeps "/bibx/a.jpg" absolute.
QString NomImageDocument(const QString& chemin) {
  if (core::isBlank(chemin)) return QString();
  const QString complet = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
  if (core::isBlank(core::RepertoireDonnees)) return complet;
  QString donnees = QDir::cleanPath(QFileInfo(core::RepertoireDonnees).absoluteFilePath());
  if (!donnees.endsWith(QLatin1Char('/'))) donnees += QLatin1Char('/');
  return complet.startsWith(donnees) ? complet.mid(donnees.size()) : complet;
}

// Inverse of NomImageDocument. A relative name is resolved against the data directory; an empty or
// absolute name is returned trimmed, as typed.
QString CheminImageDocument(const QString& nom) {
  const QString n = Trim(nom);
  if (n.isEmpty() || QDir::isAbsolutePath(n)) return n;
  return QDir::cleanPath(QDir(core::RepertoireDonnees).absoluteFilePath(n));
}

// A text with no digit returns the defaults of DateSaisie at once. Otherwise vide is false, and
// valide requires parts of exactly 2, 2 and 4 digits forming a real date, so day 31 of a 30-day
// month fails.
DateSaisie LireDateAcquisition(const QString& texte) {
  DateSaisie r;
  QString chiffres;
  for (QChar ch : texte)
    if (ch.isDigit()) chiffres += ch;
  if (chiffres.isEmpty()) return r;
  r.vide = false;
  // The box is masked "dd/mm/yyyy": each part is read between its separators.
  const QStringList parties = QString(texte).remove(QLatin1Char(' ')).split(QLatin1Char('/'));
  bool ok = parties.size() == 3 && parties[0].size() == 2 && parties[1].size() == 2 && parties[2].size() == 4;
  QDate d;
  if (ok) {
    bool j = false, m = false, a = false;
    d = QDate(parties[2].toInt(&a), parties[1].toInt(&m), parties[0].toInt(&j));
    ok = j && m && a && d.isValid();
  }
  r.valide = ok;
  if (ok) r.iso = d.toString(Qt::ISODate);
  return r;
}

// The state kept at opening for this document number; nullopt for any other document.
std::optional<QString> EtatALOuverture(long long numero) {
  if (!conserverPour(numero)) return std::nullopt;
  return ValeursConservees.dispo;
}

// The padded code is kept and shown on both second pages, so the kept state and the shown one
// agree whichever page is in use.
void MontrerEtatDocument(const QString& dispo) {
  ValeursConservees.dispo = Pad(dispo, 1);
  // A state the combo has no text for is left empty: the save then keeps the stored one.
  const QString texte = texteDeCode(ValeursConservees.dispo, kEtatsFr, kEtatsEn).value_or(QString());
  for (PageComplement* c : std::array<PageComplement*, 2>{pageLivre(), pageDisque()}) c->Etat->setTexte(texte);
}

// A code with no text is shown as its trimmed raw value: "7" shows "7".
QString TexteEtatDocument(const QString& dispo) {
  return texteDeCode(Pad(dispo, 1), kEtatsFr, kEtatsEn).value_or(Trim(dispo));
}

// Resets every field of the record to its default.
void ViderFicheDocument() { core::FicheLivre = core::TypeFicheLivre{}; }

// Medium and section are read first because the holdings class is computed from them. Fields
// shared by both second pages come from the page in use only.
void LireEcranDocument() {
  core::TypeFicheLivre& f = core::FicheLivre;
  Lexoj11* p = principale();
  const long long numero = core::NoLivreCourant;

  // 1. Medium: an option, or the code of the user medium whose label the combo shows.
  QString support = QStringLiteral(" ");
  if (p->Livre_livre->isChecked()) support = core::CodeSupportLivre();
  else if (p->Disque->isChecked()) support = core::kSupportDisque;
  else if (p->Video->isChecked()) support = core::kSupportVideo;
  else if (p->CDROM->isChecked()) support = core::kSupportCdrom;
  // A user medium label overrides the options. Each ListeAffichage entry holds the code in its
  // first character and the label in the next 30.
  if (!core::isBlank(p->Support->currentText())) {
    int count = 0;
    core::RechercherSupports(QStringLiteral("*"), count);
    for (int i = 1; i <= count; ++i) {
      if (core::MemeTexte(core::ListeAffichage[i].mid(1, 30), p->Support->currentText())) {
        support = core::ListeAffichage[i].left(1);
        break;
      }
    }
  }
  // An empty medium keeps the stored one, but only for the document kept at opening.
  if (core::isBlank(support) && conserverPour(numero)) support = ValeursConservees.support;
  f.support = support;

  // 2. and 3. Section and holdings class.
  QString section = QStringLiteral(" ");
  if (p->Adulte->isChecked()) section = QStringLiteral("A");
  else if (p->Jeune->isChecked()) section = core::CodeSectionJeunesse();
  f.Section = section;
  f.Fonds = core::CalculerFonds(f.support.str(), f.Section.str());

  const bool livre = PageLivreEnUsage();
  PageComplement* c = PageEnUsage();

  // 4. Availability; a stored state the editor could not show is kept while left empty.
  QString dispo = codeDeTexte(c->Etat->currentText(), kEtatsFr, kEtatsEn);
  if (core::isBlank(dispo) && conserverPour(numero)) dispo = ValeursConservees.dispo;
  f.dispo = dispo;

  // 5. Roles.
  f.CodeAuteur1 = core::CodeFonctionAuteur(p->CodeAuteur1->currentText());
  f.CodeAuteur2 = core::CodeFonctionAuteur(p->CodeAuteur2->currentText());
  f.CodeAuteur3 = core::CodeFonctionAuteur(p->CodeAuteur3->currentText());
  f.CodeAuteur4 = core::CodeFonctionAuteur(p->CodeAuteur4->currentText());
  f.CodeAuteur5 = core::CodeFonctionAuteur(p->CodeAuteur5->currentText());

  // Main page.
  const QString titre = core::PadMorceaux(Trim(p->Titrepropre->text()), {60, 60, 60});
  f.titre = titre.left(60);
  f.ExtTitre = titre.mid(60, 60);
  f.Ext2_Titre = titre.mid(120, 60);
  f.Stitre1 = Trim(p->Stitre1->text());
  f.Stitre2 = Trim(p->Stitre2->text());
  f.Auteur1 = p->Auteur1->currentText();
  f.Auteur2 = p->Auteur2->currentText();
  f.Auteur3 = p->Auteur3->currentText();
  f.Auteur4 = p->Auteur4->currentText();
  f.Auteur5 = p->Auteur5->currentText();
  f.editeur = p->Editeur->currentText();
  f.Editeur2 = p->Editeur2->currentText();
  const QString collection = core::PadMorceaux(p->Collection->currentText(), {30, 29});
  f.Collection = collection.left(30);
  f.CollectionSuite = collection.mid(30, 29);
  const QString matiere1 = core::PadMorceaux(p->Matiere1->currentText(), {30, 40});
  f.Matiere1 = matiere1.left(30);
  f.Matiere1Suite = matiere1.mid(30, 40);
  f.matiere2 = p->Matiere2->currentText();
  f.Matiere3 = p->Matiere3->currentText();
  f.Matiere4 = p->Matiere4->currentText();
  f.Image1 = NomFichierImage;
  f.numcollec = p->NumCollection->text();

  // What both second pages hold, from the page in use.
  f.ISBN = c->ISBN->text();
  f.PrixLivre = c->Prix->text();
  f.frmat = c->Format->text();
  f.Notes = c->Notes->text();
  // The mark is cut as 3 + 5: "ABC12345" gives "ABC" and "12345". The date is cut 4 + 5 and the
  // inventory 5 + 3 the same way.
  const QString cote = core::PadMorceaux(c->Cote->text(), {3, 5});
  f.Cote = cote.left(3);
  f.Ext_Cote2 = cote.mid(3, 5);
  f.CoteNo3 = c->CoteNo3->text();
  f.Observation = c->Observations->text();
  f.Lieustock = c->Localisation->currentText();
  f.codbarre = c->CodeBarre->text();
  f.lieu = c->LieuPublication->text();
  f.Lieu2 = c->LieuPublication2->text();
  const QString annee = core::PadMorceaux(c->DatePublication->text(), {4, 5});
  f.annee = annee.left(4);
  f.Ext_annee = annee.mid(4, 5);
  // Class codes have one stored form, whoever types them.
  f.codegenre = authorities::FormeCodeGenre(core::Left(c->CodeGenre->currentText(), authorities::kLongueurCodeGenre));
  const QString inventaire = core::PadMorceaux(c->No_inventaire->text(), {5, 3});
  f.Inventaire = inventaire.left(5);
  f.InventaireSuite = inventaire.mid(5, 3);

  if (livre) {
    Lexoj11A* a = pageLivre();
    const QString mention = core::PadMorceaux(a->MentionEdition->text(), {1, 1});
    f.Mention = mention.left(1);
    f.Mention_2 = mention.mid(1, 1);
    const QString pages = core::PadMorceaux(a->NbrePages->text(), {4, 10});
    f.NBREPAGES = pages.left(4);
    f.Ext_Nbpage = pages.mid(4, 10);
    // With neither option checked, the stored value is kept for the kept document; otherwise this
    // field is not set here.
    if (a->Illustrations_oui->isChecked()) f.illustrat = QStringLiteral("O");
    else if (a->Illustrations_non->isChecked()) f.illustrat = QStringLiteral("N");
    else if (conserverPour(numero)) f.illustrat = ValeursConservees.illustrat;
    f.DureeMaxPret = a->Duree_pret->text();
    // The same key rule for the row, its link and every look-up.
    f.Dewey = core::CalculerCleDewey(a->Dewey1->currentText());
    // The owner box shows a blank when empty: the code is its first character typed.
    f.Don = a->Propriete_autre->isChecked() ? core::Left(core::LTrim(a->Don->text()), 1) : QStringLiteral(" ");
  } else {
    Lexoj11B* b = pageDisque();
    // The carrier's code goes into Mention; a text found in neither language's list gives a blank.
    f.Mention = codeDeTexte(b->TypeDisque->currentText(), kSupportsDisqueFr, kSupportsDisqueEn);
    f.Vitesse = b->Vitesse->text();
    f.NBREPAGES = core::Left(b->NbrePages->text(), 4);
    f.DureeMaxPret = b->Duree_Pret->text();
    f.Dewey = core::CalculerCleDewey(b->Dewey2->currentText());
  }
}

namespace {

// Shows row `l` on the three pages. `remplacer`: pages already showing a document, so every
// control is set, blank values included; a first showing leaves controls without a value as
// their load left them.
void afficherLigne(const LigneDocument& l, bool remplacer) {
  Lexoj11* p = principale();
  Lexoj11A* a = pageLivre();
  Lexoj11B* b = pageDisque();
  const std::array<PageComplement*, 2> pages{a, b};

  // s reads a column as text, and t reads it trimmed.
  const auto s = [&l](const char* col) { return l.str(QString::fromUtf8(col)); };
  const auto t = [&s](const char* col) { return Trim(s(col)); };
  const long long numero = core::NoLivreCourant;
  const QString support = Pad(s("support"), 1);

  // Unchecking and clearing first means a row with a blank medium, section or illustration shows
  // nothing, not the previous document's choice.
  if (remplacer) {
    for (QRadioButton* o : {p->Livre_livre, p->Disque, p->Video, p->CDROM, p->Adulte, p->Jeune, a->Illustrations_oui,
                            a->Illustrations_non})
      Decocher(o);
    p->Support->setTexte(QString());
    for (PageComplement* c : pages) c->CodeGenre->setTexte(QString());
    b->TypeDisque->setTexte(QString());
  }

  if (core::EstLivre(support)) {
    p->Livre_livre->setChecked(true);
  } else if (support == core::kSupportVideo) {
    p->Video->setChecked(true);
  } else if (support == core::kSupportDisque) {
    p->Disque->setChecked(true);
  } else if (support == core::kSupportCdrom) {
    p->CDROM->setChecked(true);
  } else if (!core::isBlank(support)) {
    const int n = core::ChargerSupports();
    for (int i = 1; i <= n; ++i) {
      if (core::TableSupports[i].left(1) == support) {
        p->Support->setTexte(core::TableSupports[i].mid(2, 30));
        break;
      }
    }
  }
  const QString section = s("Section");
  if (section == QLatin1String("A")) p->Adulte->setChecked(true);
  else if (core::EstJeunesse(section)) p->Jeune->setChecked(true);

  const QString codegenre = s("codegenre");
  // The class code is shown only when its first two characters are not blank.
  if (!core::isBlank(Pad(codegenre, 2).left(2)))
    for (PageComplement* c : pages) c->CodeGenre->setTexte(codegenre);

  // The three slices are joined and trimmed, which undoes the split in LireEcranDocument.
  p->Titrepropre->setText(Trim(s("titre") + s("ExtTitre") + s("Ext2_Titre")));
  p->Stitre1->setText(s("Stitre1"));
  p->Stitre2->setText(s("Stitre2"));
  for (int n = 1; n <= 5; ++n) {
    // Column names are built per author, from "Auteur1" to "Auteur5" with their "CodeAuteurn"
    // roles, as bytes because s takes a char pointer.
    const QByteArray auteur = QStringLiteral("Auteur%1").arg(n).toUtf8();
    const QByteArray code = QStringLiteral("CodeAuteur%1").arg(n).toUtf8();
    p->auteur(n)->setTexte(t(auteur.constData()));
    p->codeAuteur(n)->setTexte(core::LibelleFonctionAuteur(Pad(s(code.constData()), 1)));
  }
  p->Editeur->setTexte(t("editeur"));
  p->Editeur2->setTexte(t("Editeur2"));
  p->Collection->setTexte(Trim(s("Collection") + s("Ext_collec")));
  p->NumCollection->setText(t("numcollec"));
  p->Matiere1->setTexte(Trim(s("Matière1") + s("Ext_matière1")));
  p->Matiere2->setTexte(t("matière2"));
  p->Matiere3->setTexte(t("Matière3"));
  p->Matiere4->setTexte(t("Matière4"));

  a->MentionEdition->setText(Trim(s("Mention") + s("Mention_2")));
  const QString illustrat = s("illustrat");
  // "Y" is accepted as yes as well as "O".
  if (illustrat == QLatin1String("O") || illustrat == QLatin1String("Y")) {
    a->Illustrations_oui->setChecked(true);
  } else if (illustrat == QLatin1String("N")) {
    a->Illustrations_non->setChecked(true);
  }
  a->NbrePages->setText(Trim(s("NBREPAGES") + s("Ext_Nbpage")));
  b->NbrePages->setText(t("NBREPAGES"));
  b->Vitesse->setText(t("Vitesse"));
  // A null Tome is shown as 10 spaces rather than an empty box.
  a->Tome->setText(l.isNull(QStringLiteral("Tome")) ? core::Space(10) : t("Tome"));

  const QString dewey = s("Dewey");
  // The Dewey key is shown in its display form; a blank key shows a single blank.
  const QString deweyAffiche = core::isBlank(dewey) ? QStringLiteral(" ") : core::AfficherCleDewey(dewey);
  a->Dewey1->setTexte(deweyAffiche);
  b->Dewey2->setTexte(deweyAffiche);

  const QDate acquis = l.date(QStringLiteral("DateAcquis"));
  const std::optional<QString> etat = texteDeCode(Pad(s("dispo"), 1), kEtatsFr, kEtatsEn);
  // Values held by both second pages are set on both, so changing the medium does not lose them.
  for (PageComplement* c : pages) {
    c->LieuPublication->setText(t("lieu"));
    c->LieuPublication2->setText(t("Lieu2"));
    c->DatePublication->setText(Trim(s("année") + s("Ext_année")));
    c->Format->setText(t("frmat"));
    c->Notes->setText(t("Notes"));
    c->ISBN->setText(t("ISBN"));
    c->Prix->setText(t("PrixLivre"));
    c->Localisation->setTexte(t("Lieustock"));
    c->Observations->setText(t("Observation"));
    c->CoteNo3->setText(t("CoteNo3"));
    {
      // A code stored before the box took 13 characters is shown whole: the limit is for
      // what the user types, and a cut here would be saved as a change of code.
      const QSignalBlocker telQuel(c->CodeBarre);
      c->CodeBarre->setText(t("codbarre"));
    }
    c->Cote->setText(Trim(s("Cote") + s("Ext_Cote2")));
    c->No_inventaire->setText(s("Inventaire"));
    // An absent or invalid date leaves the box empty, which LireDateAcquisition reads as having no
    // digit.
    c->Date_acquis->setText(acquis.isValid() ? acquis.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // A state code with no text leaves the combo as it was.
    if (etat) c->Etat->setTexte(*etat);
  }
  NomFichierImage = t("Image1");

  const QString don = s("Don");
  // A stored owner code means another owner; a blank means the library.
  if (!core::isBlank(don)) {
    a->Propriete_autre->setChecked(true);
    a->Don->setText(don);
  } else {
    a->Propriete_Bib->setChecked(true);
    a->Don->setText(QStringLiteral(" "));
  }
  // The carrier is shown only for documents not filed as books, read from the first character of
  // Mention.
  if (!core::EstLivre(support))
    if (const auto carrier = texteDeCode(Pad(s("Mention"), 1), kSupportsDisqueFr, kSupportsDisqueEn))
      b->TypeDisque->setTexte(*carrier);

  // The navigation buttons show the numbers just before and after this document.
  p->No_inventaire->setText(QStringLiteral("N°") + core::Str(numero));
  p->Avant->setText(QStringLiteral("OK->") + QString::number(numero - 1));
  p->Apres->setText(QStringLiteral("OK->") + QString::number(numero + 1));
  p->Avant2->setText(core::Str(numero - 1));
  p->Apres2->setText(core::Str(numero + 1));
}

}  // namespace

// The pages already show a document here, so every control is set.
void AfficherLigneDocument(const LigneDocument& l) { afficherLigne(l, true); }

void AfficherDocumentEcran() {
  // In creation, the kept values are cleared so no stored code reaches the new document. The state
  // defaults to the first entry (available) and the date to today.
  if (shell::ModeDocument != QLatin1String("M")) {
    ValeursConservees = {};
    Lexoj11* p = principale();
    for (PageComplement* c : std::array<PageComplement*, 2>{pageLivre(), pageDisque()}) {
      c->LieuPublication->clear();
      c->Etat->setTexte(FrEn(QString::fromUtf8(kEtatsFr[0]), QString::fromUtf8(kEtatsEn[0])));
      c->Date_acquis->setText(platform::clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    }
    // The next number is shown, not reserved: it is taken when the document is saved.
    core::TableParametres.moveFirst();
    p->No_inventaire->setText(QStringLiteral("N° ") + core::Str(core::TableParametres.number(QStringLiteral("live")) + 1));
    return;
  }
  // In modification, the row itself is kept as well; the bar-code width check compares with it.
  const LigneDocument l = LigneDocument::lire(core::LivreCourant);
  ValeursConservees = {core::NoLivreCourant, Pad(l.str(QStringLiteral("dispo")), 1),
                       Pad(l.str(QStringLiteral("illustrat")), 1), Pad(l.str(QStringLiteral("support")), 1), l, {}};
  afficherLigne(l, false);
}


// Checks in order: author roles, typed headings, bar-code uniqueness, title, first author, widths,
// acquisition date. The first failure refuses, sets Rejet to 1 and returns it; 0 means the
// document was saved.
int ControlerSaisieDocument() {
  Lexoj11* p = principale();
  for (int n = 1; n <= 5; ++n) {
    if (!Trim(p->auteur(n)->currentText()).isEmpty() && Trim(p->codeAuteur(n)->currentText()).isEmpty()) {
      refuser(QStringLiteral("Il manque le code auteur !!"), QStringLiteral("Author code missing !!"),
              Icon::Information, p, p->codeAuteur(n));
      return Rejet;
    }
  }
  // A typed heading files under the heading of its key; several of that key: the user picks.
  if (!p->JoindreVedettesTapees()) return Rejet = 1;

  // A bar code no other document carries, in creation and in modification alike; the
  // document being modified does not count against itself.
  PageComplement* c = PageEnUsage();
  // Only the code's first kLargeurCodeBarre characters are counted against other documents.
  const QString code = core::Left(c->CodeBarre->text(), core::kLargeurCodeBarre);
  const long long sauf = shell::ModeDocument == QLatin1String("M") ? core::NoLivreCourant : 0;
  if (!core::isBlank(code) && CompterCodeBarre(code, sauf) > 0) {
    refuser(QStringLiteral("Numéro identification déjà existant !!"),
            QStringLiteral("Indentification numaber always existaing !!"), Icon::Information);
    return Rejet;
  }

  // After trimming, the title needs at least 2 characters.
  if (Trim(p->Titrepropre->text()).size() < 2) {
    refuser(QStringLiteral("2 caractères pour le titre SVP !!"),
            QStringLiteral("At least 2 characters for the title Please !!"), Icon::Information, p, p->Titrepropre);
    return Rejet;
  }
  const QString auteur1 = Trim(p->Auteur1->currentText());
  // An empty first author is refused too; a single "A" is the only one-character text accepted.
  if (auteur1 != QLatin1String("A") && auteur1.size() < 2) {
    refuser(QStringLiteral("2 caractères pour l'auteur SVP !!"),
            QStringLiteral("At least 2 characters for the author Please !!"), Icon::Information, p, p->Auteur1);
    return Rejet;
  }

  if (!verifierLargeurs(largeurs())) return Rejet;

  if (!LireDateAcquisition(c->Date_acquis->text()).valide) {
    refuser(QStringLiteral("Date d'acquisition invalide !!"), QStringLiteral("Invalid purchase date !!"),
            Icon::Information, c, c->Date_acquis);
    return Rejet;
  }

  Duplication = QStringLiteral("N");
  // A failed save counts as a refusal.
  Rejet = EnregistrerDocument() ? 0 : 1;
  return Rejet;
}

}  // namespace cataloguing
