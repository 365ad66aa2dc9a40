#pragma once
// The import screen: an exchange or UNIMARC file, the owner and the general remark given to
// every imported document, and the run. It always returns to the management menu.

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace exchange {

// The file the import screen reads: its own, apart from the editor's picture file.
inline QString NomFichierImport;

class Import : public QWidget {
  Q_OBJECT
 public:
  Import();
  void Form_Load();
  void NomFichier_Click();
  void OK_Click();
  void Retour_Click();

  QGroupBox* Frame1;
  QRadioButton* Lexora;
  QRadioButton* Unimarc;
  QGroupBox* Frame3;
  QCheckBox* CR;
  QCheckBox* LF;
  QGroupBox* Frame2;
  QRadioButton* Propriete_Bib;
  QRadioButton* Propriete_autre;
  QLineEdit* Don;
  QLabel* Label1;
  QLineEdit* Observation;
  QPushButton* NomFichier;
  QLabel* Fichier;
  QPushButton* OK;
  QPushButton* Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The message of a refused input, or empty when the run may start.
  QString VerifierSaisie() const;
};

// Opens the import screen in place of its caller.
void OuvrirImport();

}  // namespace exchange
