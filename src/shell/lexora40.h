/*
 * Declares the main window: six command buttons, each of which unloads it and opens another screen
 * or the quit dialog, a status bar and labelled pictures.
 */
#pragma once
// The main window: start-up object and hub of the program.

#include <QLabel>
#include <QString>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace shell {

class Lexora40 : public QWidget {
  Q_OBJECT
 public:
  Lexora40();
  void Form_Load();

  void Command3D1_Click();
  void Command3D2_Click();
  void Command3D3_Click();
  void Command3D4_Click();
  void Command3D5_Click();
  void Command3D6_Click();

  QPushButton *Command3D1, *Command3D2, *Command3D3, *Command3D4, *Command3D5, *Command3D6;
  QStatusBar* StatusBar1;
  QLabel* Panel1;
  QLabel* Panel2;
  QLabel* Panel3;  // the data directory
  QLabel *Label1, *Label2, *Label3, *Label4;
  QLabel *Image1, *Image2, *Image3;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Runs only while InitFaite is not "O", and it can end the program.
  void demarrer();
  void appliquerDroits();
};

}  // namespace shell
