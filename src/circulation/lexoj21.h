#pragma once
// The transaction desk: a member card or name opens the member, a document scanned in the
// document field is lent to that member, a document scanned in the first field while idle
// is returned. The buttons open the member, status, reservation and fee screens, which
// hide the desk and show it again with its open member, list and lines.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "circulation/state.h"
#include "core/documents.h"

namespace circulation {

class Lexoj21 : public QWidget {
  Q_OBJECT
 public:
  Lexoj21();
  void Form_Load();

  void Entree1_Click();
  void Cb_Adher_Doc_Change();
  void Entree2_Click();
  void Cb_Doc_Change();
  void Cb_Adher_Doc_LostFocus();
  void Cb_Doc_LostFocus();
  void FinPret_Click();
  void DureePret2_Change();
  void DureePret2_LostFocus();
  void Command3D1_Click();
  void Command3D2_Click();
  void Command3D3_Click();
  void Command3D4_Click();
  void Cotis_Click();
  void Command3D6_Click();

  // The dispatch of the two fields, given the entry (bar code or name/title).
  int DocumentParCodeBarre();
  void TraiterCodeBarre();
  // The member whose card is CodeBarreSaisi opened (several: the chooser); false when no
  // member holds it.
  bool AdherentParCarte();
  void TraiterNom();
  void PretParCodeBarre();
  void PretParTitre();

  // Idle (no member open) or member open: enabled controls, default button, focus.
  void EtatInactif();
  void EtatAdherentOuvert();

  QLabel *Label5, *Label1, *Label6, *Label3, *Label2;
  QLineEdit* Cb_Adher_Doc;
  QLineEdit* Cb_Doc;
  QPushButton *Entree1, *Entree2, *FinPret;
  QLineEdit* DureePret2;
  QListWidget* ListDocuments;
  QLabel *Information1, *Information2, *Information3;
  QLabel* Message_erreur;
  QPushButton *Command3D1, *Command3D2, *Command3D3, *Command3D4, *Cotis, *Command3D6;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Validation of a field's entry: bar code or name, length limit, then the dispatch.
  void validerPremierChamp(const QString& saisie);
  void validerChampDocument(const QString& saisie);
  // The entry before a carriage return, or nothing when the text holds none.
  void scanner(QLineEdit* champ, bool premierChamp);
  // Runs what an entry asks for, its errors trapped, then readies the desk for the next one.
  void traiterSaisie(const std::function<void()>& action);
  bool enCours_ = false;
};

// Opens member NoAdherentCourant at the desk (loaded if needed): identity, fee warning,
// current loans, counts line, remark; the desk's own member := that member.
void AfficherAdherentTransaction();

// Fills the title chooser from the first `count` title-index rows of ResultatA left by the
// last RechercherTitre, keeping the documents that pass the search filter. Returns the
// number of lines listed (also in IndiceTravail).
int RemplirChoixDocumentTitre(int count);

// One more loan on the desk's counter of this medium; other media are not counted.
void CompterPret(const QString& support);
// The counts line from the desk's counters, after `prefixe`.
QString LigneComptes(const QString& prefixe);
// A loan line of ListDocuments from a document's listed columns; due back after its loan length.
QString LignePret(const core::LigneLivre& livre);
// The same line for a document whose columns the caller has read.
QString LignePret(const QString& support, const QString& section, const QString& titre, const QString& auteur1,
                  const QDateTime& datePret, const QDateTime& dateRetour);

}  // namespace circulation
