/*
 * Builds the import screen and runs one import from it. The constructor only lays out the widgets;
 * Form_Load gives them their French or English captions and defaults, and clears NomFichierImport,
 * so each opening starts with no file chosen. NomFichier_Click stores the chosen file in
 * NomFichierImport, which cheminImport, VerifierSaisie and OK_Click then read. OK_Click checks the
 * input and runs the exchange or UNIMARC import. It then unloads the screen, shows the report and
 * goes back to the management menu, as Retour and closing the window also do.
 */
#include "exchange/import.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cataloguing/state.h"
#include "core/settings.h"
#include "core/text.h"
#include "exchange/import_run.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "shell/state.h"
#include "shell/targets.h"

namespace exchange {

using core::FrEn;
using platform::ui::Screens;

namespace {
// A name without a folder lies in the data directory.
QString cheminImport() {
  const QString nom = core::Trim(NomFichierImport);
  // The trimmed name is used; for example "livres.dat" becomes that name inside
  // core::RepertoireDonnees, and an absolute path is kept as given.
  return QFileInfo(nom).isRelative() ? QDir(core::RepertoireDonnees).filePath(nom) : nom;
}

const QString kFiltreDonnees = QStringLiteral("Data Files (*.dat)");
const QString kFiltreUnimarc = QStringLiteral("UNIMARC Files (*.mrc *.iso *.marc *.unimarc)");
// VerifierSaisie compares the trimmed owner text with this length, and only when "Other" is
// ticked.
constexpr int kLongueurDon = 1;           // the owner column as the editor stores it
constexpr int kLongueurObservation = 50;  // `Observation`

// The import ends on the management menu, whichever screen opened it.
void RetournerGestion() {
  // The menu is called only when its target is set; otherwise the screen just closes.
  if (const auto& menu = shell::cible(shell::Cible::Gestion)) menu();
}
}  // namespace

Import::Import() {
  Frame1 = new QGroupBox;
  Lexora = new QRadioButton;
  Unimarc = new QRadioButton;
  auto* f1 = new QVBoxLayout(Frame1);
  f1->addWidget(Lexora);
  f1->addWidget(Unimarc);

  Frame3 = new QGroupBox;
  CR = new QCheckBox;
  LF = new QCheckBox;
  auto* f3 = new QHBoxLayout(Frame3);
  f3->addWidget(CR);
  f3->addWidget(LF);

  Frame2 = new QGroupBox;
  Propriete_Bib = new QRadioButton;
  Propriete_autre = new QRadioButton;
  Don = new QLineEdit;
  auto* f2 = new QGridLayout(Frame2);
  f2->addWidget(Propriete_Bib, 0, 0, 1, 2);
  f2->addWidget(Propriete_autre, 1, 0);
  f2->addWidget(Don, 1, 1);

  Label1 = new QLabel;
  Observation = new QLineEdit;
  NomFichier = new QPushButton;
  Fichier = new QLabel;
  OK = new QPushButton;
  Retour = new QPushButton;

  // Format and line ends sit side by side on the first row, then owner, remark, file row and
  // buttons.
  auto* v = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  haut->addWidget(Frame1);
  haut->addWidget(Frame3);
  v->addLayout(haut);
  v->addWidget(Frame2);
  v->addWidget(Label1);
  v->addWidget(Observation);
  auto* fichier = new QHBoxLayout;
  fichier->addWidget(NomFichier);
  fichier->addWidget(Fichier, 1);
  v->addLayout(fichier);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(OK);
  boutons->addWidget(Retour);
  v->addLayout(boutons);

  platform::ui::relier(NomFichier, &QPushButton::clicked, this, &Import::NomFichier_Click);
  platform::ui::relier(OK, &QPushButton::clicked, this, &Import::OK_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Import::Retour_Click);
}

void Import::Form_Load() {
  const bool fr = core::Francais();
  setWindowTitle(QStringLiteral("Import"));
  Frame1->setTitle(QStringLiteral("Format"));
  // This caption is also the format name that OK_Click puts in the "no record" message.
  Lexora->setText(shell::NomLogiciel);
  Unimarc->setText(QStringLiteral("Unimarc"));
  Lexora->setChecked(true);
  CR->setText(QStringLiteral("CR"));
  LF->setText(QStringLiteral("LF"));
  // Both boxes start unticked; LireFichierEchange stops with FinsDeLigne when the file's first
  // record says otherwise.
  CR->setChecked(false);
  LF->setChecked(false);
  Frame2->setTitle(fr ? QStringLiteral("Appartient à ?") : QStringLiteral("Owner ?"));
  Propriete_Bib->setText(fr ? QStringLiteral("A vous même") : QStringLiteral("You"));
  Propriete_autre->setText(fr ? QStringLiteral("Autre :") : QStringLiteral("Other :"));
  Propriete_Bib->setChecked(true);
  Label1->setText(fr ? QStringLiteral("Observation générale") : QStringLiteral("General remark"));
  NomFichier->setText(fr ? QStringLiteral("Fichier") : QStringLiteral("File"));
  Fichier->setText(fr ? QStringLiteral("Fichier") : QStringLiteral("File"));
  OK->setText(QStringLiteral("OK"));
  Retour->setText(fr ? QStringLiteral("Retour") : QStringLiteral("Back"));
  NomFichierImport.clear();
}

void Import::NomFichier_Click() {
  platform::ui::OpenFileRequest r;
  r.dir = core::isBlank(cataloguing::RepertoireFichiers) ? shell::RepertoireDemarrage : cataloguing::RepertoireFichiers;
  // UNIMARC records come from other systems under their own extensions: with that format the
  // chooser offers them, shown at first, beside the data files and all files.
  const bool unimarc = Unimarc->isChecked();
  r.filter = QStringLiteral("All Files (*);;") + kFiltreDonnees + (unimarc ? QStringLiteral(";;") + kFiltreUnimarc : QString());
  // A file already chosen is offered again; only when none is chosen is the format's own filter
  // preselected.
  if (!core::isBlank(NomFichierImport)) r.fileName = core::Trim(NomFichierImport);
  else r.selectedFilter = unimarc ? kFiltreUnimarc : kFiltreDonnees;
  const auto choisi = platform::ui::dialogs().openFileName(r);
  if (!choisi) return;
  NomFichierImport = *choisi;
  // The whole chosen path is kept as the folder setting, so the next chooser starts there.
  cataloguing::RepertoireFichiers = *choisi;
  Fichier->setText(*choisi);
}

QString Import::VerifierSaisie() const {
  const QFileInfo f(cheminImport());
  // The blank check comes first: with a blank name cheminImport would point at the data directory
  // itself and give the "cannot be read" message instead.
  if (core::isBlank(NomFichierImport))
    return FrEn(QStringLiteral("Choisissez d'abord le fichier à importer."),
                QStringLiteral("Choose the file to import first."));
  if (!f.isFile() || !f.isReadable())
    return FrEn(QStringLiteral("Le fichier %1 ne peut pas être lu."), QStringLiteral("The file %1 cannot be read."))
        .arg(NomFichierImport);
  // An owner typed while "You" is ticked is not checked, and CreerDocumentImporte drops it.
  if (Propriete_autre->isChecked() && core::Trim(Don->text()).size() > kLongueurDon)
    return FrEn(QStringLiteral("Le propriétaire tient en 1 caractère."),
                QStringLiteral("The owner must be 1 character long at most."));
  // 50 is the width of the record's Observation field; the raw text is passed on and trimmed when
  // each document is created.
  if (core::Trim(Observation->text()).size() > kLongueurObservation)
    return FrEn(QStringLiteral("L'observation générale tient en 50 caractères."),
                QStringLiteral("The general remark must be 50 characters long at most."));
  return {};
}

void Import::OK_Click() {
  auto& d = platform::ui::dialogs();
  const QString refus = VerifierSaisie();
  if (!refus.isEmpty()) {
    d.message(refus, platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  OptionsImport o;
  o.autreProprietaire = Propriete_autre->isChecked();
  o.don = Don->text();
  o.observation = Observation->text();
  const QString chemin = cheminImport();
  // The checked radio button's caption names the format in the "no record" message.
  const QString format = (Unimarc->isChecked() ? Unimarc : Lexora)->text();
  const ResultatImport r =
      Unimarc->isChecked() ? ImporterFichierUnimarc(chemin, o) : ImporterFichierEchange(chemin, CR->isChecked(), LF->isChecked(), o);

  // The screen is unloaded before the report is shown, so the message stands alone.
  Screens::unload<Import>();
  // A run taken back imported nothing: it says why, with no count of documents before it.
  // Nor does a file with nothing to import: it says what the file lacks.
  QStringList lignes = r.lignes;
  // With no record found, the result lines are replaced by one message. A cancelled run shows only
  // its own lines. Otherwise the count of imported documents comes first.
  if (r.aucuneNotice) lignes = QStringList{MessageAucuneNotice(format)};
  else if (!r.annule) lignes.prepend(MessageFinImport());
  const QString texte = lignes.join(QLatin1Char('\n'));
  d.message(texte, platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
  RetournerGestion();
}

void Import::Retour_Click() {
  Screens::unload<Import>();
  RetournerGestion();
}

void Import::closeEvent(QCloseEvent* e) try {
  // The close is ignored so that Retour_Click does the unloading and returns to the menu; an
  // exception goes to ErreurGestionnaire instead of leaving the event handler.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void OuvrirImport() { Screens::show<Import>(); }

}  // namespace exchange
