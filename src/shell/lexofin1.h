#pragma once
// The quit dialog: ends the program, goes back, or opens the tools, the import or About.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace shell {

class Lexofin1 : public QWidget {
  Q_OBJECT
 public:
  Lexofin1();
  void Form_Load();
  void OK_Click();
  void Retour_Click();
  void Outils_Click();
  void Importer_Click();
  void Command3D1_Click();

  QPushButton *OK, *Retour, *Outils, *Importer, *Command3D1;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

class LexoMarel : public QWidget {
  Q_OBJECT
 public:
  LexoMarel();
  void Form_Load();
  void Command3D1_Click();

  QLabel* Image1;
  QLabel* Nom;
  QPushButton* Command3D1;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace shell
