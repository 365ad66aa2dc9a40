#pragma once
// Creation of a class code that the user typed in a page of the document editor and that
// the table lacks. The page fills the code and label boxes before showing it.

#include <QDialog>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace authorities {

class Lexoj11X : public QDialog {
  Q_OBJECT
 public:
  Lexoj11X();
  void Form_Load();

  void Code_Change();
  void Libelle_Change();
  void Valider_Click();
  void Retour_Click();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Code;
  QLineEdit* Libelle;  // "Libellé"
  QPushButton* Valider;
  QPushButton* Retour;

 protected:
  // Closing through the window frame or Escape is the back button.
  void reject() override try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace authorities
