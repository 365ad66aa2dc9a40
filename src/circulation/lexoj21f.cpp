/*
 * Builds the document status screen: an entry line with its Enter button, an error line, three
 * document lines, three loan lines, the reservation queue and the bottom buttons. Entree_Click
 * trims the entry and sends it either to the bar-code search or to the title search, which fill
 * the labels and the list. document_ is set from outside through setDocument and is what the
 * cancel and Hist. buttons act on. While document_ is 0, both buttons do nothing. Retour and the
 * close box unload the screen and show the desk again.
 */
#include "circulation/lexoj21f.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/reservations.h"
#include "circulation/status.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/lexoj21k.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21F::Lexoj21F() {
  Label1 = new QLabel;
  CodeBarre = new QLineEdit;
  Entree = new QPushButton;
  // Lines that quote the document, its borrowers or what was typed: cut to the window.
  for (QLabel** l : {&InfoDoc1, &InfoDoc2, &InfoDoc3, &InfoPret1, &InfoPret2, &InfoPret3, &Message_erreur})
    *l = new platform::ui::LibelleElide;
  Liste_reservation = new QListWidget;
  // The fixed-pitch font keeps the columns of the queue lines aligned.
  Liste_reservation->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Suppr_reservation = new QPushButton;
  Historique = new QPushButton;
  Retour = new QPushButton;
  auto* v = new QVBoxLayout(this);
  auto* saisie = new QHBoxLayout;
  saisie->addWidget(Label1);
  saisie->addWidget(CodeBarre, 1);
  saisie->addWidget(Entree);
  v->addLayout(saisie);
  v->addWidget(Message_erreur);
  // The document lines come first, then the loan lines, all between the error line and the queue.
  for (QLabel* l : {InfoDoc1, InfoDoc2, InfoDoc3, InfoPret1, InfoPret2, InfoPret3}) v->addWidget(l);
  v->addWidget(Liste_reservation, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Suppr_reservation);
  boutons->addWidget(Historique);
  boutons->addStretch(1);
  boutons->addWidget(Retour);
  v->addLayout(boutons);
  Entree->setDefault(true);
  platform::ui::relier(Entree, &QPushButton::clicked, this, &Lexoj21F::Entree_Click);
  // The scanner's carriage return arrives as the Enter key.
  platform::ui::relier(CodeBarre, &QLineEdit::returnPressed, this, &Lexoj21F::Entree_Click);
  platform::ui::relier(Suppr_reservation, &QPushButton::clicked, this, &Lexoj21F::Suppr_reservation_Click);
  platform::ui::relier(Historique, &QPushButton::clicked, this, &Lexoj21F::Historique_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Lexoj21F::Retour_Click);
}

void Lexoj21F::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Etat d'un document"), QStringLiteral("Document status")));
  Label1->setText(FrEn(QStringLiteral("No ou Titre du document"), QStringLiteral("Nbr or document title")));
  Entree->setText(FrEn(QStringLiteral("Entrée"), QStringLiteral("Enter")));
  Suppr_reservation->setText(FrEn(QStringLiteral("Suppression de réservation"), QStringLiteral("Suppress a reservation")));
  Historique->setText(QStringLiteral("Hist."));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj21F::Entree_Click() {
  const QString entree = core::Trim(CodeBarre->text());
  // Blank or all-space input does nothing; trimming also keeps stray spaces from a scanner out of
  // the tests below.
  if (entree.isEmpty()) return;
  if (EntreeEstCodeBarre(entree)) {
    // When RefuserCodeBarreTropLong returns true, the search is not run.
    if (RefuserCodeBarreTropLong(entree)) return;
    // Errors in either search are caught by runTrapped, so the screen stays up with what it
    // showed.
    core::runTrapped([] { EtatDocParCodeBarre(); });
  } else {
    core::runTrapped([] { EtatDocParTitre(); });
  }
}

void Lexoj21F::Suppr_reservation_Click() {
  QListWidgetItem* item = Liste_reservation->currentItem();
  // No current line, an unselected one, or no document shown yet (document_ 0) leaves nothing to
  // cancel.
  if (!item || !item->isSelected() || document_ == 0) return;
  platform::ui::WaitCursor sablier;
  // The member travels with its line, so a member who has left can still be taken out.
  const long long membre = item->data(Qt::UserRole).toLongLong();
  // On failure the line is kept, so the queue is not shortened for a cancel that did not happen.
  if (!core::runTrapped([&] { AnnulerReservation(document_, membre); })) return;
  // The row is found afresh from the item before it is taken out and freed.
  delete Liste_reservation->takeItem(Liste_reservation->row(item));
}

void Lexoj21F::Historique_Click() {
  if (document_ == 0) return;
  core::runTrapped([this] {
    // NoLivreCourant is set first, because the record check on the next line is taken as this
    // document's.
    core::NoLivreCourant = document_;
    if (core::LireFicheLivre() == 0) return;  // deleted since it was shown
    notice::MontrerHistoriqueDocument(document_);
  });
}

void Lexoj21F::Retour_Click() {
  // Unload before show puts the desk back in place of this screen.
  Screens::unload<Lexoj21F>();
  Screens::show<Lexoj21>();
}

void Lexoj21F::closeEvent(QCloseEvent* e) try {
  // The close box is refused and sent through Retour; a throw goes to the shared error handler.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace circulation
