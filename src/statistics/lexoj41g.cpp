/*
 * Builds a list of documents to delete, one typed or scanned number at a time, then deletes them
 * as one batch. With the Identification option a number is looked up as a barcode, padded by
 * saisie_no_LostFocus; with the Interne option it is the internal document number. Command1_Click
 * checks capacity, existence and duplicates, then Ajouter appends the internal number to numeros_
 * and a row to Grille1. OK_sortie_Click checks the list with RefusSuppressionEnSerie, asks for
 * confirmation and passes numeros_ to SupprimerDocumentsEnSerie. Back, Escape and the window frame
 * all unload the screen.
 */
#include "statistics/lexoj41g.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/codes.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "printing/frame.h"
#include "statistics/batch_deletion.h"

namespace statistics {

using core::FrEn;
using platform::ui::Screens;

namespace {

// Column widths in twips, at 1440 to the inch, for the row number, the number as typed, the title
// and the author. Form_Load turns them into pixels.
constexpr int kLargeursTwips[4] = {400, 1500, 5000, 4000};
constexpr int kLignesVisibles = 12;

void Refuser(const QString& fr, const QString& en) {
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(FrEn(fr, en), platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

void PasTrouve() {
  Refuser(QStringLiteral("Aucun document correspondant à la sélection !!"),
          QStringLiteral("No document corresponding to this selection !!"));
}

}  // namespace

Lexoj41G::Lexoj41G() {
  Frame1 = new QGroupBox(this);
  Option1 = new QRadioButton(Frame1);
  Option2 = new QRadioButton(Frame1);
  saisie_no = new QLineEdit(this);
  Command1 = new QPushButton(this);
  Grille1 = new QTableWidget(0, 4, this);
  Message = new QLabel(this);
  OK_sortie = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);

  auto* f = new QHBoxLayout(Frame1);
  f->addWidget(Option1);
  f->addWidget(Option2);
  Grille1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grille1->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grille1->setSelectionMode(QAbstractItemView::SingleSelection);
  Grille1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  Grille1->verticalHeader()->setVisible(false);
  Grille1->horizontalHeader()->setVisible(false);
  // Tall enough for 12 rows plus the frame above and below; Ajouter scrolls by the same count.
  Grille1->setMinimumHeight(kLignesVisibles * Grille1->verticalHeader()->defaultSectionSize() +
                            2 * Grille1->frameWidth());

  auto* v = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  haut->addWidget(Frame1);
  haut->addWidget(saisie_no, 1);
  haut->addWidget(Command1);
  v->addLayout(haut);
  v->addWidget(Grille1, 1);
  auto* bas = new QHBoxLayout;
  bas->addWidget(Message);
  bas->addStretch();
  bas->addWidget(OK_sortie);
  bas->addWidget(Retour);
  v->addLayout(bas);

  Option1->setChecked(true);
  // A scanner's Enter adds the document.
  Command1->setDefault(true);
  // These two buttons never take Enter while they have focus, so Enter stays with Add.
  OK_sortie->setAutoDefault(false);
  Retour->setAutoDefault(false);

  // Focus leaving the number box is caught in eventFilter, which pads the number.
  saisie_no->installEventFilter(this);
  platform::ui::relier(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  platform::ui::relier(OK_sortie, &QPushButton::clicked, this, [this] { OK_sortie_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

bool Lexoj41G::eventFilter(QObject* o, QEvent* e) try {
  if (o == saisie_no && e->type() == QEvent::FocusOut) saisie_no_LostFocus();
  // The event always goes on to the base filter, so the padding never swallows the focus change.
  return QDialog::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

void Lexoj41G::Form_Load() {
  // For example, at 96 dots per inch, 1500 twips give 1500 × 96 / 1440 = 100 pixels.
  const double pixelsParTwip = Grille1->logicalDpiX() / 1440.0;
  for (int c = 0; c < 4; ++c) Grille1->setColumnWidth(c, int(kLargeursTwips[c] * pixelsParTwip));
  setWindowTitle(FrEn(QStringLiteral("Constitution d'une liste de documents à supprimer par leur numéro"),
                      QStringLiteral("Create a list of documents to remove with their numbers")));
  Frame1->setTitle(FrEn(QStringLiteral("Numéros"), QStringLiteral("Numbers")));
  Option1->setText(QStringLiteral("Identification"));
  Option2->setText(FrEn(QStringLiteral("Interne"), QStringLiteral("Inside")));
  Command1->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  // Each load starts with an empty list of numbers.
  numeros_.clear();
}

void Lexoj41G::saisie_no_LostFocus() {
  // The one padding rule of typed numbers: never cut, an empty box stays empty.
  if (!Option1->isChecked()) return;
  const QString complete = core::CompleterCodeBarre(saisie_no->text(), core::Nbzeraut);
  // The box is written only when the padding changed the text.
  if (complete != saisie_no->text()) saisie_no->setText(complete);
}

void Lexoj41G::Command1_Click() {
  // Enter presses Add without leaving the box: the number is padded here too.
  saisie_no_LostFocus();
  // A full list is refused before any search, and the typed number stays in the box.
  if (int(numeros_.size()) >= kCapacite) {
    Refuser(QStringLiteral("La liste est limitée à %1 documents !!").arg(kCapacite),
            QStringLiteral("The list is limited to %1 documents !!").arg(kCapacite));
    return;
  }
  QString titre, auteur;
  int count = 0;
  long long numero = 0;
  if (Option1->isChecked()) {
    core::RechercherCodeBarre(saisie_no->text(), numero, titre, auteur, count);
    if (count == 0) return PasTrouve();
    // A barcode shared by several documents is refused rather than resolved to one of them.
    if (count > 1)
      return Refuser(QStringLiteral("Plusieurs documents correspondant à ce numéro d'identification !!"),
                     QStringLiteral("Many documents corresponding to this identification number !!"));
  } else {
    numero = core::Val(saisie_no->text());
    // A number outside 1 to CompteurLivres cannot be a document. Within that range,
    // LireLigneDocument reads the document made current on the next line.
    if (numero <= 0 || numero > core::CompteurLivres) return PasTrouve();
    core::NoLivreCourant = numero;
    int exclu = 0;
    printing::LireLigneDocument(titre, auteur, count, exclu);
    if (count == 0) return PasTrouve();  // a deleted document
  }
  // Duplicates are checked on the internal number, so a document entered once by barcode and once
  // by internal number is still refused.
  if (std::find(numeros_.begin(), numeros_.end(), numero) != numeros_.end()) {
    Refuser(QStringLiteral("Ce document est déjà dans la liste !!"),
            QStringLiteral("This document is already in the list !!"));
    return;
  }
  // Both ways of entry leave the added document as the current one.
  core::NoLivreCourant = numero;
  Ajouter(numero, titre, auteur);
}

void Lexoj41G::Ajouter(long long numero, const QString& titre, const QString& auteur) {
  numeros_.push_back(numero);
  const int n = int(numeros_.size());
  Grille1->setRowCount(n);
  // The second column shows the number as typed (the padded barcode or the internal number), not
  // the stored internal number.
  const QString cellules[4] = {core::Str(n), saisie_no->text(), titre, auteur};
  for (int c = 0; c < 4; ++c) Grille1->setItem(n - 1, c, new QTableWidgetItem(cellules[c]));
  saisie_no->clear();
  saisie_no->setFocus();
  Message->setText(core::Str(n) + QStringLiteral(" documents"));
  Grille1->setCurrentCell(n - 1, 0);
  Grille1->selectRow(n - 1);
  // From the 13th on, the new row is the last of the 12 shown.
  if (n > kLignesVisibles)
    Grille1->scrollToItem(Grille1->item(n - kLignesVisibles, 0), QAbstractItemView::PositionAtTop);
}

void Lexoj41G::OK_sortie_Click() {
  auto& d = platform::ui::dialogs();
  // A list holding a document out on loan is refused before the question, and again at
  // the deletion; the list stays for another try.
  QString refus;
  // A raised error leaves the list and the screen as they are.
  if (!core::runTrapped([&] { refus = RefusSuppressionEnSerie(numeros_); })) return;
  if (!refus.isEmpty()) {
    SignalerRefusEnSerie(refus);
    return;
  }
  d.beep();
  d.beep();
  // Cancel unloads the screen and drops the list, just as a completed deletion does.
  if (d.message(FrEn(QStringLiteral("Vous voulez réellement supprimer ces documents"),
                     QStringLiteral("Do you really want to remove these documents")),
                platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                core::TitreMessages) == platform::ui::Answer::Ok) {
    // A failed batch is undone and reported; the list stays for another try.
    if (!SupprimerDocumentsEnSerie(numeros_).reussi) return;
  }
  Screens::unload<Lexoj41G>();
}

void Lexoj41G::Retour_Click() { Screens::unload<Lexoj41G>(); }

void Lexoj41G::closeEvent(QCloseEvent* e) try {
  // The window frame and Escape do what the back button does.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

// Escape calls reject, which unloads through Retour_Click like the back button.
void Lexoj41G::reject() try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace statistics
