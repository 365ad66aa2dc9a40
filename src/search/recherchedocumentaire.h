#pragma once
// The multi-criteria search: six lines, each a criterion and a value, joined by "and" or
// "or". OK computes the documents of each line in number order, merges them line by line
// and lists the result. No media or audience filter applies.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "cataloguing/controls.h"
#include "search/criteria_lines.h"
#include "search/lookups.h"

namespace search {

class RechercheDocumentaire : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLignes = 6;

  RechercheDocumentaire();
  void Form_Load();

  void Valider_Click();
  void Retour_Click();
  void MenuGeneral_Click();

  // Completion of line k (1 to 6) on a change and a drop-down of its value.
  void CompleterValeur(int k);
  void DeroulerValeur(int k);

  // Index 1 to 6 (links 1 to 5); index 0 unused.
  std::array<QComboBox*, kLignes + 1> Choix{};
  std::array<platform::ui::ListeDeroulante*, kLignes + 1> Valeur{};
  std::array<QLabel*, kLignes + 1> NbreValeur{};
  std::array<QComboBox*, kLignes> Liaison{};
  QLabel *Etiquette1, *Etiquette2, *Etiquette3;
  QPushButton *Valider, *Retour, *MenuGeneral;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The criterion of line k: 1 to 8, 0 for none of them.
  int critere(int k) const;
  // Empties line k's list and loads it for its criterion.
  void charger(int k, int crit, const QString& valeur);
  // What line k selects, its heading found from the value or the picked line; nothing when
  // the user is to pick among the headings a typed value begins.
  std::optional<LigneCritere> decrireLigne(int k, int crit);
  // Drops line k's list down over the headings `valeur` begins, and asks to pick one.
  void choisirVedette(int k, int crit, const QString& valeur, SorteVedette sorte);

  // Index of the entry picked in line k's list, -1 when none (reset by an edit or a reload).
  std::array<int, kLignes + 1> choisi_;
};

}  // namespace search
