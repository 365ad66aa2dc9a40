#pragma once
// The statistics screen: holdings, this month's loans, documents out and members at load;
// one year's loans month by month on demand, on screen or to a text file; and the recount
// of the holdings and member counters.

#include <QDialog>
#include <optional>

#include "platform/ui/piege.h"
#include "statistics/statistics_routines.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace platform::ui {
class ListeDeroulante;
}

namespace statistics {

class Lexoj41H : public QDialog {
  Q_OBJECT
 public:
  Lexoj41H();
  void Form_Load();

  void OK_Click();
  void Retour_Click();
  void Affichage_Click();
  void Support_DropDown();
  void Support_Change();
  void genre_DropDown();
  void genre_Change();
  void dewey_DropDown();
  void dewey_Change();

  QTableWidget* Grid1;
  QLabel* Label1;
  QPushButton* OK;
  QPushButton* Retour;
  QProgressBar* Gauge1;
  QGroupBox* Frame1;
  QRadioButton* ch_livre;
  QRadioButton* ch_disque;
  QRadioButton* ch_cdrom;
  QRadioButton* ch_video;
  QRadioButton* Tout_support;
  platform::ui::ListeDeroulante* Support;
  QGroupBox* Frame2;
  QRadioButton* ch_adulte;
  QRadioButton* ch_jeune;
  QRadioButton* tout_fonds;
  QGroupBox* Frame3;
  platform::ui::ListeDeroulante* genre;
  QRadioButton* tout_genre;
  QGroupBox* frame5;
  platform::ui::ListeDeroulante* dewey;
  QRadioButton* ch_dwy_1car;
  QRadioButton* ch_dwy_2car;
  QRadioButton* ch_dwy_3car;
  QLineEdit* Annee;  // "Année"
  QGroupBox* Frame4;
  QRadioButton* ch_ecran;
  QRadioButton* Export;
  QLabel* Label3;
  QLineEdit* Nom_fichier;
  QLabel* Label2;
  QComboBox* Separateur;  // "Séparateur"
  QGroupBox* Frame6;
  QCheckBox* CR;
  QCheckBox* LF;
  QPushButton* Affichage;

  // Grid rows of the summary.
  static int LigneGrille(int ligneTableau) { return ligneTableau + 1; }
  static int LigneTotal() { return LigneAdherents() + 1; }
  static int LigneAdherentsGrille() { return LigneAdherents() + 3; }

 protected:
  void reject() override try { Retour_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

 private:
  void MettreEnPageGrille();
  void RemplirGrille();
  void AfficherRecomptage(const RecomptageFonds& r);
  void SommerColonnes();
  // The filter the options and lists describe; nullopt (after a message) when the medium
  // typed in the list is unknown.
  std::optional<FiltreStatistiques> Filtre();
  void cellule(int ligne, int colonne, const QString& texte);
};

}  // namespace statistics
