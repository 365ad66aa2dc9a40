#pragma once
// Export2: the columns of the spreadsheet and text exports, 27 boxes in six frames. Its OK
// hides it and the ticks stay until an export completes, which unloads it.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "exchange/export_rows.h"

namespace exchange {

class Export2 : public QDialog {
  Q_OBJECT
 public:
  Export2();
  void Form_Load();
  void Valider_Click();

  // The ticks, in export order.
  Coches coches() const;

  QCheckBox *Titre1, *Titre2, *Titre3;
  QCheckBox *Auteur1, *CodeAuteur1, *Auteur2, *Codeauteur2, *Auteur3, *Codeauteur3, *Auteur4, *Codeauteur4, *Auteur5,
      *Codeauteur5;
  QCheckBox *Matiere1, *Matiere2, *Matiere3, *Matiere4;
  QCheckBox *Editeur, *Collection, *Support, *Section, *CodeGenre, *Localisation, *Dewey;
  QCheckBox *Code_barre, *Proprio, *Inventaire;
  std::array<QGroupBox*, 6> Cadres{};
  QPushButton* Valider;

 private:
  // The boxes in export order.
  std::array<QCheckBox*, kNbCases> cases_{};
};

}  // namespace exchange
