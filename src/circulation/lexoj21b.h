#pragma once
// The member search: a member picked by "name, first name" is modified, shown with their
// loans and reservations, deleted, or shown with their loan history.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "cataloguing/controls.h"

namespace circulation {

class Lexoj21B : public QWidget {
  Q_OBJECT
 public:
  Lexoj21B();
  void Form_Load();
  void NomAdh_Change();
  void NomAdh_DropDown();
  void Modifier_Click();
  void Retour_Click();

  QRadioButton *Modification, *EtatPrets, *Suppression, *Historique;
  QLabel *Label1, *NbrAdh;
  cataloguing::ListeDeroulante* NomAdh;
  QPushButton *Modifier, *Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void chargerNoms();
};

// Members of the last look-up ("name, first name") into the search screen's name list.
void RemplirNomsAdherentsGestion(int count);

// Installs the desk's member form, member search and fee buttons.
void InstallerEcransAdherents();

}  // namespace circulation
