#pragma once
// The password change dialog, opened from the settings screen.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace shell {

class Chgmtp : public QDialog {
  Q_OBJECT
 public:
  Chgmtp();
  void Form_Load();
  void Anc_mtp_Change();
  void Anc_mtp_LostFocus();
  void New_mtp1_Change();
  void new_mtp2_Change();
  void OK_Click();
  void Retour_Click();

  QLineEdit* Anc_mtp;
  QLineEdit* New_mtp1;
  QLineEdit* new_mtp2;
  QPushButton* OK;
  QPushButton* Retour;
  QLabel *Label1, *Label2, *Label4;

  // True once the old password was given (or none is set): only then can OK store.
  bool AncienVerifie = false;
  // Checking the old password costs a full hash derivation: it runs when typing pauses,
  // when the box loses the focus and at OK, never at every key.
  QTimer* Verification;
  // Set when the check opened the new-password boxes while OK was held down: that click
  // must not store the two boxes the user has not seen yet.
  bool OuvertPendantOK = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void ouvrirNouveau();
  void verifierAncien();
};

}  // namespace shell
