#pragma once
// Creation of a storage place that the user typed in a page of the document editor and
// that the table lacks. The page fills the place box before showing it.

#include <QDialog>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace authorities {

class Lexoj11Y : public QDialog {
  Q_OBJECT
 public:
  Lexoj11Y();
  void Form_Load();

  void LieuRangement_Change();
  void Valider_Click();
  void Retour_Click();

  QLabel* Label1;
  QLineEdit* LieuRangement;
  QPushButton* Valider;
  QPushButton* Retour;

 protected:
  // Closing through the window frame or Escape is the back button.
  void reject() override try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace authorities
