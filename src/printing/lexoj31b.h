#pragma once
// The label-format screen: the sheet (preset lengths and widths, or a custom sheet in
// centimetres with its counts and margins), the card heading, the break at the end of a
// sheet, a printed width and whether subjects are printed. OK hands the twip values to the
// card printer and saves the custom sheet fields in the settings row.

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "platform/ui/liste_deroulante.h"

namespace printing {

class Lexoj31B : public QDialog {
  Q_OBJECT
 public:
  Lexoj31B();
  void Form_Load();

  void Etiq_h_var_Click();
  void Etiq_l_var_Click();
  void OK_Click();
  // Closing without OK keeps the values of the last OK.
  void reject() override;

  QGroupBox* Frame1;
  QRadioButton *Etiq_h_A4, *Etiq_h_A4_2, *Etiq_h_11, *Etiq_h_12, *Etiq_h_var;
  QLineEdit *Long_feuil, *Nb_etiq_long, *Marge_haute, *Marge_basse;
  QLabel *Label2, *Label3, *Label6, *Label7, *Label8;
  QGroupBox* Frame2;
  QRadioButton *Etiq_l_A4, *Etiq_l_9, *Etiq_l_4, *Etiq_l_var;
  QLineEdit *Larg_feuil, *Nb_etiq_larg, *Marge_gauche, *Marge_droite;
  QLabel *Label4, *Label5, *Label9, *Label10, *Label11;
  QGroupBox* Frame3;
  QRadioButton *Entete_Auteur, *Entete_rien;
  QGroupBox* Frame4;
  QRadioButton *Saut_finpage, *Pasdesaut;
  QGroupBox* Frame5;
  QRadioButton *Imp_mat_oui, *Imp_mat_non;
  QLabel* Label12;
  QLineEdit* Largeur_impression;
  QLabel* Label1;
  platform::ui::ListeDeroulante* Taille_Police;
  QPushButton* OK;

  // The eight sheet fields as the screen read them from the settings row (or last saved).
  QStringList FeuilleLue;
};

// The eight custom sheet fields of the settings row, from and to the screen's boxes. They
// describe one sheet, so they are saved together, and only when the user changed the sheet.
// The save reads the row again in its write: when another desk saved another sheet since it
// was read, nothing is written, that sheet goes into the boxes, the user is told, and the
// result is false.
void ChargerFormatEtiquettes();
bool SauverFormatEtiquettes();

}  // namespace printing
