#pragma once
// The reservation screen: a title chosen in the title chooser is reserved for the member
// the screen showed when it opened; a bar code only shows the document's queue.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace circulation {

class Lexoj21I : public QDialog {
  Q_OBJECT
 public:
  Lexoj21I();
  void Form_Load();
  void OK_Click();
  void Retour_Click();

  // The chooser's reservation of document NoLivreCourant, then its queue.
  void ReserverChoisi();

  // The member the reservations are for, fixed at load; 0 when there is none.
  long long adherent() const { return adherent_; }

  QLineEdit* Codebarre;
  QPushButton *OK, *Retour;
  QLabel *Label1, *Label2, *Message, *Message_erreur;
  QListWidget* List1;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  long long adherent_ = 0;
};

}  // namespace circulation
