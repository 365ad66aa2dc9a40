/*
 * Main page of the document editor. It builds its widgets, lays them out, connects their signals,
 * and then snapshots that state so `reinitialiser` can put the page back as built. `Form_Load`
 * clears the state a previous document left in shared variables, reads the record when modifying,
 * sets captions (some on the two second pages), and keeps the shown form as the baseline the save
 * compares with. The buttons save the document, guarded against a second click and against
 * re-saving an untouched emptied page. Other buttons step to a neighbouring document by closing
 * all editor screens and showing a fresh page, or open side screens. The publisher and series
 * boxes search their lists as the user types.
 */
#include "cataloguing/lexoj11.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPointer>
#include <QVBoxLayout>
#include <optional>

#include "authorities/lexoj11w.h"
#include "authorities/lexoj11x.h"
#include "authorities/lexoj11z.h"
#include "cataloguing/editor_lookups.h"
#include "cataloguing/free_text.h"
#include "cataloguing/frmeditor.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "cataloguing/lexoj11c.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "cataloguing/transfer.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/field_merge.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/artwork.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"

namespace cataloguing {

using core::FrEn;
using core::Trim;
using platform::ui::Screens;

namespace {

// The mode is read from shared shell state on each call, so it follows the change `avancer` makes
// before a new page loads.
bool modeCreation() { return shell::ModeDocument == QLatin1String("C"); }
bool modeModification() { return shell::ModeDocument == QLatin1String("M"); }

// The title is kept in three pieces of 60 characters, each sub-title in one: a box takes no
// more than the row keeps.
constexpr int kLargeurTitre = 3 * decltype(core::TypeFicheLivre::titre)::largeur;
constexpr int kLargeurSousTitre = decltype(core::TypeFicheLivre::Stitre1)::largeur;

const QString kMessageEditeurFr = QStringLiteral("Longueur maximum de l'éditeur atteinte");
const QString kMessageEditeurEn = QStringLiteral("Max length of publisher reach");

}  // namespace

// Order matters: disposer and relier use the widgets construire creates, and the snapshot is taken
// last so it holds the placed, connected page.
Lexoj11::Lexoj11() {
  construire();
  disposer();
  relier();
  etatInitial_.memoriser(this);
}

// Besides restoring the snapshot, it forgets the remembered first author entry and the emptied
// form, so a fresh load is not taken for a page just saved.
void Lexoj11::reinitialiser() {
  etatInitial_.restaurer();
  auteur1Entree_.clear();
  videApresEnregistrement_.reset();
}

void Lexoj11::marquerEnregistre(long long numero) {
  DernierEnregistre->setText(FrEn(QStringLiteral("Document N°") + core::Str(numero) + QStringLiteral(" enregistré"),
                                  QStringLiteral("Document N°") + core::Str(numero) + QStringLiteral(" saved")));
  // Only in creation is the emptied form kept; `intacte` compares against it. In modification it
  // is cleared, so every later click saves.
  videApresEnregistrement_ = modeCreation() ? std::optional<LigneDocument>(FormeSaisie()) : std::nullopt;
}

void Lexoj11::construire() {
  // Widgets are created without a parent; installing the layouts in disposer makes them children
  // of this page.
  const auto texte = [] { return new QLineEdit; };
  const auto liste = [] { return new ListeDeroulante; };
  const auto compte = [] {
    auto* l = new QLabel;
    // The minimum width keeps room for a count even while the label is empty.
    l->setMinimumWidth(40);
    return l;
  };
  Titrepropre = texte();
  Stitre1 = texte();
  Stitre2 = texte();
  NumCollection = texte();
  Auteur1 = liste();
  Auteur2 = liste();
  Auteur3 = liste();
  Auteur4 = liste();
  Auteur5 = liste();
  CodeAuteur1 = liste();
  CodeAuteur2 = liste();
  CodeAuteur3 = liste();
  CodeAuteur4 = liste();
  CodeAuteur5 = liste();
  NbreAuteur1 = compte();
  NbreAuteur2 = compte();
  NbreAuteur3 = compte();
  NbreAuteur4 = compte();
  NbreAuteur5 = compte();
  Editeur = liste();
  Editeur2 = liste();
  NbreEditeurs = compte();
  NbreEditeurs2 = compte();
  Collection = liste();
  NbreCollections = compte();
  Matiere1 = liste();
  Matiere2 = liste();
  Matiere3 = liste();
  Matiere4 = liste();
  Message1 = compte();
  Message2 = compte();
  Message3 = compte();
  Message4 = compte();
  // Index 0 is a null slot so box n sits at index n, matching the 1-based loops in disposer,
  // relier and Form_Load.
  auteurs_ = {nullptr, Auteur1, Auteur2, Auteur3, Auteur4, Auteur5};
  codesAuteurs_ = {nullptr, CodeAuteur1, CodeAuteur2, CodeAuteur3, CodeAuteur4, CodeAuteur5};
  nbresAuteurs_ = {nullptr, NbreAuteur1, NbreAuteur2, NbreAuteur3, NbreAuteur4, NbreAuteur5};
  matieres_ = {nullptr, Matiere1, Matiere2, Matiere3, Matiere4};
  messages_ = {nullptr, Message1, Message2, Message3, Message4};

  // Heading lines are laid out in columns: a picked line is read back by its widths.
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Only the boxes whose lines come in columns get the fixed font; Support does not.
  for (ListeDeroulante* b : {Auteur1, Auteur2, Auteur3, Auteur4, Auteur5, Editeur, Editeur2, Collection, Matiere1,
                             Matiere2, Matiere3, Matiere4})
    b->view()->setFont(fixe);

  Frame2 = new QGroupBox;
  Livre_livre = new QRadioButton;
  Disque = new QRadioButton;
  Video = new QRadioButton;
  CDROM = new QRadioButton;
  Support = liste();
  Frame1 = new QGroupBox;
  Adulte = new QRadioButton;
  Jeune = new QRadioButton;
  No_inventaire = new QLabel;
  DernierEnregistre = new QLabel;

  const auto bouton = [] { return new QPushButton; };
  Avant = bouton();
  Apres = bouton();
  Avant2 = bouton();
  Apres2 = bouton();
  Enregistrer = bouton();
  SuiteDoc = bouton();
  Retour = bouton();
  Command3D1 = bouton();
  Command3D2 = bouton();
  EffacerImage = bouton();
  Command3D3 = bouton();
  Command3D4 = bouton();
  Parametres = bouton();

  // Each picture is drawn at 32 pixels; legendes shows the first pair in French and the second
  // otherwise.
  const auto image = [](shell::Motif m) {
    auto* l = new QLabel;
    l->setPixmap(shell::dessin(m, 32));
    return l;
  };
  Image1 = image(shell::Motif::Livre);
  Image2 = image(shell::Motif::Disque);
  Image3 = image(shell::Motif::Livre);
  Image4 = image(shell::Motif::Disque);

  Label1 = new QLabel;
  Label2 = new QLabel;
  Label3 = new QLabel;
  Label8 = new QLabel;
  Label9 = new QLabel;
  Label10 = new QLabel;
  // The captions of subjects 2 to 4 are fixed numbers; subject 1's caption is set in legendes.
  Label11 = new QLabel(QStringLiteral("2"));
  Label12 = new QLabel(QStringLiteral("3"));
  Label13 = new QLabel(QStringLiteral("4"));
}

void Lexoj11::disposer() {
  // Grid columns: 0 captions, 1 main boxes, 2 a second box (role, series number), 3 counts. `r++`
  // on a row's last widget moves to the next row.
  auto* g = new QGridLayout;
  int r = 0;
  g->addWidget(Label3, r, 0);
  g->addWidget(Titrepropre, r++, 1, 1, 3);
  g->addWidget(Label1, r, 0);
  g->addWidget(Stitre1, r++, 1, 1, 3);
  g->addWidget(Label2, r, 0);
  g->addWidget(Stitre2, r++, 1, 1, 3);
  // Author rows have no caption in column 0.
  for (int n = 1; n <= 5; ++n) {
    g->addWidget(auteur(n), r, 1);
    g->addWidget(codeAuteur(n), r, 2);
    g->addWidget(nbreAuteur(n), r++, 3);
  }
  g->addWidget(Label8, r, 0);
  g->addWidget(Editeur, r, 1);
  g->addWidget(NbreEditeurs, r++, 3);
  g->addWidget(Editeur2, r, 1);
  g->addWidget(NbreEditeurs2, r++, 3);
  g->addWidget(Label9, r, 0);
  g->addWidget(Collection, r, 1);
  g->addWidget(NumCollection, r, 2);
  g->addWidget(NbreCollections, r++, 3);
  // Slot 0 is unused so that n picks the caption of subject n.
  const std::array<QLabel*, 5> legendesMatieres{nullptr, Label10, Label11, Label12, Label13};
  for (int n = 1; n <= 4; ++n) {
    g->addWidget(legendesMatieres[n], r, 0);
    g->addWidget(matiere(n), r, 1, 1, 2);
    g->addWidget(message(n), r++, 3);
  }
  // Only column 1 stretches, so the heading boxes take the extra width.
  g->setColumnStretch(1, 1);

  // A layout given a frame is installed on it, so the medium options sit inside Frame2 and the
  // sections inside Frame1.
  auto* supports = new QHBoxLayout(Frame2);
  for (QWidget* w : {static_cast<QWidget*>(Livre_livre), static_cast<QWidget*>(Disque),
                     static_cast<QWidget*>(Video), static_cast<QWidget*>(CDROM), static_cast<QWidget*>(Support)})
    supports->addWidget(w);
  auto* sections = new QHBoxLayout(Frame1);
  sections->addWidget(Adulte);
  sections->addWidget(Jeune);
  auto* options = new QHBoxLayout;
  options->addWidget(Frame2, 1);
  options->addWidget(Frame1);

  auto* navigation = new QHBoxLayout;
  navigation->addWidget(No_inventaire);
  navigation->addWidget(DernierEnregistre);
  navigation->addStretch(1);
  for (QPushButton* b : {Avant2, Avant, Apres, Apres2}) navigation->addWidget(b);

  auto* commandes = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2), static_cast<QWidget*>(Image3),
                     static_cast<QWidget*>(Image4)})
    commandes->addWidget(w);
  for (QPushButton* b : {Command3D1, Command3D2, EffacerImage, Command3D3, Command3D4, Parametres})
    commandes->addWidget(b);
  commandes->addStretch(1);
  for (QPushButton* b : {Enregistrer, SuiteDoc, Retour}) commandes->addWidget(b);

  // Installing the vertical layout on the page reparents every nested widget to it.
  auto* v = new QVBoxLayout(this);
  v->addLayout(g);
  v->addLayout(options);
  v->addLayout(navigation);
  v->addLayout(commandes);
}

void Lexoj11::relier() {
  connect(Enregistrer, &QPushButton::clicked, this, &Lexoj11::Enregistrer_Click);
  connect(Avant, &QPushButton::clicked, this, &Lexoj11::Avant_Click);
  connect(Apres, &QPushButton::clicked, this, &Lexoj11::Apres_Click);
  connect(Avant2, &QPushButton::clicked, this, &Lexoj11::Avant2_Click);
  connect(Apres2, &QPushButton::clicked, this, &Lexoj11::Apres2_Click);
  connect(Retour, &QPushButton::clicked, this, &Lexoj11::Retour_Click);
  connect(SuiteDoc, &QPushButton::clicked, this, &Lexoj11::SuiteDoc_Click);
  connect(Command3D1, &QPushButton::clicked, this, &Lexoj11::Command3D1_Click);
  connect(Command3D2, &QPushButton::clicked, this, &Lexoj11::Command3D2_Click);
  connect(EffacerImage, &QPushButton::clicked, this, &Lexoj11::EffacerImage_Click);
  connect(Command3D3, &QPushButton::clicked, this, &Lexoj11::Command3D3_Click);
  connect(Command3D4, &QPushButton::clicked, this, &Lexoj11::Command3D4_Click);
  connect(Parametres, &QPushButton::clicked, this, &Lexoj11::Parametres_Click);

  connect(Livre_livre, &QRadioButton::clicked, this, &Lexoj11::Livre_livre_Click);
  connect(Disque, &QRadioButton::clicked, this, &Lexoj11::Disque_Click);
  connect(Video, &QRadioButton::clicked, this, &Lexoj11::Video_Click);
  connect(CDROM, &QRadioButton::clicked, this, &Lexoj11::CDROM_Click);
  connect(Support, &QComboBox::editTextChanged, this, &Lexoj11::Support_Change);
  connect(Support, &ListeDeroulante::lostFocus, this, &Lexoj11::Support_LostFocus);
  connect(Support, &ListeDeroulante::dropDown, this, &Lexoj11::Support_DropDown);

  connect(Titrepropre, &QLineEdit::textChanged, this, &Lexoj11::Titrepropre_Change);
  connect(Stitre1, &QLineEdit::textChanged, this, &Lexoj11::Stitre1_Change);
  connect(Stitre2, &QLineEdit::textChanged, this, &Lexoj11::Stitre2_Change);
  connect(NumCollection, &QLineEdit::textChanged, this, &Lexoj11::NumCollection_Change);
  connect(Editeur, &QComboBox::editTextChanged, this, &Lexoj11::Editeur_Change);
  connect(Editeur, &ListeDeroulante::dropDown, this, &Lexoj11::Editeur_DropDown);
  connect(Editeur2, &QComboBox::editTextChanged, this, &Lexoj11::Editeur2_Change);
  connect(Editeur2, &ListeDeroulante::dropDown, this, &Lexoj11::Editeur2_DropDown);
  connect(Collection, &QComboBox::editTextChanged, this, &Lexoj11::Collection_Change);
  connect(Collection, &ListeDeroulante::dropDown, this, &Lexoj11::Collection_DropDown);

  // Each lambda captures n by value, so box n always reports its own number.
  for (int n = 1; n <= 5; ++n) {
    connect(auteur(n), &QComboBox::editTextChanged, this, [this, n] { TraiterAuteurChange(n); });
    connect(auteur(n), &ListeDeroulante::dropDown, this, [this, n] { TraiterAuteurListe(n); });
    connect(codeAuteur(n), &ListeDeroulante::dropDown, this, [this, n] { CodeAuteur_DropDown(n); });
  }
  // Auteur1 has its own focus handlers; its loss of focus is not given a join below, only its role
  // box is.
  connect(Auteur1, &ListeDeroulante::gotFocus, this, &Lexoj11::Auteur1_GotFocus);
  connect(Auteur1, &ListeDeroulante::lostFocus, this, &Lexoj11::Auteur1_LostFocus);
  for (int n = 1; n <= 4; ++n) {
    connect(matiere(n), &QComboBox::editTextChanged, this, [this, n] { TraiterMatiereChange(n); });
    connect(matiere(n), &ListeDeroulante::dropDown, this, [this, n] { TraiterMatiereListe(n); });
  }
  // A typed heading joins the heading of its key when its box is left (an author when its
  // name or its role box is left: both make the heading).
  const auto aLaSortie = [this](ListeDeroulante* box, std::function<bool()> joindre) {
    connect(box, &ListeDeroulante::lostFocus, this, [joindre] { core::runTrapped(joindre); });
  };
  for (int n = 1; n <= 5; ++n) {
    // The first author's name box is skipped here because it has its own lostFocus handler.
    if (n > 1) aLaSortie(auteur(n), [this, n] { return JoindreAuteur(n); });
    aLaSortie(codeAuteur(n), [this, n] { return JoindreAuteur(n); });
  }
  for (int n = 1; n <= 4; ++n) aLaSortie(matiere(n), [this, n] { return JoindreMatiere(n); });
  aLaSortie(Editeur, [this] { return JoindreEditeur(); });
  aLaSortie(Editeur2, [this] { return JoindreEditeur2(); });
  aLaSortie(Collection, [this] { return JoindreCollection(); });
}

// ---- Load

void Lexoj11::legendes() {
  // The language is read once so all captions come from the same choice.
  const bool fr = core::Francais();
  const auto t = [fr](const char* f, const char* e) { return fr ? QString::fromUtf8(f) : QString::fromUtf8(e); };
  Adulte->setText(t("Adulte", "Adult"));
  Jeune->setText(t("Jeune", "Children"));
  Livre_livre->setText(t("Livre", "Book"));
  Disque->setText(t("Disque", "Disc"));
  Video->setText(QStringLiteral("Video"));
  CDROM->setText(QStringLiteral("CD-ROM"));
  Command3D1->setText(t("Texte libre", "Free Text"));
  Command3D2->setText(QStringLiteral("Image"));
  EffacerImage->setText(t("Effacer image", "Clear image"));
  Command3D3->setText(t("Autres Titres", "Others Titles"));
  Command3D4->setText(t("Renvois", "Cross ref."));
  Enregistrer->setText(QStringLiteral("OK"));
  Parametres->setText(QStringLiteral("Param."));
  Retour->setText(t("Retour", "Back"));
  SuiteDoc->setText(t("Suite Doc", "Doc (2)"));
  Label1->setText(t("Sous titre1", "Subtitle1"));
  Label2->setText(t("Sous titre 2", "Subtitle 2"));
  Label3->setText(t("Titre Principal", "Principal Title"));
  Label8->setText(t("Editeurs", "Publishers"));
  Label9->setText(QStringLiteral("Collection"));
  Label10->setText(t("Matière - sujet 1", "Subject 1"));
  Image1->setVisible(fr);
  Image2->setVisible(fr);
  Image3->setVisible(!fr);
  Image4->setVisible(!fr);

  // Captions of the second pages that belong to this page's load.
  Lexoj11A* livre = Screens::get<Lexoj11A>();
  Lexoj11B* disque = Screens::get<Lexoj11B>();
  // The duration caption goes to Label13 on the book page but Label16 on the disc page, whose
  // book-page counterpart holds the inventory caption.
  livre->Label13->setText(t("Durée Prêt", "Duration of loan"));
  disque->Label16->setText(t("Durée Prêt", "Duration of loan"));
  livre->Label16->setText(t("No inventaire", "Inventory no"));
}

void Lexoj11::Form_Load() {
  platform::ui::WaitCursor sablier;

  // What the previous document left behind is forgotten.
  EtatTexteLibre = QStringLiteral("0");
  EtatEditeur = 0;
  core::NouveauNumero = 0;
  core::NoSeqTitre = 0;
  NbAutresTitres = 0;

  const bool creation = modeCreation();
  // The stepping buttons work only in modification; a new document has no neighbours.
  for (QPushButton* b : {Avant, Apres, Avant2, Apres2}) b->setEnabled(!creation);
  // The waiting notice exists only while an existing document is prepared and goes away when
  // `patience` leaves scope at the end of the load.
  std::optional<shell::Patience> patience;
  if (!creation)
    patience.emplace(FrEn(QStringLiteral("       Préparation du document à modifier"),
                          QStringLiteral("       Preparing document to edit")));

  legendes();

  if (creation) {
    setWindowTitle(FrEn(QStringLiteral("Création de document"), QStringLiteral("Create document")));
  } else {
    // `LireFicheLivre` reads the current record; `LivreTrouve` is tested after it.
    core::LireFicheLivre();
    setWindowTitle(FrEn(QStringLiteral("Modification de document"), QStringLiteral("Edit document")));
  }

  // A document that no longer exists is not shown: the pages stay empty.
  if (creation || core::LivreTrouve > 0) AfficherDocumentEcran();

  // A new document starts as an adult book with no medium text and no picture.
  if (creation) {
    Support->viderListe();
    Support->setEditText(QString());
    Livre_livre->setChecked(true);
    Adulte->setChecked(true);
    NomFichierImage.clear();
  }

  const QStringList etats = core::Francais()
                                ? QStringList{QStringLiteral("Dispo"), QStringLiteral("Sorti"),
                                              QStringLiteral("Interdit de sortie")}
                                : QStringList{QStringLiteral("Available"), QStringLiteral("Out"),
                                              QStringLiteral("No take out")};
  // Both second pages get the same three loan states, in the current language.
  for (ListeDeroulante* etat : {Screens::get<Lexoj11A>()->Etat, Screens::get<Lexoj11B>()->Etat}) {
    etat->viderListe();
    etat->ajouterLignes(etats);
  }

  if (modeModification()) {
    // In modification each author's role list is emptied and filled again for the record just
    // read.
    for (int n = 1; n <= 5; ++n) {
      codeAuteur(n)->viderListe();
      TraiterFonctionAuteur(n);
    }
  }

  for (int l = 1; l <= kNbLignesAuteurs; ++l) {
    RenvoiAuteurDemande[l] = QStringLiteral("0");
    for (QString& e : RenvoisAuteurs[l]) e.clear();
  }
  for (int l = 1; l <= kNbLignesMatieres; ++l) {
    RenvoiMatiereDemande[l] = QStringLiteral("0");
    for (QString& e : RenvoisMatieres[l]) e.clear();
  }

  // What the pages show now is what the save compares the user's changes with.
  if (modeModification() && core::LivreTrouve > 0) ValeursConservees.forme = FormeSaisie();
}

// ---- Buttons

namespace {

// True when the empty page a save left is still as it was: nothing typed, no other title,
// no free text. A page that cannot be read is left to the checks, which report it.
bool intacte(const std::optional<LigneDocument>& vide) {
  // No emptied form, a mode other than creation, another title, or a free text in state "2" all
  // mean the page cannot count as untouched.
  if (!vide || !modeCreation() || NbAutresTitres > 0 || EtatTexteLibre == QLatin1String("2")) return false;
  try {
    // `FormeSaisie` may throw on a page it cannot read; false then lets the save's checks run and
    // report it.
    const LigneDocument maintenant = FormeSaisie();
    for (const QString& c : maintenant.colonnes())
      if (!platform::db::MemeValeur(maintenant.valeur(c), vide->valeur(c))) return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

void Lexoj11::Enregistrer_Click() {
  // A second click while the first is saved, or on the page a save has just emptied, saves
  // nothing and says nothing.
  if (enregistrement_) return;
  if (intacte(videApresEnregistrement_)) {
    // `Rejet` is set to 0 though no save ran.
    Rejet = 0;
    return;
  }
  enregistrement_ = true;
  // The save may close this page; the mark is cleared only on a page still there.
  struct FinEnregistrement {
    QPointer<Lexoj11> page;
    ~FinEnregistrement() {
      if (page) page->enregistrement_ = false;
    }
  } fin{this};
  platform::ui::WaitCursor sablier;
  // The result of the checks is not used here; `sauverEtAvancer` uses it to decide whether to
  // move.
  ControlerSaisieDocument();
}

bool Lexoj11::voisinExiste(int sens) {
  // `sens` is -1 or +1 from the current document number.
  const long long voisin = core::NoLivreCourant + sens;
  if (DocumentExiste(voisin)) return true;
  signalerAbsence(voisin);
  return false;
}

void Lexoj11::signalerAbsence(long long numero) {
  platform::ui::dialogs().message(FrEn(QStringLiteral("Aucun document ne porte le numéro"),
                                       QStringLiteral("No document has the number")) +
                                      core::Str(numero) + QStringLiteral(" !!"),
                                  platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
}

// Opens the editor again on the neighbouring document, after the screens of this one closed.
void Lexoj11::avancer(int sens) {
  // The next page always loads in modification, even when this one was a creation.
  shell::ModeDocument = QStringLiteral("M");
  core::NoLivreCourant += sens;
  // All editor screens close, this page included; the page shown next is loaded afresh and reads
  // the new `NoLivreCourant`.
  FermerEcransEditeur();
  Screens::show<Lexoj11>();
}

void Lexoj11::sauverEtAvancer(int sens) {
  platform::ui::WaitCursor sablier;
  // A nonzero result from the checks stops here: nothing moves.
  if (ControlerSaisieDocument() != 0) return;
  // The document is saved whatever follows. With no neighbour to step to, the editor opens
  // again on the saved document and says so.
  const long long enregistre = core::NoLivreCourant;
  const long long voisin = enregistre + sens;
  const bool existe = DocumentExiste(voisin);
  avancer(existe ? sens : 0);
  // The mark goes on the newly loaded page, since the one that saved was unloaded.
  if (Screens::isLoaded<Lexoj11>()) Screens::get<Lexoj11>()->marquerEnregistre(enregistre);
  // The save has shown the notice of origin; the editor replaces it.
  if (CacherNoticeOrigine) CacherNoticeOrigine(ContexteChoix);
  else Screens::hide<shell::Lexora40>();  // shown by the save in place of a notice
  // The missing neighbour is reported after the reopened page is shown.
  if (!existe) signalerAbsence(voisin);
}

void Lexoj11::Avant_Click() { sauverEtAvancer(-1); }
void Lexoj11::Apres_Click() { sauverEtAvancer(+1); }

// Unlike Avant and Apres, this one steps without saving; what was typed is dropped when the
// screens close.
void Lexoj11::Avant2_Click() {
  if (voisinExiste(-1)) avancer(-1);
}

void Lexoj11::Apres2_Click() {
  if (voisinExiste(+1)) avancer(+1);
}

namespace {

// A box of a shown page that appears or disappears lays the whole page out at once. The
// restart shows and hides some on the way, so the layout is held back and runs once, later,
// as for any change of text, however the restart ends.
class MiseEnPageDifferee {
 public:
  // The layout is disabled for the guard's lifetime and re-enabled with one update when it leaves
  // scope, on an exception too.
  explicit MiseEnPageDifferee(QWidget* page) : layout_(page->layout()) {
    if (layout_) layout_->setEnabled(false);
  }
  ~MiseEnPageDifferee() {
    if (!layout_) return;
    layout_->setEnabled(true);
    layout_->update();
  }
  MiseEnPageDifferee(const MiseEnPageDifferee&) = delete;
  MiseEnPageDifferee& operator=(const MiseEnPageDifferee&) = delete;

 private:
  QLayout* layout_;
};

// The screens that hold what was typed for one document besides the three pages.
void fermerEcransDocument() {
  // These side screens are unloaded outright; the three pages are handled by the caller.
  Screens::unload<authorities::Lexoj11X>();
  Screens::unload<authorities::Lexoj11W>();
  Screens::unload<Lexoj11C>();
  Screens::unload<frmEditor>();
}

}  // namespace

void FermerEcransEditeur() {
  Screens::unload<Lexoj11>();
  Screens::unload<Lexoj11A>();
  Screens::unload<Lexoj11B>();
  fermerEcransDocument();
}

void RecommencerEditeur() {
  // Side screens are closed for good; the three pages are kept, hidden, reset and loaded again.
  fermerEcransDocument();
  // The pages are put back as their constructors left them and loaded again, in the order
  // of a first load: the second pages, then the main page, whose load fills them.
  if (Screens::isLoaded<Lexoj11A>()) {
    Lexoj11A* a = Screens::get<Lexoj11A>();
    a->hide();
    a->reinitialiser();
    a->Form_Load();
  }
  if (Screens::isLoaded<Lexoj11B>()) {
    Lexoj11B* b = Screens::get<Lexoj11B>();
    b->hide();
    b->reinitialiser();
    b->Form_Load();
  }
  if (Screens::isLoaded<Lexoj11>()) {
    Lexoj11* p = Screens::get<Lexoj11>();
    const MiseEnPageDifferee miseEnPage(p);
    p->reinitialiser();
    p->Form_Load();
  }
  // `show` may return null, hence the check before the focus is set.
  Lexoj11* p = Screens::show<Lexoj11>();
  // A window shown anew takes the focus to its first box when activated; this one may be
  // active already.
  if (p && p->isActiveWindow() && !p->focusWidget()) p->Titrepropre->setFocus(Qt::TabFocusReason);
}

void Lexoj11::Retour_Click() {
  // The mode is read before the screens close, because closing unloads this page.
  const bool modification = modeModification();
  FermerEcransEditeur();
  if (!modification) {
    // In creation, a temporary free-text file is deleted on leaving, and its state is reset.
    if (EtatTexteLibre == QLatin1String("2")) {
      QFile::remove(NomFichierTexteTemporaire());
      EtatTexteLibre = QStringLiteral("0");
    }
    Screens::show<shell::Lexora40>();
    return;
  }
  // When a callback is set, leaving a modification shows the notice the document was opened from.
  if (MontrerNoticeOrigine) MontrerNoticeOrigine(ContexteChoix);
  else Screens::show<shell::Lexora40>();  // never leave the user without a window
}

void Lexoj11::closeEvent(QCloseEvent* e) {
  // Closing the page through its frame is leaving the editor.
  e->ignore();
  Retour_Click();
}

void Lexoj11::SuiteDoc_Click() {
  // A medium typed in Support also leads to the book page: `Support_Change` unchecks every option
  // when that text is not blank. Any other checked option leads to the disc page.
  const bool livre = Livre_livre->isChecked() || !Trim(Support->currentText()).isEmpty();
  Screens::hide<Lexoj11>();
  if (livre) Screens::show<Lexoj11A>();
  else Screens::show<Lexoj11B>();
}

void Lexoj11::Command3D1_Click() { OuvrirEditeurTexteLibre(); }
void Lexoj11::Command3D3_Click() { Screens::showModal<Lexoj11C>(); }

// The request screen lists the author and subject boxes of this page, line n for box n.
void Lexoj11::Command3D4_Click() {
  // The lambdas look the page up on each call instead of capturing it, so they read the page
  // loaded when the request screen asks.
  authorities::TexteAuteurEditeur = [](int n) { return Screens::get<Lexoj11>()->auteur(n)->currentText(); };
  authorities::TexteMatiereEditeur = [](int n) { return Screens::get<Lexoj11>()->matiere(n)->currentText(); };
  Screens::showModal<authorities::Lexoj11W>();
}
void Lexoj11::Parametres_Click() { Screens::showModal<authorities::Lexoj11Z>(); }

// The chooser's filters: first the pictures the viewer can read (never the database and its
// journals beside them), then every file.
namespace {
// Each format is lowercased into a `*.ext` pattern; duplicates are removed in case two formats
// give the same pattern.
QString FiltreImages() {
  QStringList motifs;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    motifs << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
  motifs.removeDuplicates();
  return FrEn(QStringLiteral("Images"), QStringLiteral("Pictures")) + QStringLiteral(" (") +
         motifs.join(QLatin1Char(' ')) + QStringLiteral(");;") +
         FrEn(QStringLiteral("Tous les fichiers (*)"), QStringLiteral("All Files (*)"));
}
}  // namespace

// The picture file: only its name is kept with the document; the file is neither copied nor
// opened.
void Lexoj11::Command3D2_Click() {
  // The chooser starts at the last chosen file, or the start directory when there is none.
  const QString depart = core::isBlank(RepertoireFichiers) ? shell::RepertoireDemarrage : RepertoireFichiers;
  const QFileInfo info(depart);
  // A file path is reduced to its folder, for example "/photos/a.png" gives "/photos"; an empty
  // start is kept as is.
  const QString dossier = info.isDir() || depart.isEmpty() ? depart : info.absolutePath();
  // The picture already named is proposed where it lies.
  const QString chemin = core::isBlank(NomFichierImage) ? dossier : CheminImageDocument(NomFichierImage);

  const std::optional<QString> choisi = platform::ui::dialogs().openFileName(QString(), chemin, FiltreImages());
  // Closing the dialog without a choice leaves the document's picture as it was.
  if (choisi && !core::isBlank(*choisi)) {
    NomFichierImage = NomImageDocument(*choisi);
    RepertoireFichiers = *choisi;
  }
  // The process's current directory is put back to the start directory after the chooser.
  if (!shell::RepertoireDemarrage.isEmpty()) QDir::setCurrent(shell::RepertoireDemarrage);
}

// The document names no picture any more; the save writes that.
void Lexoj11::EffacerImage_Click() { NomFichierImage.clear(); }

// ---- Medium

void Lexoj11::optionChoisie(QRadioButton* option) {
  // Picking an option clears the typed medium; `Support_Change` does the reverse.
  if (option->isChecked()) Support->setEditText(QString());
}

void Lexoj11::Livre_livre_Click() { optionChoisie(Livre_livre); }
void Lexoj11::Disque_Click() { optionChoisie(Disque); }
void Lexoj11::Video_Click() { optionChoisie(Video); }
void Lexoj11::CDROM_Click() { optionChoisie(CDROM); }

// Blank text leaves the options as they are; any other text unchecks all four.
void Lexoj11::Support_Change() {
  if (Trim(Support->currentText()).isEmpty()) return;
  for (QRadioButton* o : {Livre_livre, Disque, Video, CDROM}) Decocher(o);
}

void Lexoj11::Support_LostFocus() { Support_Change(); }

void Lexoj11::Support_DropDown() {
  Support->viderListe();
  int count = 0;
  core::RechercherSupports(QStringLiteral("*"), count);
  QStringList libelles;
  // Each label is 30 characters of the line, leaving out its first character.
  for (int i = 1; i <= count; ++i) libelles << core::ListeAffichage[i].mid(1, 30);
  Support->ajouterLignes(libelles);
}

// ---- Length limits

void Lexoj11::Titrepropre_Change() {
  // The title box takes three times a sub-title's width, the size the row keeps.
  LimiterLongueur(Titrepropre, kLargeurTitre, QStringLiteral("Longueur maximum du titre atteinte"),
                  QStringLiteral("Max length of title reach"));
}

void Lexoj11::Stitre1_Change() {
  LimiterLongueur(Stitre1, kLargeurSousTitre, QStringLiteral("Longueur maximum du titre atteinte"),
                  QStringLiteral("Max length of title reach"));
}

void Lexoj11::Stitre2_Change() {
  LimiterLongueur(Stitre2, kLargeurSousTitre, QStringLiteral("Longueur maximum du titre atteinte"),
                  QStringLiteral("Max length of title reach"));
}

void Lexoj11::NumCollection_Change() {
  // The series number is limited to 10 characters.
  LimiterLongueur(NumCollection, 10, QStringLiteral("Longueur maximum du numéro de collection"),
                  QStringLiteral("Max length of collection number"));
}

// ---- Publishers and series

void Lexoj11::chargerListe(ListeDeroulante* box, QLabel* compte, Liste liste, const QString& cle) {
  platform::ui::WaitCursor sablier;
  box->viderListe();
  // The trimmed key's length goes to the search with the key itself.
  const int n = int(Trim(cle).size());
  int count = 0;
  if (liste == Liste::Editeurs) core::RechercherEditeurs(cle, n, count);
  else core::RechercherCollections(cle, n, count);
  if (count > 0) {
    const int lignes =
        liste == Liste::Editeurs ? core::RemplirListeEditeurs(count) : core::RemplirListeCollections(count);
    QStringList items;
    for (int i = 1; i <= lignes; ++i) items << core::ListeAffichage[i];
    box->ajouterLignes(items);
  }
  // With an empty result the count label keeps its previous text.
  if (box->count() > 0) compte->setText(core::Str(box->count()));
}

void Lexoj11::completerChange(ListeDeroulante* box, QLabel* compte, Liste liste, int limite, const QString& fr,
                              const QString& en) {
  // Text cut back for being too long does not start a search.
  if (!LimiterLongueur(box, limite, fr, en)) return;
  const QString texte = box->currentText();
  // The search runs only when the key reaches exactly `Nbrechcar` non-blank characters, so it runs
  // once as the text grows. If that length were 3, "Gal" would search and "Gall" would not.
  if (texte.size() < core::Nbrechcar) return;
  const QString cle = core::CalculerComp(texte, 20, 0);
  if (Trim(cle).size() != core::Nbrechcar) return;
  chargerListe(box, compte, liste, cle);
}

void Lexoj11::completerListe(ListeDeroulante* box, QLabel* compte, Liste liste) {
  const QString texte = box->currentText();
  // Dropping the list needs at least 3 characters of text and searches with the whole key,
  // whatever its length.
  if (texte.size() < 3) return;
  chargerListe(box, compte, liste, core::CalculerComp(texte, 20, 0));
}

void Lexoj11::Editeur_Change() {
  completerChange(Editeur, NbreEditeurs, Liste::Editeurs, 40, kMessageEditeurFr, kMessageEditeurEn);
}

void Lexoj11::Editeur2_Change() {
  completerChange(Editeur2, NbreEditeurs2, Liste::Editeurs, 40, kMessageEditeurFr, kMessageEditeurEn);
}

void Lexoj11::Collection_Change() {
  completerChange(Collection, NbreCollections, Liste::Collections, 59,
                  QStringLiteral("Longueur maximum de la collection atteinte"),
                  QStringLiteral("Max length of the collection reach"));
}

void Lexoj11::Editeur_DropDown() { completerListe(Editeur, NbreEditeurs, Liste::Editeurs); }
void Lexoj11::Editeur2_DropDown() { completerListe(Editeur2, NbreEditeurs2, Liste::Editeurs); }
void Lexoj11::Collection_DropDown() { completerListe(Collection, NbreCollections, Liste::Collections); }

}  // namespace cataloguing
