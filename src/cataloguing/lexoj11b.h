#pragma once
// The editor's disc/video page: physical description and copy data of a sound recording,
// a video or a CD-ROM.

#include "cataloguing/complement_common.h"

namespace cataloguing {

class Lexoj11B : public PageComplement {
  Q_OBJECT
 public:
  Lexoj11B();
  void Form_Load();

  void Dewey2_Change() { deweyChange(); }
  void Dewey2_DropDown() { deweyDropDown(); }
  void Dewey2_LostFocus() { deweyLostFocus(); }

  ListeDeroulante* Dewey2;
  QLineEdit* Duree_Pret;  // "Durée_Prêt"
  ListeDeroulante* TypeDisque;
  QLineEdit* Vitesse;
};

}  // namespace cataloguing
