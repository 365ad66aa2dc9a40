#pragma once
// A member's loan history, newest first, opened from the member search. It replaces the
// desk, which it shows again on "Retour".

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace circulation {

class Lexoj21J : public QWidget {
  Q_OBJECT
 public:
  Lexoj21J();
  void Form_Load();
  void SSCommand1_Click();

  QLabel* Nom_adherent;
  QListWidget* Liste_documents;
  QPushButton* SSCommand1;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace circulation
