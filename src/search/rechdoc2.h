#pragma once
// The completion-length dialog: how many key characters make a value box load its list.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace search {

class Rechdoc2 : public QDialog {
  Q_OBJECT
 public:
  Rechdoc2();
  void Form_Load();
  void Valider_Click();

  QLineEdit* Nbcar;
  QLabel* Label1;
  QPushButton* Valider;
};

// Writes core::Nbrechcar into the settings row.
void SauverNbRechCar();

}  // namespace search
