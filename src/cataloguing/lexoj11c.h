#pragma once
// Other titles of the document being edited, each with an author and role of its own. The
// screen writes nothing: it keeps the working list ListeNumerosChoisis (state.h), entries 1
// to NbAutresTitres, which the document save applies.
//
// Entry layout:
//   position 1       action: " " as stored, "A" to add, "M" to modify, "S" to delete
//   positions 2-201  title, blank-padded to 200
//   position 202     role code of its author
//   positions 203-272 author, blank-padded to 70
//   positions 273-543 "M" only: the new title, role code and author, in the same widths
// For " ", "M" and "S", positions 2-272 are the values as stored when the editing began; for
// "A" they are the values to create. A title added here and then modified stays an "A"
// entry with the new values; one added and then deleted becomes a blank entry (action " ",
// blank fields) that the save passes over. The grid's row k always shows entry k.

#include <QDialog>
#include <QString>

#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace platform::ui {
class ListeDeroulante;
}

namespace cataloguing {

using platform::ui::ListeDeroulante;

inline constexpr int kLongueurTitreAutre = 200;
inline constexpr int kLongueurAuteurAutre = 70;
// Positions 2-272 (and 273-543): title, role code, author.
inline constexpr int kLongueurValeursAutre = kLongueurTitreAutre + 1 + kLongueurAuteurAutre;

// The fields of an entry: action, then the values at positions 2-272, and for "M" the new
// values from 273.
QString EntreeAutreTitre(QChar action, const QString& titre, const QString& role, const QString& auteur);

class Lexoj11C : public QDialog {
  Q_OBJECT
 public:
  Lexoj11C();
  void Form_Load();

  void Liste_AutresTitres_Click();
  void Command3_Click();  // add
  void Command1_Click();  // modify the chosen entry
  void Command2_Click();  // delete the chosen entry
  void Command3D2_Click();  // back to the main page
  void Titre_Change();
  void Nom_auteur_Change();
  void Nom_auteur_DropDown();
  void Code_auteurs_DropDown();

  QTableWidget* Liste_AutresTitres;  // number, title, role, author; row k is entry k
  QLineEdit* Titre;
  ListeDeroulante* Nom_auteur;
  ListeDeroulante* Code_auteurs;
  QLabel* NbreAuteur;
  QPushButton* Command3;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3D2;
  QLabel* Label1;
  QLabel* Label3;

  // The entry of the grid row chosen on this screen (from 1); 0 until a row is chosen, and
  // for a deleted row. Modify and delete act on it only.
  int PositionListe = 0;

 protected:
  // Closing through the window frame keeps the list, as the back button does.
  void reject() override try { Command3D2_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

 private:
  // The boxes pass the checks shared by add and modify; otherwise says which and focuses it.
  bool saisieValide();
  // Entry k holds a title that modify and delete may act on.
  bool modifiable(int k) const;
  void afficherLigne(int k, const QString& titre, const QString& role, const QString& auteur);
  void viderBoites();
};

}  // namespace cataloguing
