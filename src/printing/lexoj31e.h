#pragma once
// The pick screen: documents added one by one, by bar code or internal number, to the list
// that the picked list prints. It only hides itself when left, so the list survives further
// visits until the print dialog's Back or a new load.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>
#include <array>

namespace printing {

inline constexpr int kCapaciteChoix = 2000;
// The picked documents, entries 1 to NbNumerosChoisis: a document number as Str gives it,
// or "0" for an entry that was removed.
inline std::array<QString, kCapaciteChoix + 1> ListeNumerosChoisis;
// Entries added since the pick screen (or the print dialog) was loaded. The pick list's own
// count: the shared work index is written by too many other routines.
inline long long NbNumerosChoisis = 0;

class Lexoj31E : public QWidget {
  Q_OBJECT
 public:
  Lexoj31E();
  void Form_Load();

  void Command1_Click();  // add
  void Command2_Click();  // remove the clicked row
  void Grille1_Click(int ligne);
  void OK_sortie_Click();
  void saisie_no_LostFocus();

  QGroupBox* Frame1;
  QRadioButton *Option1, *Option2;
  QLineEdit* saisie_no;
  QPushButton *Command1, *Command2, *OK_sortie;
  QTableWidget* Grille1;
  QLabel* Message;

  // The grid row last clicked on this screen; -1 until one is.
  int PositionListe = -1;
  // Entries removed since the load.
  long long NbSupprimes = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Ajouter(const QString& titre, const QString& auteur);
  void MajMessage();
};

}  // namespace printing
