#pragma once
// The member chooser: the desk opens it when a typed name, or a card, fits several members.
// OK or a double-click opens the picked member at the desk.

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace circulation {

class Lexoj21C : public QDialog {
  Q_OBJECT
 public:
  Lexoj21C();
  void Form_Load();
  void SSCommand1_Click();
  void ListeAdherents_DblClick();
  void SSCommand2_Click();

  // Lines "name, first name", filled by RemplirNomsAdherentsChoix.
  QListWidget* ListeAdherents;
  QPushButton *SSCommand1, *SSCommand2;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace circulation
