#pragma once
// Batch replacement of one author, subject, publisher or series heading in every document
// filed under it. Shown modeless over the hidden management menu.

#include <QWidget>

#include "statistics/batch_replacement.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace authorities {
class ListeVedettes;
}

namespace statistics {

class Lexoj41F : public QWidget {
  Q_OBJECT
 public:
  Lexoj41F();
  void Form_Load();

  void Ch_auteur_Click();
  void ch_sujet_Click();
  void ch_editeur_Click();
  void Ch_collection_Click();
  // Drop-down of either box (RemplirValRecherche / RemplirValModification).
  void ValRecherche_DropDown();
  void ValModification_DropDown();
  // Typing in either box (FiltrerValRecherche / FiltrerValModification).
  void ValRecherche_Change();
  void ValModification_Change();
  // A line of the new value's list picked.
  void ValModification_Click();
  void OK_Click();
  void MenuGeneral_Click();
  void Retour_Click();

  QGroupBox* Frame1;
  QRadioButton* Ch_auteur;
  QRadioButton* ch_sujet;
  QRadioButton* ch_editeur;
  QRadioButton* Ch_collection;
  QLabel* Label1;
  authorities::ListeVedettes* ValRecherche;
  QLabel* NbreValRech;
  QLabel* Label2;
  authorities::ListeVedettes* ValModification;
  QLabel* NbreValModif;
  QLabel* Message;
  QPushButton* OK;
  QPushButton* MenuGeneral;
  QPushButton* Retour;

  TypeVedette type() const;

 protected:
  // Closing through the window frame is the back button: the menu it hid comes back.
  void closeEvent(QCloseEvent* e) override;

 private:
  void changerType();
  void remplir(authorities::ListeVedettes* box, QLabel* compte);
  void filtrer(authorities::ListeVedettes* box, QLabel* compte);
  void recharger(authorities::ListeVedettes* box, QLabel* compte, const QString& cle);
  int& drapeau() const;
};

}  // namespace statistics
