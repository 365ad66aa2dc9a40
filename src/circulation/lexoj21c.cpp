/*
 * Builds the member chooser: a list of member lines above OK and Back buttons. OK and a
 * double-click both go through SSCommand1_Click, which looks up the selected line with
 * ChercherAdherentLigne. Only when that look-up reports exactly one match does it unload the
 * chooser and open the member at the desk through AfficherAdherentTransaction. Back and the
 * window's close box only unload the dialog.
 */
#include "circulation/lexoj21c.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/members_lookup.h"
#include "core/errors.h"
#include "core/settings.h"
#include "platform/ui/screens.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21C::Lexoj21C() {
  ListeAdherents = new QListWidget;
  SSCommand1 = new QPushButton;
  SSCommand2 = new QPushButton;
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(SSCommand1);
  boutons->addWidget(SSCommand2);
  auto* v = new QVBoxLayout(this);
  v->addWidget(ListeAdherents, 1);
  v->addLayout(boutons);
  connect(SSCommand1, &QPushButton::clicked, this, &Lexoj21C::SSCommand1_Click);
  connect(SSCommand2, &QPushButton::clicked, this, &Lexoj21C::SSCommand2_Click);
  connect(ListeAdherents, &QListWidget::itemDoubleClicked, this, &Lexoj21C::ListeAdherents_DblClick);
}

void Lexoj21C::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Choix d'un adhérent"), QStringLiteral("Member choice")));
  SSCommand1->setText(QStringLiteral("OK"));
  SSCommand2->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj21C::SSCommand1_Click() {
  const QListWidgetItem* ligne = ListeAdherents->currentItem();
  if (!ligne) return;
  // Homonyms cannot be told apart by their line: nothing happens, the chooser stays.
  int trouves = 0;
  // A throw inside the look-up counts as failure, just like any count other than 1; with no
  // current line the click does nothing at all.
  if (!core::runTrapped([&] { trouves = ChercherAdherentLigne(ligne->text()); }) || trouves != 1) return;
  // The chooser is unloaded before the member is shown, so the display step runs with the dialog
  // already gone.
  Screens::unload<Lexoj21C>();
  core::runTrapped([] { AfficherAdherentTransaction(); });
}

void Lexoj21C::ListeAdherents_DblClick() { SSCommand1_Click(); }

void Lexoj21C::SSCommand2_Click() { Screens::unload<Lexoj21C>(); }

void Lexoj21C::closeEvent(QCloseEvent* e) {
  // The close box is refused and routed to Back, so the window is always torn down through
  // Screens::unload like the button.
  e->ignore();
  SSCommand2_Click();
}

}  // namespace circulation
