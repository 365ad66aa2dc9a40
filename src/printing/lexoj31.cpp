/*
 * Builds and runs the dialog that prints document and member lists. The constructor lays out the
 * option groups and connects each control to its handler; Form_Load resets shared print settings,
 * fills the font lists and sets every caption through FrEn. The click handlers only enable,
 * disable or open screens. OK_Click does the work under one read transaction: FiltrerSupports sets
 * the medium filter, a printer is chosen, shared counters and filters are reset, the bounds become
 * comparison keys, and RoutineChoisie picks the routine, which runs with Printer set for its
 * duration. Retour_Click, or closing the window, unloads the dialog and shows shell::Lexora40.
 */
#include "printing/lexoj31.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

#include "cataloguing/controls.h"
#include "core/database.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/print/printer_surface.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "printing/authority_lists.h"
#include "printing/heading_lists.h"
#include "printing/lexoj31a.h"
#include "printing/lexoj31b.h"
#include "printing/lexoj31e.h"
#include "printing/member_lists.h"
#include "printing/state.h"
#include "shell/lexora40.h"
#include "shell/state.h"

namespace printing {

using core::FrEn;
using platform::ui::Screens;

// Returns the surface picked through platform::print::choosePrinter.
std::shared_ptr<platform::print::Surface> ChoisirImprimanteParDefaut() { return platform::print::choosePrinter(); }

namespace {

// The new button belongs to parent, which decides the exclusive group it joins.
QRadioButton* option(QWidget* parent, QLayout* layout) {
  auto* o = new QRadioButton(parent);
  layout->addWidget(o);
  return o;
}

}  // namespace

Lexoj31::Lexoj31() {
  auto* principal = new QVBoxLayout(this);

  // Each group of options is exclusive within its own container.
  auto* quoi = new QWidget(this);
  auto* quoiLayout = new QHBoxLayout(quoi);
  Ch_doc = option(quoi, quoiLayout);
  ch_adh = option(quoi, quoiLayout);
  principal->addWidget(quoi);

  auto* milieu = new QHBoxLayout;
  Frame1 = new QGroupBox(this);
  auto* criteres = new QGridLayout(Frame1);
  QRadioButton** options[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6,
                              &Option7, &Option8, &Option9, &Option10, &Option11};
  // The eleven criteria fill a six-row grid column by column: Option1 to Option6 in column 0,
  // Option7 to Option11 in column 1, so Option8 (i = 7) sits at row 1, column 1.
  for (int i = 0; i < 11; ++i) {
    *options[i] = new QRadioButton(Frame1);
    criteres->addWidget(*options[i], i % 6, i / 6);
  }
  milieu->addWidget(Frame1);

  auto* droite = new QVBoxLayout;
  auto* genre = new QWidget(this);
  auto* genreLayout = new QVBoxLayout(genre);
  Listestd = option(genre, genreLayout);
  Liste_autorite = option(genre, genreLayout);
  Etiquettes = option(genre, genreLayout);
  droite->addWidget(genre);
  auto* sortie = new QWidget(this);
  auto* sortieLayout = new QVBoxLayout(sortie);
  Imprimante = option(sortie, sortieLayout);
  Ecran = option(sortie, sortieLayout);
  droite->addWidget(sortie);
  milieu->addLayout(droite);
  principal->addLayout(milieu);

  auto* filtres = new QHBoxLayout;
  Frame3 = new QGroupBox(this);
  auto* supports = new QVBoxLayout(Frame3);
  livre_livre = option(Frame3, supports);
  disque = option(Frame3, supports);
  video = option(Frame3, supports);
  cdrom = option(Frame3, supports);
  toutsupport = option(Frame3, supports);
  // A medium can also be typed or picked here; leaving the box with text in it unticks the five
  // medium options.
  Support = new platform::ui::ListeDeroulante(Frame3);
  supports->addWidget(Support);
  filtres->addWidget(Frame3);
  Frame4 = new QGroupBox(this);
  auto* fonds = new QVBoxLayout(Frame4);
  adulte = option(Frame4, fonds);
  Jeune = option(Frame4, fonds);
  totalitefonds = option(Frame4, fonds);
  filtres->addWidget(Frame4);
  principal->addLayout(filtres);

  TxtLibre = new QCheckBox(this);
  ChoixListe = new QCheckBox(this);
  principal->addWidget(TxtLibre);
  principal->addWidget(ChoixListe);

  auto* bas = new QGridLayout;
  Label1 = new QLabel(this);
  Debut_lst = new QLineEdit(this);
  Label2 = new QLabel(this);
  Fin_lst = new QLineEdit(this);
  Label3 = new QLabel(this);
  Polices = new platform::ui::ListeDeroulante(this);
  Label4 = new QLabel(this);
  Taille_Police = new platform::ui::ListeDeroulante(this);
  bas->addWidget(Label1, 0, 0);
  bas->addWidget(Debut_lst, 0, 1);
  bas->addWidget(Label2, 1, 0);
  bas->addWidget(Fin_lst, 1, 1);
  bas->addWidget(Label3, 0, 2);
  bas->addWidget(Polices, 0, 3);
  bas->addWidget(Label4, 1, 2);
  bas->addWidget(Taille_Police, 1, 3);
  principal->addLayout(bas);

  Gauge1 = new QProgressBar(this);
  principal->addWidget(Gauge1);
  auto* boutons = new QHBoxLayout;
  OK = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);
  boutons->addWidget(OK);
  boutons->addWidget(Retour);
  principal->addLayout(boutons);

  // Defaults: documents, by title, standard list, all media, all audience, printed on paper.
  Ch_doc->setChecked(true);
  Option1->setChecked(true);
  Listestd->setChecked(true);
  toutsupport->setChecked(true);
  totalitefonds->setChecked(true);
  Imprimante->setChecked(true);

  platform::ui::relier(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
  platform::ui::relier(Ch_doc, &QRadioButton::clicked, this, [this] { Ch_doc_Click(); });
  platform::ui::relier(ch_adh, &QRadioButton::clicked, this, [this] { ch_adh_Click(); });
  platform::ui::relier(Listestd, &QRadioButton::clicked, this, [this] { Listestd_Click(); });
  platform::ui::relier(Liste_autorite, &QRadioButton::clicked, this, [this] { Liste_autorite_Click(); });
  platform::ui::relier(Etiquettes, &QRadioButton::clicked, this, [this] { Etiquettes_Click(); });
  platform::ui::relier(ChoixListe, &QCheckBox::clicked, this, [this] { ChoixListe_Click(); });
  platform::ui::relier(Support, &platform::ui::ListeDeroulante::dropDown, this, [this] { Support_DropDown(); });
  platform::ui::relier(Support, &platform::ui::ListeDeroulante::lostFocus, this, [this] { Support_LostFocus(); });
  platform::ui::relier(Polices, &platform::ui::ListeDeroulante::lostFocus, this, [this] { Polices_LostFocus(); });
  platform::ui::relier(Taille_Police, &platform::ui::ListeDeroulante::lostFocus, this, [this] { Taille_Police_LostFocus(); });
  // Line edits have no lost-focus signal of their own; eventFilter turns their FocusOut into the
  // bound handlers.
  Debut_lst->installEventFilter(this);
  Fin_lst->installEventFilter(this);
}

void Lexoj31::Form_Load() {
  // Each load starts from a work index of 0 and a font size of 10.
  core::IndiceTravail = 0;
  NbNumerosChoisis = 0;  // the pick list starts empty
  TaillePolice = QStringLiteral("10");

  Polices->viderListe();
  Polices->ajouterLignes(QFontDatabase::families());
  // The default face is set as text even when it is not among the families listed above.
  NomPolice = QStringLiteral("MS Serif");
  Polices->setEditText(NomPolice);

  Taille_Police->viderListe();
  // Sizes 8 to 12 are offered; a typed size is still taken by Taille_Police_LostFocus.
  Taille_Police->ajouterLignes({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12")});
  Taille_Police->setEditText(TaillePolice);

  setWindowTitle(FrEn(QStringLiteral("Edition des documents et adhérents"), QStringLiteral("Print documents and members")));
  Ch_doc->setText(QStringLiteral("Doc."));
  ch_adh->setText(FrEn(QStringLiteral("Adhér."), QStringLiteral("Member")));
  Frame1->setTitle(QStringLiteral("Document"));
  Option1->setText(FrEn(QStringLiteral("Titre"), QStringLiteral("Title")));
  Option2->setText(FrEn(QStringLiteral("Auteur"), QStringLiteral("Author")));
  Option3->setText(QStringLiteral("Collection"));
  Option4->setText(FrEn(QStringLiteral("Editeur"), QStringLiteral("Publisher")));
  Option5->setText(FrEn(QStringLiteral("Classement"), QStringLiteral("Classification")));
  Option6->setText(FrEn(QStringLiteral("Dewey livre"), QStringLiteral("Book Dewey")));
  Option7->setText(FrEn(QStringLiteral("Dewey audiovisuel"), QStringLiteral("Audiovisual Dewey")));
  Option8->setText(FrEn(QStringLiteral("Numéro identification"), QStringLiteral("Identification number")));
  Option9->setText(FrEn(QStringLiteral("Matière-sujet"), QStringLiteral("Subject")));
  Option10->setText(FrEn(QStringLiteral("Numéro interne"), QStringLiteral("Inside number")));
  Option11->setText(FrEn(QStringLiteral("Propriétaire"), QStringLiteral("Owner")));
  Listestd->setText(FrEn(QStringLiteral("Liste standard"), QStringLiteral("Standard list")));
  Liste_autorite->setText(FrEn(QStringLiteral("Liste autorité"), QStringLiteral("Authority list")));
  Etiquettes->setText(FrEn(QStringLiteral("Etiquettes"), QStringLiteral("Labels")));
  Frame3->setTitle(FrEn(QStringLiteral("Support"), QStringLiteral("Media")));
  livre_livre->setText(FrEn(QStringLiteral("Livre"), QStringLiteral("Book")));
  disque->setText(FrEn(QStringLiteral("Disque"), QStringLiteral("Disc")));
  video->setText(QStringLiteral("Video"));
  cdrom->setText(QStringLiteral("CD-ROM"));
  toutsupport->setText(FrEn(QStringLiteral("Tout support"), QStringLiteral("All media")));
  Frame4->setTitle(FrEn(QStringLiteral("Fonds"), QStringLiteral("Audience")));
  adulte->setText(FrEn(QStringLiteral("Adulte"), QStringLiteral("Adult")));
  Jeune->setText(FrEn(QStringLiteral("Jeune"), QStringLiteral("Children")));
  totalitefonds->setText(FrEn(QStringLiteral("Totalité fonds"), QStringLiteral("All audience")));
  Imprimante->setText(FrEn(QStringLiteral("Imprimante"), QStringLiteral("Printer")));
  Ecran->setText(FrEn(QStringLiteral("Ecran"), QStringLiteral("Screen")));
  TxtLibre->setText(
      FrEn(QStringLiteral("Imprimer texte libre avec document"), QStringLiteral("Print free text with document")));
  ChoixListe->setText(
      FrEn(QStringLiteral("Choix documents par numéros"), QStringLiteral("Choice documents by number")));
  Label1->setText(FrEn(QStringLiteral("Commençant par :"), QStringLiteral("Beginning by :")));
  Label2->setText(FrEn(QStringLiteral("Finissant par :"), QStringLiteral("Finishing by :")));
  Label3->setText(FrEn(QStringLiteral("Police"), QStringLiteral("Font")));
  Label4->setText(FrEn(QStringLiteral("Taille"), QStringLiteral("Size")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

// ---- Enabling handlers. A disabled option keeps its tick, and OK acts on it.

void Lexoj31::Ch_doc_Click() {
  // Turns back on every control that ch_adh_Click turns off.
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Option4, Option5, Option6, Option7,
                                                    Option8, Option9, Option10, Option11, TxtLibre, ChoixListe,
                                                    livre_livre, disque, video, cdrom, toutsupport, adulte, Jeune,
                                                    totalitefonds, Support, Liste_autorite, Etiquettes})
    w->setEnabled(true);
}

void Lexoj31::ch_adh_Click() {
  // Member lists use no document criterion, medium or audience, so all are turned off;
  // RoutineChoisie also tests ch_adh first.
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Option4, Option5, Option6, Option7,
                                                    Option8, Option9, Option10, Option11, TxtLibre, ChoixListe,
                                                    livre_livre, disque, video, cdrom, toutsupport, adulte, Jeune,
                                                    totalitefonds, Support, Liste_autorite, Etiquettes})
    w->setEnabled(false);
}

void Lexoj31::Listestd_Click() {
  // Back to a standard list: all criteria, free text and the member choice are offered again.
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Option4, Option5, Option6, Option7,
                                                    Option8, Option9, Option10, Option11, TxtLibre, ch_adh})
    w->setEnabled(true);
}

void Lexoj31::Liste_autorite_Click() {
  // These four are the only criteria with authority routines in RoutineChoisie.
  for (QWidget* w : {Option2, Option3, Option4, Option9}) w->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option5, Option6, Option7, Option8, Option10, Option11,
                                                    TxtLibre, ch_adh})
    w->setEnabled(false);
}

void Lexoj31::Etiquettes_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Option4, Option5, Option6, Option7,
                                                    Option8, Option9, Option10, Option11})
    w->setEnabled(true);
  // Labels print cards, so free text and the member list are not offered.
  TxtLibre->setEnabled(false);
  ch_adh->setEnabled(false);
  // Lexoj31B opens modally each time labels are chosen.
  Screens::showModal<Lexoj31B>();
}

void Lexoj31::ChoixListe_Click() {
  // Only ticking opens Lexoj31E; while ticked, RoutineChoisie prints the pick list whatever
  // criterion is ticked.
  if (ChoixListe->isChecked()) Screens::show<Lexoj31E>();
}

void Lexoj31::Support_DropDown() {
  // Rebuilt on every opening from all media (pattern *): core::ListeAffichage is read from index 1
  // to count, 30 characters from the second one.
  Support->viderListe();
  int count = 0;
  core::RechercherSupports(QStringLiteral("*"), count);
  QStringList libelles;
  for (int i = 1; i <= count; ++i) libelles << core::ListeAffichage[std::size_t(i)].mid(1, 30);
  Support->ajouterLignes(libelles);
}

void Lexoj31::Support_LostFocus() {
  // A typed medium takes the place of the medium options, so all five are unticked; a blank box
  // leaves them as they are.
  if (core::isBlank(Support->currentText())) return;
  for (QRadioButton* o : {livre_livre, disque, cdrom, video, toutsupport}) cataloguing::Decocher(o);
}

// NomPolice is the face PoliceListe sets on every list line.
void Lexoj31::Polices_LostFocus() { NomPolice = Polices->currentText(); }

// Kept as text; the list routines turn it into a number when they set fonts.
void Lexoj31::Taille_Police_LostFocus() { TaillePolice = Taille_Police->currentText(); }

void Lexoj31::completerBorne(QLineEdit* borne) {
  // The one padding rule of typed numbers: never cut, an empty box stays empty.
  if (!Option8->isChecked()) return;
  // Bounds are padded only for the identification-number list; the box is rewritten only when the
  // padded text differs.
  const QString complete = core::CompleterCodeBarre(borne->text(), core::Nbzeraut);
  if (complete != borne->text()) borne->setText(complete);
}

void Lexoj31::Debut_lst_LostFocus() { completerBorne(Debut_lst); }

void Lexoj31::Fin_lst_LostFocus() { completerBorne(Fin_lst); }

bool Lexoj31::eventFilter(QObject* o, QEvent* e) try {
  // Only focus leaving a bound box is handled, and the event still goes to the base filter, so it
  // is never consumed here.
  if (e->type() == QEvent::FocusOut) {
    if (o == Debut_lst) Debut_lst_LostFocus();
    else if (o == Fin_lst) Fin_lst_LostFocus();
  }
  return QWidget::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

// ---- OK.

bool Lexoj31::FiltrerSupports() {
  // Ticked media give codes 1 to 4 and a blank box gives 0; a typed medium gives 5, with its code
  // kept in core::CodeSupportFiltre.
  if (livre_livre->isChecked()) core::FiltreSupport = 1;
  else if (disque->isChecked()) core::FiltreSupport = 2;
  else if (video->isChecked()) core::FiltreSupport = 3;
  else if (cdrom->isChecked()) core::FiltreSupport = 4;
  else if (core::isBlank(Support->currentText())) {
    // No medium ticked and none typed: all media, whatever an earlier run or search left.
    core::FiltreSupport = 0;
  } else {
    const QString libelle = core::Trim(Support->currentText());
    const int n = core::ChargerSupports();
    QString code;
    // Rows are read from index 1. The first row whose text from the third character, trimmed,
    // equals the typed label gives its first character as the code.
    for (int i = 1; i <= n && code.isEmpty(); ++i) {
      const QString& ligne = core::TableSupports[std::size_t(i)];
      if (core::Trim(ligne.mid(2)) == libelle) code = ligne.left(1);
    }
    // An unknown medium is reported, and false makes OK_Click stop before a printer is asked for.
    if (code.isEmpty()) {
      platform::ui::dialogs().message(
          FrEn(QStringLiteral("Ce support n'existe pas : "), QStringLiteral("This medium does not exist : ")) + libelle,
          platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
      return false;
    }
    core::FiltreSupport = 5;
    core::CodeSupportFiltre = code;
  }
  // All media, when ticked, overrides whatever the chain above set.
  if (toutsupport->isChecked()) core::FiltreSupport = 0;
  return true;
}

// The first match wins: member list, then pick list, then criteria in option order. Only options
// 2, 3, 4 and 9 have authority variants, and an empty function means nothing to print.
Lexoj31::ListePrinter Lexoj31::RoutineChoisie() const {
  const bool autorite = Liste_autorite->isChecked();
  if (ch_adh->isChecked()) return ImprimerListeAdherents;
  if (ChoixListe->isChecked()) return ImprimerListeSelection;
  if (Option1->isChecked()) return ImprimerListeTitres;
  if (Option2->isChecked()) return autorite ? ImprimerAutoriteAuteurs : ImprimerListeAuteurs;
  if (Option3->isChecked()) return autorite ? ImprimerAutoriteCollections : ImprimerListeCollections;
  if (Option4->isChecked()) return autorite ? ImprimerAutoriteEditeurs : ImprimerListeEditeurs;
  if (Option5->isChecked()) return ImprimerListeClassements;
  if (Option6->isChecked()) return ImprimerListeDeweyLivre;
  if (Option7->isChecked()) return ImprimerListeDeweyAudiovisuel;
  if (Option8->isChecked()) return ImprimerListeIdentifiants;
  if (Option9->isChecked()) return autorite ? ImprimerAutoriteMatieres : ImprimerListeMatieres;
  if (Option10->isChecked()) return ImprimerListeNumerosInternes;
  if (Option11->isChecked()) return ImprimerListeProprietaires;
  return {};
}

void Lexoj31::OK_Click() {
  // The filter is checked before anything is asked or printed: a refused medium changes
  // nothing.
  std::shared_ptr<platform::print::Surface> imprimante;
  // One read transaction covers the medium lookup and the whole printing run.
  platform::db::ReadTransaction lecture(core::db());
  // Errors raised in the body are handled by core::runTrapped; its result is not used.
  const bool ok = core::runTrapped([&] {
    if (!FiltrerSupports()) return;
    if (Imprimante->isChecked()) {
      imprimante = ChoisirImprimante();
      if (!imprimante) return;  // Cancel in the printer choice ends the run
    }
    OrigineImpression = QStringLiteral("1");
    // Adult gives 1, children 2, all audience 0.
    if (adulte->isChecked()) core::FiltreFonds = 1;
    if (Jeune->isChecked()) core::FiltreFonds = 2;
    if (totalitefonds->isChecked()) core::FiltreFonds = 0;
    if (Etiquettes->isChecked()) {
      // For labels the label counter restarts at 0 on every run.
      shell::PresentationNormale = 9;
      NoEtiquette = 0;
    }
    // Screen and page line counts and the page number start at 0 each run; CompterDocument and the
    // page checks add to them.
    LignesEcran = LignesPage = NoPage = 0;
    // Leading spaces are dropped, then both bounds go through core::CalculerComp before they reach
    // the routine.
    const QString debut = core::CalculerComp(core::LTrim(Debut_lst->text()), -1, 0);
    const QString fin = core::CalculerComp(core::LTrim(Fin_lst->text()), -1, 0);
    const ListePrinter routine = RoutineChoisie();
    // With no routine chosen the run ends with nothing printed, even if a printer was already
    // picked.
    if (!routine) return;
    // Printer points into imprimante, which is declared outside the lambda and lives past it; for
    // screen output it is null.
    Printer = imprimante.get();
    // Remise clears Printer on every exit from the lambda, an exception from the routine included.
    struct Remise {
      ~Remise() { Printer = nullptr; }
    } remise;
    platform::print::JobGuard job(imprimante.get());
    // A preview run stops on its questions, which should not show a busy pointer.
    std::optional<platform::ui::WaitCursor> sablier;
    if (imprimante) sablier.emplace();
    routine(debut, fin);
    // Reached only when the routine returns normally.
    job.finish();
  });
  (void)ok;
  // In every case, an error included, the bounds are emptied.
  Debut_lst->clear();
  Fin_lst->clear();
}

void Lexoj31::Retour_Click() {
  // Lexoj31E is unloaded too, so an open pick list does not outlive the dialog.
  Screens::unload<Lexoj31E>();
  Screens::unload<Lexoj31>();
  Screens::show<shell::Lexora40>();
}

void Lexoj31::closeEvent(QCloseEvent* e) try {
  // The window frame does what the back button does.
  e->ignore();
  // The close was ignored above, so the dialog goes away only through Retour_Click's unload.
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace printing
