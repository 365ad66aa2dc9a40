#pragma once
// The password change dialog, opened from the settings screen.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void ouvrirNouveau();
};

}  // namespace shell
