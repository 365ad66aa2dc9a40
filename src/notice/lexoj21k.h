#pragma once
// The borrowers of a document (Lexoj21K), newest loan first, opened modally from the
// notices and from the document status screen of the lending desk.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace notice {

class Lexoj21K : public QDialog {
  Q_OBJECT
 public:
  Lexoj21K();
  void Form_Load();
  void Retour_Click();

  QLabel* Affiche_doc;
  QListWidget* Liste_adherents;
  QPushButton* Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

// Members listed by the last AfficherHistoriqueDocument.
inline int NbAdherentsListe = 0;

// The loan history of document `noLivre`, newest first, in core::ResultatA positioned on
// its first row; returns the number of rows (also in `count`).
int ChercherHistoriqueDocument(long long noLivre, int& count);
// Fills Lexoj21K from those rows and the current document core::LivreCourant, moving the
// progress window's bar. A row whose member no longer exists shows the member's number.
void AfficherHistoriqueDocument();
// The history button of a document, with core::LivreCourant already read: searches the
// loans of `noLivre`, says so if it never went out, else fills and opens Lexoj21K.
void MontrerHistoriqueDocument(long long noLivre);

}  // namespace notice
