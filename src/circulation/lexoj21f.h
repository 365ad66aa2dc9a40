#pragma once
// The document status screen: a document found by bar code or title shows its availability,
// borrowers, loan count and reservation queue; one reservation can be cancelled, and "Hist."
// lists the document's borrowers. It replaces the desk, which it shows again on "Retour".

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace circulation {

class Lexoj21F : public QWidget {
  Q_OBJECT
 public:
  Lexoj21F();
  void Form_Load();
  void Entree_Click();
  void Suppr_reservation_Click();
  void Historique_Click();
  void Retour_Click();

  // The document last shown: "Hist." and the cancel button act on it; 0 before the first.
  long long document() const { return document_; }
  void setDocument(long long n) { document_ = n; }

  QLabel* Label1;
  QLineEdit* CodeBarre;
  QPushButton* Entree;
  QLabel *InfoDoc1, *InfoDoc2, *InfoDoc3;
  QLabel *InfoPret1, *InfoPret2, *InfoPret3;
  // Each line carries the number of the member it stands for (Qt::UserRole).
  QListWidget* Liste_reservation;
  QPushButton *Suppr_reservation, *Historique, *Retour;
  QLabel* Message_erreur;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  long long document_ = 0;
};

}  // namespace circulation
