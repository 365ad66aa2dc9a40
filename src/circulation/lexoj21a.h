#pragma once
// The member form: creation from the desk's "Créer Adh", modification from the member
// search. Creation loops, each save showing a fresh form, until "Retour".

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <vector>

#include "cataloguing/controls.h"
#include "circulation/member_records.h"

namespace circulation {

class Lexoj21A : public QWidget {
  Q_OBJECT
 public:
  Lexoj21A();
  void Form_Load();

  void Adulte_Click();
  void Jeune_Click();
  void Collectivite_Click();
  void Nom_adherent_Change();
  void Nom_adherent_DropDown();
  void Nom_adherent_Click();  // a list entry chosen
  void CodeBarre_LostFocus();
  void Valider_Click();
  void Retour_Click();

  // The boxes as a member record, and back.
  FicheAdherent EcrireChampsAdherent() const;
  void AfficherFicheAdherent();

  QRadioButton *Adulte, *Jeune, *Collectivite;
  cataloguing::ListeDeroulante* Nom_adherent;
  QLineEdit *Prenom_adherent, *adresse1, *adresse2, *CodePostal, *Ville, *Pays, *Telephone, *fax;
  QLineEdit *Nom_responsable, *Fonction_responsable, *Message, *EcoleClasse, *CodeBarre;
  QLineEdit *Date_naissance, *Valid_cotis, *Date_creation;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
  QLabel *Label12, *Label13, *Label15, *Label16, *Label17, *Aide_date, *NbrAdh;
  QPushButton *Valider, *Retour;

  // The member a modification edits (0 in creation). Look-ups made while the form is up
  // (the card check) never change it.
  long long noFiche() const { return noFiche_; }
  // What the form showed when it opened (or, for a field another desk changed, since it
  // showed the file's value), and the row's columns as the file held them then.
  const FicheAdherent& ficheOuverte() const { return ficheOuverte_; }
  const QHash<QString, QVariant>& ligneOuverte() const { return ligneOuverte_; }
  // After a save refused because another desk changed some of the user's fields: those
  // fields show the file's values, the others keep what the user typed. Returns the fields'
  // names as the form's labels give them.
  QStringList montrerFichier(const ResultatModificationAdherent& r);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void chargerNoms();
  void optionsType(bool respon, bool ecole);
  // Each column of the member row the form shows: its box (none for the type's options and
  // the name's combo) and its label (none for the type).
  struct Champ {
    const char* colonne;  // UTF-8
    QLineEdit* boite;
    QLabel* libelle;
  };
  std::vector<Champ> champs() const;
  // Shows column `colonne` of `fiche` in its box.
  void montrerChamp(const QString& colonne, const FicheAdherent& fiche);
  // The column's name on the form, as its label reads.
  QString libelleChamp(const QString& colonne) const;
  long long noFiche_ = 0;
  FicheAdherent ficheOuverte_;
  QHash<QString, QVariant> ligneOuverte_;
  QButtonGroup* types_;
};

// Names of the last look-up (distinct names) into the form's name list.
void RemplirNomsAdherentCreation(int count);
// Saves the form: a new member, or the member it edits. False when nothing was written
// (the error was reported).
bool ValiderFicheAdherent();

// Shows the desk again; its first field gets the focus when it is enabled.
void RevenirAuBureau();

}  // namespace circulation
