#pragma once
// See-reference requests for the authors and subjects of the document being edited. Nothing
// is written here: the requests go into RenvoisAuteurs / RenvoisMatieres, one line per
// author or subject box of the editor, and the document save applies them.

#include <QDialog>
#include <QString>
#include <array>

#include "authorities/see_reference_requests.h"
#include "platform/ui/piege.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace authorities {

class Lexoj11W : public QDialog {
  Q_OBJECT
 public:
  Lexoj11W();
  void Form_Load();

  void Option1_Click();
  void Option2_Click();
  void Auteurs_Click();
  void Matieres_Click();
  void Ajouter_Click();
  void Supprimer_Click();
  void saisiervoi_Change();
  void Valider_Click();

  QLabel* Label1;
  QRadioButton* Option1;  // authors
  QRadioButton* Option2;  // subjects
  QListWidget* Auteurs;   // line k: author box k of the editor
  QListWidget* Matieres;  // "Matières": line k: subject box k
  QListWidget* Renvois;   // the see-references of the current line
  QLineEdit* saisiervoi;  // see-from text to add
  QPushButton* Ajouter;
  QPushButton* Supprimer;
  QPushButton* Valider;

  // The author or subject line chosen (from 1), 0 when none is.
  int LigneRenvoi = 0;

 protected:
  // Closing through the window frame or Escape keeps the requests, as OK does.
  void reject() override try { Valider_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }

 private:
  bool auteursChoisis() const;
  // The request slots of the current line.
  std::array<QString, kNbRenvoisParLigne + 1>& ligneCourante();
  // Renvois from the current line's slots: each used slot gives "--SUPPRIME--" when its
  // deletion is requested, else its first `largeur` characters.
  void afficherLigne(int largeur);
  void choisirOption(bool auteurs);
};

}  // namespace authorities
