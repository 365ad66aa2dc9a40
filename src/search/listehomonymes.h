#pragma once
// The result list: one fixed-width line per document found by the last search, in the
// order of search::ListeNoLivres. From here the user opens a document as a notice, exports
// the list, goes back to the search of origin or to the main window.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace search {

class ListeHomonymes : public QWidget {
  Q_OBJECT
 public:
  ListeHomonymes();
  void Form_Load();

  void Valider2_Click();
  void CSVListeHomo_DblClick();
  void Exportdata_Click();
  void Retour_Click();
  void MenuGeneral_Click();

  // Selects line `position` (1-based) and shows it; 0 selects none.
  void SelectionnerLigne(int position);

  QLabel* TitreRecherche;
  QLabel* Etiquette1;  // " listed / found"
  QLabel *Etiquette2, *Etiquette3, *Etiquette4, *Etiquette5;
  QListWidget* CSVListeHomo;
  QPushButton* Valider2;
  QPushButton* Exportdata;
  QPushButton* Retour;
  QPushButton* MenuGeneral;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void OuvrirNotice();
};

// Writes the count label: listed and found, each with its sign blank, around " / ".
QString TexteCompteListe(int listes, int trouves);

}  // namespace search
