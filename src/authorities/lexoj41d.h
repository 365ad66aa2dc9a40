/*
 * Declares the media-code dialog, whose widgets are public members. Form_Load must be called after
 * construction to fill the list and the captions.
 */
#pragma once
// The library's own media: list, add, delete.

#include <QDialog>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace authorities {

class Lexoj41D : public QDialog {
  Q_OBJECT
 public:
  Lexoj41D();
  void Form_Load();

  void Code_Support_Change();
  void Type_support_Change();
  void Command1_Click();  // add
  void Command2_Click();  // delete the selected line
  void Command3D1_Click();

  QListWidget* ListeSupports;
  QLabel* Label1;
  QLineEdit* Type_support;
  QLabel* Label2;
  QLineEdit* Code_Support;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3D1;

 protected:
  // Escape and window closing take the OK button's path, and any exception goes to
  // ErreurGestionnaire instead of into Qt.
  void reject() override try { Command3D1_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace authorities
