#pragma once
// A member's current loans and reservations, opened from the member search; one
// reservation can be cancelled. It replaces the desk, which it shows again on "Retour".

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace circulation {

class Lexoj21E : public QWidget {
  Q_OBJECT
 public:
  Lexoj21E();
  void Form_Load();
  void Suppr_reservation_Click();
  void Retour_Click();

  // The member shown, set by AfficherEtatPretsAdherent: cancels act for this member.
  long long adherent() const { return adherent_; }
  void setAdherent(long long n) { adherent_ = n; }

  QLabel *NomAdherent, *NbEmprunts;
  QLabel* Label1;
  QListWidget* ListeDocuments;
  QLabel* Label2;
  // Each line carries the number of the document it stands for (Qt::UserRole).
  QListWidget* Liste_reservation;
  QPushButton *Suppr_reservation, *Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  long long adherent_ = 0;
};

}  // namespace circulation
