/*
 * Builds the member loans screen: the member's name and loan count at the top, then the loans and
 * the reservations, each under its own header line. Every text uses one fixed-pitch font. The
 * lists and labels are filled from outside; this file supplies the headers and the two actions.
 * Cancelling a reservation takes the document number stored on the selected line and the member
 * set through setAdherent, then calls AnnulerReservation, and removes the line only when that call
 * succeeds. Retour and the close box unload this screen and show the desk again.
 */
#include "circulation/lexoj21e.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/reservations.h"
#include "core/errors.h"
#include "core/settings.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21E::Lexoj21E() {
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The elided label keeps a long name from widening the window.
  NomAdherent = new platform::ui::LibelleElide;  // the member as stored, cut to the window
  NbEmprunts = new QLabel;
  Label1 = new QLabel;
  Label2 = new QLabel;
  ListeDocuments = new QListWidget;
  Liste_reservation = new QListWidget;
  Suppr_reservation = new QPushButton;
  Retour = new QPushButton;
  // Headers and lines share one fixed-pitch font so the columns line up.
  for (QWidget* w : {static_cast<QWidget*>(NomAdherent), static_cast<QWidget*>(NbEmprunts),
                     static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                     static_cast<QWidget*>(ListeDocuments), static_cast<QWidget*>(Liste_reservation)})
    w->setFont(fixe);
  auto* v = new QVBoxLayout(this);
  v->addWidget(NomAdherent);
  v->addWidget(NbEmprunts);
  v->addWidget(Label1);
  v->addWidget(ListeDocuments, 2);
  v->addWidget(Label2);
  v->addWidget(Liste_reservation, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Suppr_reservation);
  boutons->addStretch(1);
  boutons->addWidget(Retour);
  v->addLayout(boutons);
  platform::ui::relier(Suppr_reservation, &QPushButton::clicked, this, &Lexoj21E::Suppr_reservation_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Lexoj21E::Retour_Click);
}

void Lexoj21E::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Etat des prêts d'un adhérent"), QStringLiteral("Status of doc. taken out")));
  // The runs of spaces place each heading over its column in the fixed-pitch font, so these widths
  // must stay in step with the lines put in the lists.
  Label1->setText(FrEn(QStringLiteral("         Titre                                                              Auteur                     Prêté le           Retour le"),
                       QStringLiteral("         Title                                                              Author                 Take out the     Return the")));
  Label2->setText(FrEn(QStringLiteral("         Titre                                                              Auteur                    Réservé le          "),
                       QStringLiteral("         Title                                                              Author                 Reserved the     ")));
  Suppr_reservation->setText(FrEn(QStringLiteral("Suppression de réservation"), QStringLiteral("Suppress a reservation")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj21E::Suppr_reservation_Click() {
  QListWidgetItem* item = Liste_reservation->currentItem();
  // A current item that is not selected does nothing, so the cancel acts only on a line the user
  // has visibly picked.
  if (!item || !item->isSelected()) return;
  // The wait cursor lasts until the method returns, covering both the cancel and the removal of
  // the line.
  platform::ui::WaitCursor sablier;
  // The document travels with its line: a cancel never shifts the lines below it.
  const long long document = item->data(Qt::UserRole).toLongLong();
  // If the cancel throws, runTrapped reports failure and the line stays in the list.
  if (!core::runTrapped([&] { AnnulerReservation(document, adherent_); })) return;
  // The row is looked up afresh from the item; takeItem detaches it and delete frees it.
  delete Liste_reservation->takeItem(Liste_reservation->row(item));
}

void Lexoj21E::Retour_Click() {
  // Unload comes before show, so the desk appears in place of this screen.
  Screens::unload<Lexoj21E>();
  Screens::show<Lexoj21>();
}

void Lexoj21E::closeEvent(QCloseEvent* e) try {
  // The close box is refused and routed to Retour, so closing the window also brings back the
  // desk.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace circulation
