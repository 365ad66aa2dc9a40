#pragma once
// Creation of a book Dewey code from the book page of the document editor, which writes the
// code into the (disabled) code box; only the label is typed here.

#include <QDialog>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace authorities {

class Lexoj11U : public QDialog {
  Q_OBJECT
 public:
  Lexoj11U();
  void Form_Load();

  void Dewey10_Change();
  void Libelle10_Change();
  void Valider_Click();
  void Abandon_Click();

  QLabel* Label1;
  QLabel* Label2;
  QLineEdit* Dewey10;
  QLineEdit* Libelle10;
  QPushButton* Valider;
  QPushButton* Abandon;

 protected:
  // Closing through the window frame or Escape is the cancel button.
  void reject() override try { Abandon_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace authorities
