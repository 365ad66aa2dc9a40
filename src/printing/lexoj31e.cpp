/*
 * Lets the user build, by document number, a list of up to kCapaciteChoix documents to print. With
 * Option1 the typed text is an identification code, padded when the box is left and looked up with
 * RechercherCodeBarre; with Option2 it is an internal number from 1 to CompteurLivres. Each hit
 * goes into ListeNumerosChoisis from index 1 and into a numbered grid row; removing blanks the
 * clicked row and sets its entry to "0" instead of shifting the rest. NbNumerosChoisis and
 * NbSupprimes give the shown total, and OK hides the window, keeping the list, and shows the print
 * dialog.
 */
#include "printing/lexoj31e.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/codes.h"
#include "core/documents.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "printing/frame.h"
#include "printing/lexoj31.h"

namespace printing {

using core::FrEn;
using platform::ui::dialogs;
using platform::ui::Screens;

namespace {

// Widths in twips of the number, typed code, title and author columns; Form_Load converts them
// with the logical DPI, so 1500 twips at 96 dpi is 100 pixels.
constexpr int kLargeursTwips[4] = {400, 1500, 5000, 4000};
// Rows the grid shows at once: from the 13th entry on, adding scrolls.
constexpr int kLignesVisibles = 12;

void Refuser(const QString& fr, const QString& en) {
  dialogs().beep();
  dialogs().message(FrEn(fr, en), platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
}

void PasTrouve() {
  Refuser(QStringLiteral("Aucun document correspondant à la sélection !!"),
          QStringLiteral("No document corresponding to this selection !!"));
}

}  // namespace

Lexoj31E::Lexoj31E() {
  auto* principal = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  Frame1 = new QGroupBox(this);
  auto* numeros = new QVBoxLayout(Frame1);
  Option1 = new QRadioButton(Frame1);
  Option2 = new QRadioButton(Frame1);
  numeros->addWidget(Option1);
  numeros->addWidget(Option2);
  haut->addWidget(Frame1);
  saisie_no = new QLineEdit(this);
  Command1 = new QPushButton(this);
  Command2 = new QPushButton(this);
  haut->addWidget(saisie_no);
  haut->addWidget(Command1);
  haut->addWidget(Command2);
  principal->addLayout(haut);

  Grille1 = new QTableWidget(0, 4, this);
  Grille1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grille1->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grille1->setSelectionMode(QAbstractItemView::SingleSelection);
  Grille1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  Grille1->verticalHeader()->setVisible(false);
  Grille1->horizontalHeader()->setVisible(false);
  // Tall enough for twelve rows of default height plus the frame above and below.
  Grille1->setMinimumHeight(kLignesVisibles * Grille1->verticalHeader()->defaultSectionSize() +
                            2 * Grille1->frameWidth());
  principal->addWidget(Grille1);

  auto* bas = new QHBoxLayout;
  Message = new QLabel(this);
  OK_sortie = new QPushButton(QStringLiteral("OK"), this);
  bas->addWidget(Message);
  bas->addStretch();
  bas->addWidget(OK_sortie);
  principal->addLayout(bas);

  Option1->setChecked(true);

  platform::ui::relier(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  platform::ui::relier(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  platform::ui::relier(OK_sortie, &QPushButton::clicked, this, [this] { OK_sortie_Click(); });
  platform::ui::relier(Grille1, &QTableWidget::cellClicked, this, [this](int ligne, int) { Grille1_Click(ligne); });
  // The filter catches focus loss on saisie_no, so padding runs whenever the box is left.
  saisie_no->installEventFilter(this);
}

void Lexoj31E::Form_Load() {
  const double pixelsParTwip = Grille1->logicalDpiX() / 1440.0;
  for (int c = 0; c < 4; ++c) Grille1->setColumnWidth(c, int(kLargeursTwips[c] * pixelsParTwip));
  setWindowTitle(FrEn(QStringLiteral("Constitution d'une liste de documents à imprimer par leur numéro"),
                      QStringLiteral("Create a list of documents to print with their numbers")));
  Frame1->setTitle(FrEn(QStringLiteral("Numéros"), QStringLiteral("Numbers")));
  Option1->setText(QStringLiteral("Identification"));
  Option2->setText(FrEn(QStringLiteral("Interne"), QStringLiteral("Inside")));
  Command1->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  Command2->setText(FrEn(QStringLiteral("Supprimer"), QStringLiteral("Suppress")));
  NbNumerosChoisis = 0;
  NbSupprimes = 0;
  // -1 means no row clicked yet, which Command2_Click ignores.
  PositionListe = -1;
}

void Lexoj31E::saisie_no_LostFocus() {
  // The one padding rule of typed numbers: never cut, an empty box stays empty.
  if (!Option1->isChecked()) return;
  const QString complete = core::CompleterCodeBarre(saisie_no->text(), core::Nbzeraut);
  if (complete != saisie_no->text()) saisie_no->setText(complete);
}

void Lexoj31E::Command1_Click() {
  if (!Option1->isChecked() && !Option2->isChecked()) return;
  // NbNumerosChoisis also counts removed rows, so a removed entry still takes one of the
  // kCapaciteChoix places.
  if (NbNumerosChoisis >= kCapaciteChoix) {
    Refuser(QStringLiteral("La liste est limitée à %1 documents !!").arg(kCapaciteChoix),
            QStringLiteral("The list is limited to %1 documents !!").arg(kCapaciteChoix));
    return;
  }
  QString titre, auteur;
  int count = 0;
  if (Option1->isChecked()) {
    // Only a count of exactly one is accepted: zero is reported as no match, two or more as
    // ambiguous.
    core::RechercherCodeBarre(saisie_no->text(), core::NoLivreCourant, titre, auteur, count);
    if (count == 0) return PasTrouve();
    if (count > 1)
      return Refuser(QStringLiteral("Plusieurs documents correspondant à ce numéro d'identification !!"),
                     QStringLiteral("Many documents corresponding to this identification number !!"));
  } else {
    const long long numero = core::Val(saisie_no->text());
    // Numbers not above 0 or above CompteurLivres are refused before any read.
    if (numero <= 0 || numero > core::CompteurLivres) return PasTrouve();
    // Set before LireLigneDocument and read again by Ajouter, which stores it as the list entry.
    core::NoLivreCourant = numero;
    int exclu = 0;
    LireLigneDocument(titre, auteur, count, exclu);
    if (count == 0) return PasTrouve();  // a deleted document
  }
  Ajouter(titre, auteur);
}

void Lexoj31E::Ajouter(const QString& titre, const QString& auteur) {
  // Entries start at index 1, matching the number shown in column 0; the grid row is n - 1.
  const int n = int(++NbNumerosChoisis);
  ListeNumerosChoisis[std::size_t(n)] = core::Str(core::NoLivreCourant);
  Grille1->setRowCount(n);
  const QString cellules[4] = {core::Str(n), saisie_no->text(), titre, auteur};
  for (int c = 0; c < 4; ++c) Grille1->setItem(n - 1, c, new QTableWidgetItem(cellules[c]));
  saisie_no->clear();
  saisie_no->setFocus();
  MajMessage();
  Grille1->setCurrentCell(n - 1, 0);
  Grille1->selectRow(n - 1);
  // Past twelve rows, row n - 12 goes to the top so the new row is the twelfth visible: the 13th
  // entry puts row 1 at the top.
  if (n > kLignesVisibles) Grille1->scrollToItem(Grille1->item(n - kLignesVisibles, 0), QAbstractItemView::PositionAtTop);
}

void Lexoj31E::Grille1_Click(int ligne) { PositionListe = ligne; }

void Lexoj31E::Command2_Click() {
  // Nothing to remove until a row of this grid was clicked.
  if (PositionListe < 0 || PositionListe >= Grille1->rowCount()) return;
  // The row is blanked, not removed, so grid row r keeps matching ListeNumerosChoisis at index r +
  // 1.
  for (int c = 0; c < 4; ++c)
    if (QTableWidgetItem* i = Grille1->item(PositionListe, c)) i->setText(QString());
  QString& entree = ListeNumerosChoisis[std::size_t(PositionListe + 1)];
  // Only a nonzero entry is counted, so removing the same row twice counts once.
  if (core::Val(entree) != 0) {
    entree = QStringLiteral("0");
    ++NbSupprimes;
  }
  saisie_no->clear();
  saisie_no->setFocus();
  MajMessage();
}

// Entries added minus entries removed: 5 added and 2 removed shows "3 documents".
void Lexoj31E::MajMessage() { Message->setText(core::Str(NbNumerosChoisis - NbSupprimes) + QStringLiteral(" documents")); }

void Lexoj31E::OK_sortie_Click() {
  // Hidden, not unloaded, so the list stays for the print dialog.
  Screens::hide<Lexoj31E>();
  Screens::show<Lexoj31>();
}

void Lexoj31E::closeEvent(QCloseEvent* e) try {
  // The window frame does what OK does: the list stays.
  e->ignore();
  OK_sortie_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

bool Lexoj31E::eventFilter(QObject* o, QEvent* e) try {
  if (o == saisie_no && e->type() == QEvent::FocusOut) saisie_no_LostFocus();
  return QWidget::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

}  // namespace printing
