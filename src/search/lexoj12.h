#pragma once
// Browsing an authority file, parameters: which file (author, subject, series, publisher)
// and two optional bounds on the heading key. OK builds the list on lexoj12C.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace search {

class lexoj12 : public QWidget {
  Q_OBJECT
 public:
  lexoj12();
  void Form_Load();

  void debut_lst_LostFocus();
  void fin_lst_LostFocus();
  void Command3D1_Click();  // OK: build the list
  void Command3D2_Click();  // back to the simple search
  void MenuGeneral_Click();

  QGroupBox* Cadre1;
  QRadioButton *ch_Auteur, *Matiere, *Ch_Collection, *Ch_Editeur;
  QLabel *Etiquette1, *Label1;
  QLineEdit *debut_lst, *fin_lst;
  QCheckBox* TotaliteListe;
  QPushButton *Command3D1, *Command3D2, *MenuGeneral;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace search
