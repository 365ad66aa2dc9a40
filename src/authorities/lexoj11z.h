#pragma once
// Class codes and storage places: both tables listed, with adding and deleting.

#include <QDialog>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace authorities {

class Lexoj11Z : public QDialog {
  Q_OBJECT
 public:
  Lexoj11Z();
  void Form_Load();

  void CodeGenre_Change();
  void Libelle_Change();
  void Localisation_Change();
  void Libelle_local_Change();
  void AjouterClassement_Click();
  void AjouterLocalisation_Click();
  void SuppressionCodeGenre_Click();
  void SuppressionLocalisation_Click();
  void Quitter_Click();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QListWidget* ListeCodeGenre;
  QListWidget* ListeLocalisation;
  QLineEdit* CodeGenre;
  QLineEdit* Libelle;  // "Libellé": label of a class code
  QLineEdit* Localisation;
  QLineEdit* Libelle_local;
  QPushButton* AjouterClassement;
  QPushButton* AjouterLocalisation;
  QPushButton* SuppressionCodeGenre;
  QPushButton* SuppressionLocalisation;
  QPushButton* Quitter;

 protected:
  // Closing through the window frame or Escape is the OK button.
  void reject() override try { Quitter_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace authorities
