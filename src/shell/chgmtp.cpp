/*
 * A two-step password-change dialog: the new-password boxes stay disabled until the old password
 * is checked, and the old box is then locked. The check runs 300 ms after the last keystroke in
 * the old box, when that box loses focus, or on OK. With no stored password, leaving the old box
 * is enough. OK stores the new password only once the check has passed and both new boxes match.
 * Every way of closing goes through Retour_Click.
 */
#include "shell/chgmtp.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "shell/password.h"
#include "shell/state.h"

namespace shell {

Chgmtp::Chgmtp() {
  const auto boite = [] {
    auto* b = new QLineEdit;
    b->setEchoMode(QLineEdit::Password);
    return b;
  };
  Anc_mtp = boite();
  New_mtp1 = boite();
  new_mtp2 = boite();
  OK = new QPushButton(QStringLiteral("OK"));
  // A click on OK leaves the focus in the old-password box, so OK runs the check itself.
  OK->setFocusPolicy(Qt::TabFocus);
  Retour = new QPushButton;
  Label1 = new QLabel;
  Label2 = new QLabel;
  Label4 = new QLabel;
  auto* form = new QFormLayout;
  form->addRow(Label1, Anc_mtp);
  form->addRow(Label2, New_mtp1);
  form->addRow(Label4, new_mtp2);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(OK);
  boutons->addWidget(Retour);
  auto* v = new QVBoxLayout(this);
  v->addLayout(form);
  v->addLayout(boutons);
  Verification = new QTimer(this);
  Verification->setSingleShot(true);
  // Each change restarts the timer, so the check runs once typing pauses for 300 ms rather than on
  // every keystroke.
  Verification->setInterval(300);
  platform::ui::relier(Verification, &QTimer::timeout, this, &Chgmtp::verifierAncien);
  Anc_mtp->installEventFilter(this);
  platform::ui::relier(Anc_mtp, &QLineEdit::textChanged, this, &Chgmtp::Anc_mtp_Change);
  platform::ui::relier(New_mtp1, &QLineEdit::textChanged, this, &Chgmtp::New_mtp1_Change);
  platform::ui::relier(new_mtp2, &QLineEdit::textChanged, this, &Chgmtp::new_mtp2_Change);
  platform::ui::relier(OK, &QPushButton::clicked, this, &Chgmtp::OK_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Chgmtp::Retour_Click);
}

void Chgmtp::Form_Load() {
  New_mtp1->setEnabled(false);
  new_mtp2->setEnabled(false);
  AncienVerifie = false;
  OuvertPendantOK = false;
  NoEnregistrement = 1;
  LireMotDePasse();
  const bool fr = core::Francais();
  setWindowTitle(fr ? QStringLiteral("Changement de mot de passe") : QStringLiteral("Change password"));
  Label1->setText(fr ? QStringLiteral("Ancien mot de passe") : QStringLiteral("Old password"));
  Label2->setText(fr ? QStringLiteral("Nouveau mot de passe") : QStringLiteral("New password"));
  Label4->setText(QStringLiteral("Validation"));
  Retour->setText(fr ? QStringLiteral("Retour") : QStringLiteral("back"));
}

void Chgmtp::ouvrirNouveau() {
  AncienVerifie = true;
  // Records whether the boxes opened while OK was held down, so the click that follows does not
  // store the still-empty new password.
  OuvertPendantOK = OK->isDown();
  New_mtp1->setEnabled(true);
  new_mtp2->setEnabled(true);
  // Locked so the old password cannot change after its check.
  Anc_mtp->setEnabled(false);
  New_mtp1->setFocus();
}

void Chgmtp::verifierAncien() {
  Verification->stop();
  // Once checked, later timer ticks, focus losses and OK clicks do nothing here.
  if (AncienVerifie) return;
  // An empty answer cannot be a password that is set: no need to pay for the check.
  if (!MotPasseStocke.isEmpty() && core::Trim(Anc_mtp->text()).isEmpty()) return;
  if (VerifierMotDePasse(Anc_mtp->text())) ouvrirNouveau();
}

void Chgmtp::Anc_mtp_Change() {
  LimiterLongueurMotPasse(Anc_mtp);
  if (!AncienVerifie) Verification->start();
}

void Chgmtp::Anc_mtp_LostFocus() {
  if (AncienVerifie) return;
  // With no stored password, leaving the box opens the new boxes whatever was typed.
  if (MotPasseStocke.isEmpty()) ouvrirNouveau();
  else verifierAncien();
}

void Chgmtp::New_mtp1_Change() { LimiterLongueurMotPasse(New_mtp1); }

void Chgmtp::new_mtp2_Change() { LimiterLongueurMotPasse(new_mtp2); }

void Chgmtp::OK_Click() {
  // Nothing is stored before the old password was checked. When the check runs here, it
  // only opens the new-password boxes, which are still to be typed.
  if (!AncienVerifie) {
    verifierAncien();
    return;
  }
  // Swallows only the click during which the boxes opened; the next OK stores.
  if (OuvertPendantOK) {
    OuvertPendantOK = false;
    return;
  }
  // Two empty boxes compare equal, so an empty new password passes this test.
  if (New_mtp1->text() != new_mtp2->text()) {
    platform::ui::dialogs().beep();
    platform::ui::dialogs().message(core::FrEn(QStringLiteral("A la validation, le mot de passe n'est pas le même ??"),
                                               QStringLiteral("At validation, password is not the same ??")),
                                    platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  // When runTrapped reports failure, the dialog stays open with what was typed.
  if (!core::runTrapped([this] { EcrireMotDePasse(New_mtp1->text()); })) return;
  platform::ui::Screens::unload<Chgmtp>();
}

void Chgmtp::Retour_Click() {
  // Stopped so a pending check cannot run after the screen is unloaded.
  Verification->stop();
  platform::ui::Screens::unload<Chgmtp>();
}

// Exceptions go to ErreurGestionnaire rather than escaping into Qt's event dispatch.
bool Chgmtp::eventFilter(QObject* o, QEvent* e) try {
  // QLineEdit has no lost-focus signal, so focus loss is caught here; the event still goes on to
  // the base filter.
  if (o == Anc_mtp && e->type() == QEvent::FocusOut) Anc_mtp_LostFocus();
  return QDialog::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

void Chgmtp::closeEvent(QCloseEvent* e) try {
  // The close is ignored and Retour_Click unloads the screen instead, so the close button, Escape
  // (reject) and Retour all end the same way.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void Chgmtp::reject() try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace shell
