#pragma once
// The data-directory chooser, shown while the current directory holds no database.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace shell {

class Changdir : public QDialog {
  Q_OBJECT
 public:
  Changdir();
  void Form_Load();

  void Drive1_Change();
  void Dir1_Change();  // the directory picked in Dir1 becomes current at once
  void SSCommand1_Click();
  void Annuler_Click();

  // Makes `path` the directory of the list (and so the current directory).
  void choisir(const QString& path);

  // Set when the user gave up choosing.
  inline static bool Abandon = false;

  QComboBox* Drive1;
  QListWidget* Dir1;
  QLabel* Chemin;
  QPushButton* SSCommand1;
  QPushButton* Annuler;

 private:
  void remplirDir1();
};

}  // namespace shell
