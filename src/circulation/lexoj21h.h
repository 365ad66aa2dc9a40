#pragma once
// The fee screen: a member picked by name, the date their fee is paid until, and a new date
// stored for them, or for the member open at the desk when none was picked.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "cataloguing/controls.h"

namespace circulation {

class Lexoj21H : public QWidget {
  Q_OBJECT
 public:
  Lexoj21H();
  void Form_Load();
  void Nom_adh_Change();
  void Nom_adh_DropDown();
  void Nom_adh_Click();  // a list line chosen
  void OK_Click();
  void Back_Click();

  cataloguing::ListeDeroulante* Nom_adh;
  QLabel *Label1, *Nbradh, *Valid_cotis, *Label3, *Label2;
  QLineEdit* Nouvel_valid;
  QPushButton *OK, *Back;

  // The member picked from the list; 0 while none is.
  long long choisi() const { return choisi_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void chargerNoms();
  long long choisi_ = 0;
};

// Members of the last look-up ("name, first name") into the fee screen's name list.
void RemplirNomsAdherentsCotisation(int count);
// Shows the fee date of the current member (core::TableAdher) when it has one; otherwise
// the label keeps what it showed.
void AfficherValiditeCotisation();
// ValidCotis of member `numero` := `date`. False when no such member exists.
bool EnregistrerCotisation(long long numero, const QDate& date);

}  // namespace circulation
