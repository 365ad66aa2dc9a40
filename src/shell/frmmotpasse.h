#pragma once
// The password prompt, asked once per run when the settings require a password.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

class frmmotpasse : public QDialog {
  Q_OBJECT
 public:
  frmmotpasse();
  void Form_Load();
  void Texte1_Change();
  void Valider_Click();
  void SSCommand1_Click();

  QLineEdit* Texte1;
  QPushButton* Valider;
  QPushButton* SSCommand1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
};

}  // namespace shell
