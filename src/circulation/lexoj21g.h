#pragma once
// The recall screen: every late loan, member by member, to the preview, the printer, a
// workbook, letters or a delimited text file. Modal over the management menu; the preview
// brings it back when it closes.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/liste_deroulante.h"

namespace circulation {

class Lexoj21G : public QDialog {
  Q_OBJECT
 public:
  Lexoj21G();
  void Form_Load();

  void Ecran_Click();
  void Lst_standard_Click();
  void Lst_Excel_Click();
  void Word_Click();
  void Lst_Ascii_Click();
  void Polices_LostFocus();
  void Taille_Police_LostFocus();
  void Command3D1_Click();
  void Command3D2_Click();

  QRadioButton *Ecran, *Lst_standard, *Lst_Excel, *Word, *Lst_Ascii;
  QLabel* Label2;
  QLineEdit* Nom_Fichier;
  QLabel* Label3;
  platform::ui::ListeDeroulante* Separateur;
  QCheckBox* Exec_prog;
  QLabel *Label4, *Label5;
  platform::ui::ListeDeroulante *Polices, *Taille_Police;
  QProgressBar* Gauge1;
  QPushButton *Command3D1, *Command3D2;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // Enables the controls of an output: the file name (with its default), its label, the
  // separator, "run program" and the fonts.
  void activer(const QString& fichier, bool etiquetteFichier, bool separateur, bool programme, bool polices);
  // The run of OK for the chosen output, the output file already accepted. False when it did
  // not complete (cancelled, or failed and reported).
  bool executer(const QString& chemin);
};

}  // namespace circulation
