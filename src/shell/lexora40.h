#pragma once
// The main window: start-up object and hub of the program.

#include <QLabel>
#include <QString>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>
#include <functional>

#include "shell/targets.h"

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
  void demarrer();
  void appliquerDroits();
};

// The repair of the damaged catalogue at `chemin`, once the user has asked for it, from
// start-up, the error routine or the settings screen: the catalogue is closed when it is
// open, the file repaired (`reparer`, which says what it did and whether the file is sound),
// then opened again (RouvrirCatalogue). At start-up a file the repair could not mend is not
// opened. Returns whether the catalogue is open afterwards.
bool ReparerCatalogue(const QString& chemin,
                      const std::function<bool(const QString&)>& reparer = ReparationFichier);

// Opens the catalogue again, where start-up opens it, once maintenance has let its file go:
// a file that cannot be used is refused with its reason as start-up refuses it, followed by
// `note`, and no repair is offered. Returns whether the catalogue is open.
bool RouvrirCatalogue(const QString& note = {});

}  // namespace shell
