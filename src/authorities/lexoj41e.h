#pragma once
// See-reference maintenance: the see-from forms of any accepted author or subject heading,
// each addition and deletion written at once. The heading is chosen from a list whose lines
// carry their heading's number, and everything here works on that number.

#include <QDialog>

#include "authorities/see_reference_maintenance.h"
#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace authorities {

class ListeVedettes;

class Lexoj41E : public QDialog {
  Q_OBJECT
 public:
  Lexoj41E();
  void Form_Load();

  void Option1_Click();
  void Option2_Click();
  // Typing in the heading box (FiltrerAuteursRenvoi / FiltrerMatieresRenvoi).
  void Rech_renvoi_Change();
  // Its list opened (RemplirAuteursRenvoi / RemplirMatieresRenvoi).
  void Rech_renvoi_DropDown();
  // A line of its list picked.
  void Rech_renvoi_Click();
  void Ajouter_Click();
  void Supprimer_Click();
  void saisiervoi_Change();
  void Valider_Click();

  QLabel* Label1;
  QRadioButton* Option1;  // authors
  QRadioButton* Option2;  // subjects
  ListeVedettes* Rech_renvoi;
  QLabel* Nbre_renvois;
  QListWidget* Renvois;   // see-from forms of the chosen heading, line i = slot i of line 1
  QLineEdit* saisiervoi;  // see-from text to add
  QPushButton* Ajouter;
  QPushButton* Supprimer;
  QPushButton* Valider;

  // Number of the heading whose see-references Renvois shows; 0 while none is chosen.
  long long NoVedetteChoisie = 0;

 protected:
  void reject() override try { Valider_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

 private:
  TypeRenvoi type() const;
  std::array<QString, kNbRenvoisParLigne + 1>& ligne() const;
  void rechargerListe(const QString& cle);
  void choisirOption();
};

}  // namespace authorities
