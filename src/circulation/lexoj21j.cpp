/*
 * Loan history window: a name label and a fixed-font list above a Back button. This file fills
 * neither the label nor the list; Form_Load sets only the title and the button text. Back, or
 * closing the window, unloads the window and shows the desk again.
 */
#include "circulation/lexoj21j.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "core/settings.h"
#include "platform/ui/largeur_lignes.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21J::Lexoj21J() {
  Nom_adherent = new platform::ui::LibelleElide;  // the member as stored, cut to the window
  Liste_documents = new platform::ui::ListeLignesEntieres;  // author and date without scrolling
  Liste_documents->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  SSCommand1 = new QPushButton;
  auto* v = new QVBoxLayout(this);
  v->addWidget(Nom_adherent);
  v->addWidget(Liste_documents, 1);
  v->addWidget(SSCommand1, 0, Qt::AlignRight);
  platform::ui::relier(SSCommand1, &QPushButton::clicked, this, &Lexoj21J::SSCommand1_Click);
}

void Lexoj21J::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Historique des prêts"), QStringLiteral("Take off History")));
  SSCommand1->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj21J::SSCommand1_Click() {
  Screens::unload<Lexoj21J>();
  Screens::show<Lexoj21>();
}

void Lexoj21J::closeEvent(QCloseEvent* e) try {
  // The close is ignored and run as Back so that the desk reappears; exceptions go to
  // ErreurGestionnaire.
  e->ignore();
  SSCommand1_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace circulation
