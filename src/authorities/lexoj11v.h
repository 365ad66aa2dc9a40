#pragma once
// Creation of an audiovisual Dewey code from the disc/video page of the document editor,
// which writes the code into the (disabled) code box; only the label is typed here.

#include <QDialog>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace authorities {

class Lexoj11V : public QDialog {
  Q_OBJECT
 public:
  Lexoj11V();
  void Form_Load();

  void Dewey11_Change();
  void Libelle11_Change();
  void OK_Click();
  void Retour_Click();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Dewey11;
  QLineEdit* Libelle11;
  QPushButton* OK;
  QPushButton* Retour;

 protected:
  // Closing through the window frame or Escape is the cancel button.
  void reject() override try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace authorities
