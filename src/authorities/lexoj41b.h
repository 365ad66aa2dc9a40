#pragma once
// Maintenance of the two Dewey tables: one screen for the book table (Lexoj41b) and its twin
// for the audiovisual table (Lexoj41c). Entries are listed by the start of their index, and
// added, modified and deleted one at a time.

#include <QDialog>

#include "authorities/dewey_creation.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace authorities {

class ListeVedettes;

class EcranDewey : public QDialog {
  Q_OBJECT
 public:
  void Form_Load();

  void Dewey1_Change();
  void Dewey1_DropDown();
  // A line of the list picked: its index and label go to the boxes and become the chosen entry.
  void Dewey1_Click();
  void Libelle_Change();
  void Ajouter_Click();
  void Modif_Click();
  void Suppression_Click();
  void Command3D1_Click();

  ListeVedettes* Dewey1;
  QLabel* NreDewey1;
  QLineEdit* Dewey2;
  QLineEdit* Libelle;
  QPushButton* Ajouter;
  QPushButton* Modif;
  QPushButton* Suppression;
  QPushButton* Command3D1;

  // The entry chosen in this screen's list (its index as shown, and its label); empty until
  // a line is picked. Each screen has its own, so one never acts on the other's choice.
  QString DeweyChoisi;
  QString LibelleDeweyChoisi;

  TableDewey table() const { return table_; }

 protected:
  explicit EcranDewey(TableDewey table);
  void reject() override { Command3D1_Click(); }
  virtual void decharger() = 0;

 private:
  void lister();
  TableDewey table_;
  // The chosen entry was deleted by this screen's Supp.: finding it gone is no news.
  bool choisiSupprime_ = false;
};

class Lexoj41b : public EcranDewey {
 public:
  Lexoj41b() : EcranDewey(TableDewey::Livre) {}

 protected:
  void decharger() override;
};

class Lexoj41c : public EcranDewey {
 public:
  Lexoj41c() : EcranDewey(TableDewey::Audiovisuel) {}

 protected:
  void decharger() override;
};

}  // namespace authorities
