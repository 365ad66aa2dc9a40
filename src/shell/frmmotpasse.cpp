/*
 * Asks for the password once per run and records the answer in EtatMotPasse: "O" when the entry
 * matches the stored hash, "N" when it does not or when the user leaves by Back, by closing the
 * window or by Escape. Lexora40 shows this dialog modally and then keeps most of its commands off
 * when the answer is "N".
 */
#include "shell/frmmotpasse.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/password.h"
#include "shell/state.h"

namespace shell {

frmmotpasse::frmmotpasse() {
  Texte1 = new QLineEdit;
  Texte1->setEchoMode(QLineEdit::Password);
  Valider = new QPushButton;
  // Enter in the box presses Valider.
  Valider->setDefault(true);
  SSCommand1 = new QPushButton;
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Valider);
  boutons->addWidget(SSCommand1);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Texte1);
  v->addLayout(boutons);
  platform::ui::relier(Texte1, &QLineEdit::textChanged, this, &frmmotpasse::Texte1_Change);
  platform::ui::relier(Valider, &QPushButton::clicked, this, &frmmotpasse::Valider_Click);
  platform::ui::relier(SSCommand1, &QPushButton::clicked, this, &frmmotpasse::SSCommand1_Click);
}

void frmmotpasse::Form_Load() {
  // VerifierMotDePasse compares against MotPasseStocke, so the stored hash must be read here
  // before any click on Valider.
  LireMotDePasse();
  const bool fr = core::Francais();
  setWindowTitle(fr ? QStringLiteral("Mot de passe") : QStringLiteral("Password"));
  Valider->setText(fr ? QStringLiteral("Valider") : QStringLiteral("OK"));
  SSCommand1->setText(fr ? QStringLiteral("Retour") : QStringLiteral("Back"));
}

void frmmotpasse::Texte1_Change() { LimiterLongueurMotPasse(Texte1); }

void frmmotpasse::Valider_Click() {
  // The check runs a full hash derivation, which takes a noticeable moment.
  platform::ui::WaitCursor sablier;
  EtatMotPasse = VerifierMotDePasse(Texte1->text()) ? QStringLiteral("O") : QStringLiteral("N");
  platform::ui::Screens::unload<frmmotpasse>();
}

// Going back without an answer is no answer: the run is restricted.
void frmmotpasse::SSCommand1_Click() {
  EtatMotPasse = QStringLiteral("N");
  platform::ui::Screens::unload<frmmotpasse>();
}

void frmmotpasse::closeEvent(QCloseEvent* e) try {
  // Qt does not close the window itself, so every way out goes through the same unload as Back.
  e->ignore();
  SSCommand1_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

// Escape ends the dialog as Back does.
void frmmotpasse::reject() try { SSCommand1_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace shell
