/*
 * Builds the simple-search window and handles its controls apart from OK and the value completion.
 * The constructor creates the twelve criterion options in a button group, the media, audience and
 * layout frames and the buttons, then wires each control to its handler. Form_Load restores the
 * filters and the layout from the shared search state, resets the six completion states and sets
 * every text in the current language. Clicking a criterion empties the value box, while the
 * storage-place and class-code options fill it with every place or class label, sorted by
 * chargerValeurs. Back, the window frame and Multicriteres unload the window and show another
 * screen.
 */
#include "search/rechdoc.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/listehomonymes.h"
#include "search/lookups.h"
#include "search/rechdoc2.h"
#include "search/recherchedocumentaire.h"
#include "search/state.h"
#include "shell/lexora40.h"

namespace search {

using cataloguing::Decocher;
using core::FrEn;
using core::Trim;
using platform::ui::Screens;

// Used by the searches for every information message, so each one beeps before its box appears.
void MessageRecherche(const QString& fr, const QString& en) {
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(FrEn(fr, en), platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

Rechdoc::Rechdoc() {
  Frame1 = new QGroupBox(this);
  // Options get no text here, since Form_Load writes every caption in the current language.
  auto option = [](QWidget* parent) { return new QRadioButton(parent); };
  Mot_titre = option(Frame1);
  Titre = option(Frame1);
  AuteurSel = option(Frame1);
  Editeur = option(Frame1);
  Collection = option(Frame1);
  Matiere = option(Frame1);
  CodeGenre = option(Frame1);
  Dewey1 = option(Frame1);
  Dewey2 = option(Frame1);
  Numero = option(Frame1);
  No_Lexo = option(Frame1);
  // This option keeps its French caption because Form_Load only replaces it in English.
  Ch_localisation = new QRadioButton(QStringLiteral("Localisation"), Frame1);
  criteres_ = new QButtonGroup(this);
  // Ids run from 1 to 12 in the order of this list, so reordering the list renumbers the criteria.
  int id = 1;
  for (QRadioButton* o : {Mot_titre, Titre, AuteurSel, Editeur, Collection, Matiere, CodeGenre, Dewey1, Dewey2,
                          Numero, No_Lexo, Ch_localisation})
    criteres_->addButton(o, id++);

  ValRecherche = new platform::ui::ListeDeroulante(this);
  // Completion lines are columns of fixed widths.
  ValRecherche->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The box keeps room for 50 characters of a completion line, even while it is empty.
  ValRecherche->setMinimumContentsLength(50);
  NbreValRech = new QLabel(this);
  NbreValRech->setMinimumWidth(40);

  Cadre1 = new QGroupBox(this);
  Etiquette1 = new QLabel(Cadre1);
  Livre_livre = option(Cadre1);
  disque = option(Cadre1);
  Video = option(Cadre1);
  CDRom = option(Cadre1);
  Toutsupport = option(Cadre1);
  Support = new platform::ui::ListeDeroulante(Cadre1);
  Cadre2 = new QGroupBox(this);
  Etiquette2 = new QLabel(Cadre2);
  Adulte = option(Cadre2);
  Jeune = option(Cadre2);
  totalitefonds = option(Cadre2);
  Cadre3 = new QGroupBox(this);
  Etiquette3 = new QLabel(Cadre3);
  ISBD = option(Cadre3);
  Utilisateur = option(Cadre3);

  Valider = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);
  Multicriteres = new QPushButton(this);
  Command3D1 = new QPushButton(this);
  Parametres = new QPushButton(this);

  auto* g1 = new QGridLayout(Frame1);
  int i = 0;
  for (QRadioButton* o : {Mot_titre, Titre, AuteurSel, Editeur, Collection, Matiere, CodeGenre, Dewey1, Dewey2,
                          Numero, No_Lexo, Ch_localisation}) {
    // Twelve options fill two columns of six. Index i goes to row i%6 and column i/6, so Dewey1
    // (i=7) lands in row 1 of column 1.
    g1->addWidget(o, i % 6, i / 6);
    ++i;
  }
  auto* c1 = new QVBoxLayout(Cadre1);
  c1->addWidget(Etiquette1);
  for (QWidget* w : std::initializer_list<QWidget*>{Livre_livre, disque, Video, CDRom, Toutsupport, Support})
    c1->addWidget(w);
  auto* c2 = new QVBoxLayout(Cadre2);
  for (QWidget* w : std::initializer_list<QWidget*>{Etiquette2, Adulte, Jeune, totalitefonds}) c2->addWidget(w);
  c2->addStretch();
  auto* c3 = new QVBoxLayout(Cadre3);
  for (QWidget* w : std::initializer_list<QWidget*>{Etiquette3, ISBD, Utilisateur}) c3->addWidget(w);
  c3->addStretch();

  auto* v = new QVBoxLayout(this);
  v->addWidget(Frame1);
  auto* valeur = new QHBoxLayout;
  // The stretch factor 1 gives the value box all spare width, leaving the count label at its
  // minimum width.
  valeur->addWidget(ValRecherche, 1);
  valeur->addWidget(NbreValRech);
  v->addLayout(valeur);
  auto* cadres = new QHBoxLayout;
  cadres->addWidget(Cadre1);
  cadres->addWidget(Cadre2);
  cadres->addWidget(Cadre3);
  v->addLayout(cadres);
  auto* boutons = new QHBoxLayout;
  for (QPushButton* b : {Valider, Multicriteres, Command3D1, Parametres}) boutons->addWidget(b);
  boutons->addStretch();
  boutons->addWidget(Retour);
  v->addLayout(boutons);

  // CodeGenre and Ch_localisation are left out of this list. The class code loads its list on
  // focus through the event filter, and the storage place has its own click handler.
  for (QRadioButton* o : {Mot_titre, Titre, AuteurSel, Editeur, Collection, Matiere, Dewey1, Dewey2, Numero, No_Lexo})
    platform::ui::relier(o, &QRadioButton::clicked, this, [this] { Critere_Click(); });
  platform::ui::relier(Ch_localisation, &QRadioButton::clicked, this, [this] { Ch_localisation_Click(); });
  CodeGenre->installEventFilter(this);
  platform::ui::relier(ValRecherche, &QComboBox::editTextChanged, this, [this] { ValRecherche_Change(); });
  platform::ui::relier(ValRecherche, &platform::ui::ListeDeroulante::dropDown, this, [this] { ValRecherche_DropDown(); });
  platform::ui::relier(ValRecherche, &platform::ui::ListeDeroulante::lostFocus, this, [this] { ValRecherche_LostFocus(); });
  platform::ui::relier(Support, &platform::ui::ListeDeroulante::dropDown, this, [this] { Support_DropDown(); });
  platform::ui::relier(Support, &platform::ui::ListeDeroulante::lostFocus, this, [this] { Support_LostFocus(); });
  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
  platform::ui::relier(Parametres, &QPushButton::clicked, this, [this] { Parametres_Click(); });
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  platform::ui::relier(Multicriteres, &QPushButton::clicked, this, [this] { Multicriteres_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

// The base result is returned, so the focus event still reaches the option. An exception goes to
// ErreurGestionnaire and the filter returns false.
bool Rechdoc::eventFilter(QObject* o, QEvent* e) try {
  if (o == CodeGenre && e->type() == QEvent::FocusIn) CodeGenre_GotFocus();
  return QWidget::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

void Rechdoc::Form_Load() {
  platform::ui::WaitCursor sablier;
  ExportDepuisGestion = QStringLiteral("0");
  // All five media options pass through Decocher before the one FiltreSupport names is checked.
  for (QRadioButton* o : {Toutsupport, Livre_livre, disque, Video, CDRom}) Decocher(o);
  // Values 0 to 4 map to the standard media options; any other value means a user medium shown in
  // the Support box.
  switch (FiltreSupport) {
    case 0: Toutsupport->setChecked(true); break;
    case 1: Livre_livre->setChecked(true); break;
    case 2: disque->setChecked(true); break;
    case 3: Video->setChecked(true); break;
    case 4: CDRom->setChecked(true); break;
    default: {
      // A user medium: the box shows it again, so the next OK filters on the same code.
      Support->viderListe();
      QString support;
      // When several table entries begin with CodeSupportFiltre, a later one overwrites an earlier
      // one. With entries 2 and 5 both matching, entry 5 is shown. An empty CodeSupportFiltre
      // matches none, which leaves the box blank.
      const int n = core::ChargerSupports();
      for (int i = 1; i <= n; ++i)
        if (!CodeSupportFiltre.isEmpty() && core::TableSupports[std::size_t(i)].left(1) == CodeSupportFiltre)
          support = core::TableSupports[std::size_t(i)];
      Support->setEditText(support);
      break;
    }
  }
  // A FiltreFonds outside 0 to 2 checks no audience option, and a PresentationNormale outside 0
  // and 1 checks no layout option.
  if (FiltreFonds == 1) Adulte->setChecked(true);
  else if (FiltreFonds == 2) Jeune->setChecked(true);
  else if (FiltreFonds == 0) totalitefonds->setChecked(true);
  if (PresentationNormale == 1) Utilisateur->setChecked(true);
  else if (PresentationNormale == 0) ISBD->setChecked(true);
  // With every completion state at 0, the first typing under any criterion may load its list
  // again.
  EtatListeAuteurs = EtatListeNom = EtatListeCollection = EtatListeMatieres = 0;
  EtatListeValeur1 = EtatListeValeur2 = 0;

  const bool fr = core::Francais();
  auto t = [fr](const char* f, const char* e) { return fr ? QString::fromUtf8(f) : QString::fromUtf8(e); };
  setWindowTitle(t("Recherche documentaire", "Document search"));
  Frame1->setTitle(t("Recherche par", "Search by"));
  Mot_titre->setText(t("Mot du Titre", "Word in title"));
  Titre->setText(t("Titre", "Title"));
  AuteurSel->setText(t("Auteur", "Author"));
  Editeur->setText(t("Editeur", "Publisher"));
  Collection->setText(QStringLiteral("Collection"));
  Matiere->setText(t("Matière", "Subject"));
  CodeGenre->setText(t("Classement", "Classification"));
  Dewey1->setText(t("Dewey Livre", "Book dewey"));
  Dewey2->setText(t("Dewey audiovisuel", "Audiovisual dewey"));
  Numero->setText(t("Numéro identification", "Identification number"));
  No_Lexo->setText(t("Numéro interne", "Inside No"));
  if (!fr) Ch_localisation->setText(QStringLiteral("Storage place"));
  Etiquette1->setText(t("SUPPORT", "MEDIA"));
  Cadre1->setTitle(t("SUPPORT", "MEDIA"));
  Livre_livre->setText(t("Livre", "Book"));
  disque->setText(t("Disque", "Disc"));
  Video->setText(QStringLiteral("Video"));
  CDRom->setText(QStringLiteral("CD-ROM"));
  Toutsupport->setText(t("Tout support", "All media"));
  Etiquette2->setText(t("FONDS", "AUDIENCE"));
  Cadre2->setTitle(t("FONDS", "AUDIENCE"));
  Adulte->setText(t("Adulte", "Adult"));
  Jeune->setText(t("Jeune", "Children"));
  totalitefonds->setText(t("Totalité du fonds", "All audience"));
  Etiquette3->setText(t("FORMAT DE PRESENTATION", "PRESENTATION FORM"));
  Cadre3->setTitle(t("FORMAT DE PRESENTATION", "PRESENTATION FORM"));
  ISBD->setText(t("Bibliothèque", "Library"));
  Utilisateur->setText(QStringLiteral("Normal"));
  Valider->setText(QStringLiteral("OK"));
  Retour->setText(t("Retour", "Back"));
  Multicriteres->setText(t("Multicrit.", "Multi criteria"));
  Command3D1->setText(t("lst Autorité", "Authority"));
  Parametres->setText(QStringLiteral("Param"));

  // A restricted run may not look documents up by internal number.
  No_Lexo->setEnabled(shell::EtatMotPasse != QLatin1String("N"));
  // The authority list is a screen of its own, present once it is part of the program.
  Command3D1->setEnabled(bool(AfficherListeAutorite));
}

// ---- Criterion options and the value box.

void Rechdoc::viderValeur() {
  // Empties the list, the typed text and the count, so a value from one criterion is never
  // searched under another.
  ValRecherche->viderListe();
  ValRecherche->setEditText(QString());
  NbreValRech->clear();
}

void Rechdoc::Critere_Click() { viderValeur(); }

void Rechdoc::Ch_localisation_Click() {
  viderValeur();
  // Every place found: the place counter is no count of the rows.
  int count = 0;
  core::RechercherLocalisations(QStringLiteral("*"), 0, count);
  QStringList places;
  // Only the first 15 characters of each display line are kept as the place.
  for (int i = 1; i <= count; ++i) places << core::ListeAffichage[std::size_t(i)].left(15);
  chargerValeurs(places);
  // The count label stays blank here, unlike the class-code list, which shows its count.
  NbreValRech->clear();
}

void Rechdoc::CodeGenre_GotFocus() {
  // Runs on each focus-in, so the class labels reload every time the option is entered.
  ValRecherche->viderListe();
  NbreValRech->clear();
  int count = 0;
  ChargerTableauGenres(count);
  QStringList libelles;
  for (int i = 1; i <= count; ++i) libelles << core::ListeAffichage[std::size_t(i)];
  chargerValeurs(libelles);
  NbreValRech->setText(core::Str(ValRecherche->count()));
}

// The value list is sorted, as the box shows its lines in alphabetical order.
void Rechdoc::chargerValeurs(const QStringList& lignes, const QVariantList& numeros) {
  // An index vector is sorted rather than the lines themselves, so each line keeps its number.
  // Sorting is case-insensitive and stable. For example, lines "b","A" with numbers 7,3 give order
  // 1,0, that is "A"/3 then "b"/7. Lines beyond the end of numeros get a null QVariant.
  std::vector<int> ordre(std::size_t(lignes.size()));
  for (int i = 0; i < lignes.size(); ++i) ordre[std::size_t(i)] = i;
  std::stable_sort(ordre.begin(), ordre.end(),
                   [&](int a, int b) { return QString::compare(lignes[a], lignes[b], Qt::CaseInsensitive) < 0; });
  QStringList triees;
  QVariantList valeurs;
  for (int i : ordre) {
    triees << lignes[i];
    valeurs << (i < numeros.size() ? numeros[i] : QVariant());
  }
  ValRecherche->ajouterLignes(triees, valeurs);
}

void Rechdoc::ValRecherche_Change() { CompleterValRecherche(); }

void Rechdoc::ValRecherche_DropDown() { DeroulerValRecherche(); }

void Rechdoc::ValRecherche_LostFocus() {
  // Bar-code padding applies only under the identification-number criterion.
  if (!Numero->isChecked()) return;
  // The editor fills codes through the same routine: padding here any other way would miss
  // a stored code longer than the setting, or one that is not all digits.
  const QString complete = core::CompleterCodeBarre(ValRecherche->currentText(), core::Nbzeraut);
  // setEditText fires editTextChanged, which reruns the completion, so the text is only written
  // when padding changed it.
  if (complete != ValRecherche->currentText()) ValRecherche->setEditText(complete);
}

void Rechdoc::Support_DropDown() {
  // The media list is reloaded from the table at each drop-down, so a medium added elsewhere
  // appears without reopening the window.
  Support->viderListe();
  const int n = core::ChargerSupports();
  QStringList supports;
  for (int i = 1; i <= n; ++i) supports << core::TableSupports[std::size_t(i)];
  Support->ajouterLignes(supports);
}

void Rechdoc::Support_LostFocus() {
  // A blank box leaves the media options as they are. Otherwise the typed user medium replaces
  // them as the filter.
  if (core::isBlank(Support->currentText())) return;
  for (QRadioButton* o : {Livre_livre, disque, Video, CDRom, Toutsupport}) Decocher(o);
}

// ---- Buttons.

void Rechdoc::Parametres_Click() { Screens::showModal<Rechdoc2>(); }

void Rechdoc::Command3D1_Click() {
  // Without an authority screen this does nothing. When one exists, the window is hidden rather
  // than unloaded, so its state survives the return.
  if (!AfficherListeAutorite) return;
  AfficherListeAutorite();
  Screens::hide<Rechdoc>();
  OrigineRecherche = 3;
}

void Rechdoc::Multicriteres_Click() {
  platform::ui::WaitCursor sablier;
  // The origin is set before the unload, so the multi-criteria screen can read it when shown.
  OrigineRecherche = 2;
  Screens::unload<Rechdoc>();
  Screens::show<RechercheDocumentaire>();
}

void Rechdoc::Retour_Click() {
  platform::ui::WaitCursor sablier;
  Screens::unload<Rechdoc>();
  // The homonym list is unloaded too, so no list from this search outlives it.
  Screens::unload<ListeHomonymes>();
  Screens::show<shell::Lexora40>();
}

void Rechdoc::closeEvent(QCloseEvent* e) try {
  // The window frame does what the back button does.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace search
