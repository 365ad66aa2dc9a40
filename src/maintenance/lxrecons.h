#pragma once
// The settings screen: the options of the settings row, and the maintenance work (index
// rebuild, compaction, repair) that its OK runs after saving them.

#include <QDialog>
#include <QStringList>
#include <functional>

#include "maintenance/rebuild.h"
#include "platform/ui/piege.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace maintenance {

class Lxrecons : public QDialog {
  Q_OBJECT
 public:
  Lxrecons();
  void Form_Load();

  void French_Click();
  void English_Click();
  void Dewey_Tot_Click();
  void Dewey_point_Click();
  void MotPasse2_Click();
  void Nbzerauto_GotFocus();
  void OK_Click();
  void Retour_Click();

  QRadioButton* French;
  QRadioButton* English;
  QCheckBox* MotPasse1;
  QCheckBox* MotPasse2;
  QCheckBox* Reseau;  // "Réseau"
  QLineEdit* Duree_Pret;  // "Durée_Pret"
  QLineEdit* Nbzerauto;
  QCheckBox* Cote_automatique;
  QCheckBox* Adher_doc;
  QCheckBox* Dewey_Tot;
  QCheckBox* Dewey_point;
  QLineEdit* Repertoire_travail;  // "Répertoire_travail", shown only
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;

  // Rebuild steps, in their order of execution; enabled once a rebuild is registered.
  QCheckBox* Ch_Titre;
  QCheckBox* Ch_Auteur;
  QCheckBox* Ch_Editeur;
  QCheckBox* Ch_Collection;
  QCheckBox* Ch_Matiere;  // "Ch_Matière"
  QCheckBox* Ch_Classement;
  QCheckBox* Ch_dewey1;
  QCheckBox* Ch_Dewey2;
  QCheckBox* Ch_local;
  QCheckBox* ch_appartenance;
  QCheckBox* Ch_pret;
  QCheckBox* Ch_Resa;  // "Ch_Résa"
  QProgressBar* Gauge1;  // the step, 0 to 24
  QProgressBar* Gauge2;  // rows within the step

  QCheckBox* Compression;
  QCheckBox* reparation;  // "réparation"
  QPushButton* OK;
  QPushButton* Retour;

  // Set when the screen stands in for the quit dialog: closing it then ends the program.
  bool DepuisQuitter = false;

  // The options as the screen showed them at its load or after its last save, in the form
  // they are stored: the save writes only those the user has changed since.
  QStringList OptionsLues;
  void retenirOptions();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  // Closing through the window frame or Escape is Retour.
  void reject() override try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

 private:
  void fermer();
};

// Saves the options shown on the loaded settings screen: those its user changed, in one
// update of the settings row, then the in-memory copies. A change of "Work on network" first
// gives the file the journal it calls for. False, with a message and nothing saved, when the
// loan duration is not a whole number of days of at most two digits, when that journal change
// cannot be made because another copy of the program has the file open, or when another copy
// has meanwhile saved another value of an option changed here: that value is then shown.
bool EnregistrerOptions();

// The index rebuild runs the ticked steps of the screen and drives its gauges; it is
// registered at start when the program has one. Until then its boxes stay disabled.
using Reconstruction = std::function<void(Lxrecons&)>;
void DefinirReconstruction(Reconstruction r);
const Reconstruction& reconstruction();

// From the management menu: modal, the menu waits for it.
void OuvrirLxreconsGestion();
// From the quit dialog: modeless, in place of the quit dialog; closing it ends the program.
void OuvrirLxreconsQuitter();

}  // namespace maintenance
