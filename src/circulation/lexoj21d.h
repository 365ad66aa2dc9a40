#pragma once
// The title chooser: the documents of a title search at the desk, the status screen or the
// reservation screen. OK or a double-click acts on the chosen document by ContexteChoix:
// 50 return, 51 loan, 52 status, 54 reservation.

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace circulation {

class Lexoj21D : public QDialog {
  Q_OBJECT
 public:
  Lexoj21D();
  void Form_Load();
  void SSCommand1_Click();
  void ListeDocuments_DblClick();
  void SSCommand2_Click();

  // One line per document; the document numbers are in ListeAffichage from index 1.
  QListWidget* ListeDocuments;
  QPushButton *SSCommand1, *SSCommand2;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

// What the chooser calls for the status (52) and reservation (54) contexts, with
// NoLivreCourant set to the chosen document; installed by the screens that own them.
inline std::function<void()> ChoixEtatDocument;
inline std::function<void()> ChoixReservationDocument;

}  // namespace circulation
