#pragma once
// The editor's book page: physical description and copy data of a book or of a document of
// a medium the user defined.

#include <QGroupBox>
#include <QRadioButton>

#include "cataloguing/complement_common.h"

namespace cataloguing {

class Lexoj11A : public PageComplement {
  Q_OBJECT
 public:
  Lexoj11A();
  void Form_Load();

  void Dewey1_Change() { deweyChange(); }
  void Dewey1_DropDown() { deweyDropDown(); }
  void Dewey1_LostFocus() { deweyLostFocus(); }

  ListeDeroulante* Dewey1;
  QLineEdit* Duree_pret;  // "Durée_prêt"
  QLineEdit* MentionEdition;
  QLineEdit* Tome;
  QGroupBox* Frame1;
  QRadioButton* Illustrations_oui;
  QRadioButton* Illustrations_non;
  QGroupBox* Frame2;
  QRadioButton* Propriete_Bib;    // "Propriété_Bib"
  QRadioButton* Propriete_autre;  // "Propriété_autre"
  QLineEdit* Don;
};

}  // namespace cataloguing
