/*
 * Builds the recall output dialog: five output choices, the file name, separator, run-program box,
 * font and size fields, a progress bar, and OK and Back. Each choice's click handler goes through
 * activer, which fills or keeps the file name and enables only the fields that output uses. For
 * the three file outputs, OK first resolves a path through exchange::CheminFichierExport. executer
 * then builds the writer for the checked choice: a ListeRelances on the preview or a chosen
 * printer, a ClasseurRelances or LettresRelances over an office document, or a TexteRelances
 * turned into bytes. It hands that writer to ImprimerRelances with the gauge. The font name, size
 * and print origin live in printing globals, which Form_Load resets and the font fields update
 * when they lose focus.
 */
#include "circulation/lexoj21g.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/recalls.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "printing/lexoj31a.h"
#include "printing/state.h"
#include "shell/state.h"
#include "exchange/export_file.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21G::Lexoj21G() {
  auto* principal = new QVBoxLayout(this);
  auto* sorties = new QVBoxLayout;
  // The radio buttons share this parent, so Qt makes them one exclusive group.
  Ecran = new QRadioButton(this);
  Lst_standard = new QRadioButton(this);
  Lst_Excel = new QRadioButton(this);
  Word = new QRadioButton(this);
  Lst_Ascii = new QRadioButton(this);
  for (QRadioButton* o : {Ecran, Lst_standard, Lst_Excel, Word, Lst_Ascii}) sorties->addWidget(o);
  principal->addLayout(sorties);

  auto* grille = new QGridLayout;
  Label2 = new QLabel(this);
  Nom_Fichier = new QLineEdit(this);
  Label3 = new QLabel(this);
  Separateur = new platform::ui::ListeDeroulante(this);
  Exec_prog = new QCheckBox(this);
  Label4 = new QLabel(this);
  Polices = new platform::ui::ListeDeroulante(this);
  Label5 = new QLabel(this);
  Taille_Police = new platform::ui::ListeDeroulante(this);
  grille->addWidget(Label2, 0, 0);
  grille->addWidget(Nom_Fichier, 0, 1, 1, 3);
  grille->addWidget(Label3, 1, 0);
  grille->addWidget(Separateur, 1, 1);
  grille->addWidget(Exec_prog, 1, 2, 1, 2);
  grille->addWidget(Label4, 2, 0);
  grille->addWidget(Polices, 2, 1);
  grille->addWidget(Label5, 2, 2);
  grille->addWidget(Taille_Police, 2, 3);
  principal->addLayout(grille);

  Gauge1 = new QProgressBar(this);
  principal->addWidget(Gauge1);
  auto* boutons = new QHBoxLayout;
  Command3D1 = new QPushButton(QStringLiteral("OK"), this);
  Command3D2 = new QPushButton(this);
  boutons->addWidget(Command3D1);
  boutons->addWidget(Command3D2);
  principal->addLayout(boutons);

  // A new dialog starts on the standard printed list.
  Lst_standard->setChecked(true);
  // Neither button becomes the default, so Enter in a text field presses neither OK nor Back.
  Command3D1->setAutoDefault(false);
  Command3D2->setAutoDefault(false);

  platform::ui::relier(Ecran, &QRadioButton::clicked, this, [this] { Ecran_Click(); });
  platform::ui::relier(Lst_standard, &QRadioButton::clicked, this, [this] { Lst_standard_Click(); });
  platform::ui::relier(Lst_Excel, &QRadioButton::clicked, this, [this] { Lst_Excel_Click(); });
  platform::ui::relier(Word, &QRadioButton::clicked, this, [this] { Word_Click(); });
  platform::ui::relier(Lst_Ascii, &QRadioButton::clicked, this, [this] { Lst_Ascii_Click(); });
  // The printing globals follow these two fields only when focus leaves them, so a value still
  // being edited is not yet used.
  platform::ui::relier(Polices, &platform::ui::ListeDeroulante::lostFocus, this, [this] { Polices_LostFocus(); });
  platform::ui::relier(Taille_Police, &platform::ui::ListeDeroulante::lostFocus, this, [this] { Taille_Police_LostFocus(); });
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  platform::ui::relier(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
}

void Lexoj21G::Form_Load() {
  // The preview comes back here; the list font starts afresh at every opening.
  printing::OrigineImpression = QStringLiteral("2");
  printing::NomPolice = QStringLiteral("MS Serif");
  printing::TaillePolice = QStringLiteral("10");
  Polices->viderListe();
  // The font list is rebuilt from the installed families at every opening, after the name has been
  // reset above.
  Polices->ajouterLignes(QFontDatabase::families());
  Polices->setEditText(printing::NomPolice);
  Taille_Police->viderListe();
  Taille_Police->ajouterLignes({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12")});
  Taille_Police->setEditText(printing::TaillePolice);
  Separateur->viderListe();
  // "Tab" stands in the list as a word, since a tab character could not be seen there.
  Separateur->ajouterLignes({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("."), QStringLiteral("-"),
                             QStringLiteral("Tab")});
  // A text file is never written without a separator: the first one until another is chosen.
  Separateur->setEditText(QStringLiteral(";"));

  setWindowTitle(FrEn(QStringLiteral("Relances"), QStringLiteral("Recall")));
  Ecran->setText(FrEn(QStringLiteral("Liste écran"), QStringLiteral("Screen list")));
  Lst_standard->setText(FrEn(QStringLiteral("Liste standard"), QStringLiteral("Standard list")));
  Lst_Excel->setText(FrEn(QStringLiteral("Liste Excel"), QStringLiteral("Excel list")));
  Word->setText(FrEn(QStringLiteral("Lettres Word"), QStringLiteral("Letters Word")));
  Lst_Ascii->setText(FrEn(QStringLiteral("Fichier ASCII"), QStringLiteral("ASCII file")));
  Label2->setText(FrEn(QStringLiteral("Nom de fichier"), QStringLiteral("Filename")));
  Label3->setText(FrEn(QStringLiteral("Séparateur de champ"), QStringLiteral("Field delimitation")));
  Exec_prog->setText(FrEn(QStringLiteral("Exécuter le programme"), QStringLiteral("Run program")));
  Label4->setText(FrEn(QStringLiteral("Police"), QStringLiteral("Font")));
  Label5->setText(FrEn(QStringLiteral("Taille"), QStringLiteral("Size")));
  Command3D2->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));

  // On a fresh dialog this applies the standard list's state. If a file option is checked, its
  // fields keep the state they had.
  if (Ecran->isChecked() || Lst_standard->isChecked()) Lst_standard_Click();
}

// ---- The output options set the other controls.

void Lexoj21G::activer(const QString& fichier, bool etiquetteFichier, bool separateur, bool programme,
                       bool polices) {
  // A null name keeps the current text and disables the field. A real name replaces the text and
  // enables the field, e.g. the workbook choice writes "Lexorium.xlsx" and turns the field on.
  if (!fichier.isNull()) Nom_Fichier->setText(fichier);
  Nom_Fichier->setEnabled(!fichier.isNull());
  Label2->setEnabled(etiquetteFichier);
  Separateur->setEnabled(separateur);
  Label3->setEnabled(separateur);
  Exec_prog->setEnabled(programme);
  Polices->setEnabled(polices);
  Taille_Police->setEnabled(polices);
}

// The screen list uses the same controls as the standard list: only the font fields are enabled.
void Lexoj21G::Ecran_Click() { Lst_standard_Click(); }

void Lexoj21G::Lst_standard_Click() { activer(QString(), false, false, false, true); }

// The workbook and the letters are the files the program really writes, so they take the
// extensions of those formats.
void Lexoj21G::Lst_Excel_Click() { activer(QStringLiteral("Lexorium.xlsx"), true, false, true, false); }

void Lexoj21G::Word_Click() { activer(QStringLiteral("Lexorium.rtf"), false, false, true, false); }

void Lexoj21G::Lst_Ascii_Click() {
  // The text file is the one default name given a directory, the data directory; the other names
  // are left for the path resolution to place.
  activer(core::RepertoireDonnees + QStringLiteral("Lexorium.txt"), true, true, false, false);
}

// Whatever is typed, even a family not in the list, becomes the print font.
void Lexoj21G::Polices_LostFocus() { printing::NomPolice = Polices->currentText(); }

void Lexoj21G::Taille_Police_LostFocus() { printing::TaillePolice = Taille_Police->currentText(); }

// ---- OK.

bool Lexoj21G::executer(const QString& chemin) {
  // Page counters start afresh for each run, and every output uses 100 lines per page.
  printing::NoPage = 0;
  printing::LignesPage = 100;

  if (Ecran->isChecked()) {
    platform::ui::WaitCursor sablier;
    // The dialog is hidden rather than unloaded, so the preview's Quit can show it again with its
    // choices intact.
    Screens::hide<Lexoj21G>();
    printing::Lexoj31A* apercu = Screens::show<printing::Lexoj31A>();
    // The preview surface is cleared so a second run does not draw over the first.
    apercu->surface().Cls();
    ListeRelances liste(apercu->surface(), true);
    ImprimerRelances(liste, Gauge1);
    // The refresh happens only if the preview is still loaded once the list has run.
    if (Screens::isLoaded<printing::Lexoj31A>()) Screens::get<printing::Lexoj31A>()->Rafraichir();
    return true;
  }

  if (Lst_standard->isChecked()) {
    const std::shared_ptr<platform::print::Surface> imprimante = printing::ChoisirImprimante();
    if (!imprimante) return false;  // Cancel in the printer choice: nothing is printed
    platform::ui::WaitCursor sablier;
    // finish() is reached only when the printing and EndDoc did not throw.
    platform::print::JobGuard job(imprimante.get());
    ListeRelances liste(*imprimante, false);
    ImprimerRelances(liste, Gauge1);
    imprimante->EndDoc();
    job.finish();
    return true;
  }

  platform::ui::WaitCursor sablier;
  if (Lst_Excel->isChecked() || Word->isChecked()) {
    // The writers keep the file under a temporary name until close() completes it, so a run
    // stopped by an error leaves no file behind.
    const bool classeur = Lst_Excel->isChecked();
    const std::shared_ptr<platform::office::Output> document = classeur ? CreerClasseur() : CreerLettres();
    document->open(chemin);
    if (classeur) {
      // The workbook's row counter restarts at 0 for each run.
      NoLigneFichier = 0;
      ClasseurRelances sortie(*document);
      ImprimerRelances(sortie, Gauge1);
    } else {
      LettresRelances sortie(*document);
      ImprimerRelances(sortie, Gauge1);
      // The letter writer leaves the gauge full. Its range comes from the page count, at least 1,
      // so 0 pages still gives a valid range of 1 to 1.
      Gauge1->setRange(1, int(qMax<long long>(1, printing::NoPage)));
      Gauge1->setValue(Gauge1->maximum());
    }
    document->close();
    // The file is opened only after close(), once it stands complete under its final name.
    if (Exec_prog->isChecked()) platform::ui::dialogs().openDocument(chemin);
    return true;
  }

  // This is the ASCII file choice; the separator is passed as the field's text, "Tab" included.
  TexteRelances sortie(Separateur->currentText());
  ImprimerRelances(sortie, Gauge1);
  // Here the write's own result decides the run's outcome, while the other file outputs return
  // true once closed.
  return exchange::EcrireFichierExport(chemin, sortie.octets());
}

void Lexoj21G::Command3D1_Click() {
  // Only the workbook, the letters and the text file need a path; the screen and printed lists
  // leave it empty.
  const bool fichier = Lst_Excel->isChecked() || Word->isChecked() || Lst_Ascii->isChecked();
  QString chemin;
  if (fichier) {
    // A relative name lies in the data directory; an existing file is replaced only when
    // the user says so.
    const std::optional<QString> c = exchange::CheminFichierExport(Nom_Fichier->text());
    // With no path, the click ends and the dialog stays open with its choices.
    if (!c) return;
    chemin = *c;
  }
  bool termine = false;
  // A throw leaves termine false and is handled like a cancelled run.
  core::runTrapped([&] { termine = executer(chemin); });
  if (!termine) {
    // A failed screen run leaves the preview with what it shows; its Quit comes back here.
    if (!Screens::isLoaded<printing::Lexoj31A>() || !Screens::get<printing::Lexoj31A>()->isVisible())
      Screens::show<Lexoj21G>();
    return;
  }
  // Coming from the management side, only the dialog goes. Otherwise the desk is shown again in
  // its place.
  if (shell::DepuisGestion == QLatin1String("O")) {
    Screens::unload<Lexoj21G>();
  } else {
    Screens::unload<Lexoj21G>();
    Screens::show<Lexoj21>();
  }
}

// Back only unloads the dialog and never reopens the desk.
void Lexoj21G::Command3D2_Click() { Screens::unload<Lexoj21G>(); }

void Lexoj21G::closeEvent(QCloseEvent* e) try {
  // The close box is refused and routed to Back, so it never closes the dialog in any other way.
  e->ignore();
  Command3D2_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void Lexoj21G::reject() try {
  // Escape does what the back button does.
  Command3D2_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace circulation
