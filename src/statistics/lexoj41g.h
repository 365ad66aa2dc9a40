#pragma once
// Batch deletion: a list of documents built by bar code or internal number, then deleted
// all together after one question. Opened modally from the management menu.

#include <QDialog>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace statistics {

class Lexoj41G : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCapacite = 2000;

  Lexoj41G();
  void Form_Load();

  void saisie_no_LostFocus();
  void Command1_Click();  // Add
  void OK_sortie_Click();
  void Retour_Click();

  // Internal numbers of the listed documents, in list order.
  const std::vector<long long>& NumerosChoisis() const { return numeros_; }

  QGroupBox* Frame1;
  QRadioButton *Option1, *Option2;
  QLineEdit* saisie_no;
  QPushButton* Command1;
  QTableWidget* Grille1;
  QLabel* Message;
  QPushButton *OK_sortie, *Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;  // Escape
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Ajouter(long long numero, const QString& titre, const QString& auteur);
  // The screen's own list: other routines write the shared work counter and number lists.
  std::vector<long long> numeros_;
};

}  // namespace statistics
