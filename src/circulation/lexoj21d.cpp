/*
 * Builds the title chooser: a fixed-pitch list of whole document lines above OK and Back.
 * SSCommand1_Click turns the selected row into a document number taken from core::ListeAffichage,
 * stores it in NoLivreCourant and unloads the dialog. It then dispatches on ContexteChoix: a
 * return or a loan runs directly, while the status and reservation contexts call the hooks their
 * screens installed. Back and the close box only unload.
 */
#include "circulation/lexoj21d.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/loans.h"
#include "circulation/state.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/largeur_lignes.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21D::Lexoj21D() {
  ListeDocuments = new platform::ui::ListeLignesEntieres;  // titles whole
  // Fixed pitch keeps the columns of the document lines aligned.
  ListeDocuments->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  SSCommand1 = new QPushButton;
  SSCommand2 = new QPushButton;
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(SSCommand1);
  boutons->addWidget(SSCommand2);
  auto* v = new QVBoxLayout(this);
  v->addWidget(ListeDocuments, 1);
  v->addLayout(boutons);
  platform::ui::relier(SSCommand1, &QPushButton::clicked, this, &Lexoj21D::SSCommand1_Click);
  platform::ui::relier(SSCommand2, &QPushButton::clicked, this, &Lexoj21D::SSCommand2_Click);
  platform::ui::relier(ListeDocuments, &QListWidget::itemDoubleClicked, this, &Lexoj21D::ListeDocuments_DblClick);
}

void Lexoj21D::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Choix d'un document par son titre"), QStringLiteral("Choice of document by its title")));
  SSCommand1->setText(QStringLiteral("OK"));
  SSCommand2->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj21D::SSCommand1_Click() {
  const int ligne = ListeDocuments->currentRow();
  // Row r maps to ListeAffichage[r + 1]. With a capacity of 100, row 99 reads index 100, while row
  // 100 and beyond are ignored, as is a list with no current row (-1).
  if (ligne < 0 || ligne + 1 > core::kCapaciteListe) return;
  NoLivreCourant = core::Val(core::ListeAffichage[std::size_t(ligne + 1)]);
  // NoLivreCourant is set and the dialog is gone before any action runs.
  Screens::unload<Lexoj21D>();
  switch (ContexteChoix) {
    case kChoixRetour: EffectuerRetour(); break;
    case kChoixPret: EffectuerPret(); break;
    case kChoixEtat:
      // An empty hook, when no screen has installed one, makes the choice only close the chooser.
      if (ChoixEtatDocument) ChoixEtatDocument();
      break;
    case kChoixReservation:
      if (ChoixReservationDocument) ChoixReservationDocument();
      break;
    // Any other context just closes the chooser with NoLivreCourant set.
    default: break;
  }
}

void Lexoj21D::ListeDocuments_DblClick() { SSCommand1_Click(); }

void Lexoj21D::SSCommand2_Click() {
  Screens::unload<Lexoj21D>();
}

void Lexoj21D::closeEvent(QCloseEvent* e) try {
  // The close box is refused and sent through Back; a throw there goes to the shared error handler
  // instead of leaving the event.
  e->ignore();
  SSCommand2_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace circulation
