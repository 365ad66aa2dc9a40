#pragma once
// The document editor's main page: titles, authors and roles, publishers, series, subjects,
// medium and section. It creates a document (mode "C") or modifies the current one ("M")
// and steps to the neighbouring numbers. Author and subject entry is in lexoj11_entries.cpp.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "cataloguing/controls.h"
#include "cataloguing/transfer.h"
#include "core/typed_headings.h"

namespace cataloguing {

class Lexoj11 : public QWidget {
  Q_OBJECT
 public:
  Lexoj11();
  void Form_Load();
  // Puts every control back as the constructor left it, so that Form_Load starts the page
  // again without the page being rebuilt.
  void reinitialiser();

  // Buttons.
  void Enregistrer_Click();
  void Avant_Click();
  void Apres_Click();
  void Avant2_Click();
  void Apres2_Click();
  void Retour_Click();
  void SuiteDoc_Click();
  void Command3D1_Click();
  void Command3D2_Click();
  void EffacerImage_Click();
  void Command3D3_Click();
  void Command3D4_Click();
  void Parametres_Click();

  // Medium.
  void Livre_livre_Click();
  void Disque_Click();
  void Video_Click();
  void CDROM_Click();
  void Support_Change();
  void Support_LostFocus();
  void Support_DropDown();

  // Boxes with a limit and auto-completion.
  void Titrepropre_Change();
  void Stitre1_Change();
  void Stitre2_Change();
  void NumCollection_Change();
  void Editeur_Change();
  void Editeur_DropDown();
  void Editeur2_Change();
  void Editeur2_DropDown();
  void Collection_Change();
  void Collection_DropDown();

  // Authors, roles and subjects (n from 1).
  void TraiterAuteurChange(int n);
  void TraiterAuteurListe(int n);
  void TraiterMatiereChange(int n);
  void TraiterMatiereListe(int n);
  void TraiterFonctionAuteur(int n);
  void CodeAuteur_DropDown(int n);
  void Auteur1_GotFocus();
  void Auteur1_LostFocus();

  // A typed heading joins the heading that has its comparison key: when one heading (of the
  // author's role) has the box's whole key, the box takes that heading's form; when several
  // have it, the box's list drops and the user is asked to pick one, and false is returned.
  bool JoindreAuteur(int n);
  bool JoindreMatiere(int n);
  bool JoindreEditeur();
  bool JoindreEditeur2();
  bool JoindreCollection();
  // Every heading box in turn, stopping at the first that asks.
  bool JoindreVedettesTapees();

  QLineEdit* Titrepropre;
  QLineEdit *Stitre1, *Stitre2;
  ListeDeroulante *Auteur1, *Auteur2, *Auteur3, *Auteur4, *Auteur5;
  ListeDeroulante *CodeAuteur1, *CodeAuteur2, *CodeAuteur3, *CodeAuteur4, *CodeAuteur5;
  QLabel *NbreAuteur1, *NbreAuteur2, *NbreAuteur3, *NbreAuteur4, *NbreAuteur5;
  ListeDeroulante *Editeur, *Editeur2;
  QLabel *NbreEditeurs, *NbreEditeurs2;
  ListeDeroulante* Collection;
  QLabel* NbreCollections;
  QLineEdit* NumCollection;
  ListeDeroulante *Matiere1, *Matiere2, *Matiere3, *Matiere4;
  QLabel *Message1, *Message2, *Message3, *Message4;
  QGroupBox* Frame2;
  QRadioButton *Livre_livre, *Disque, *Video, *CDROM;
  ListeDeroulante* Support;
  QGroupBox* Frame1;
  QRadioButton *Adulte, *Jeune;
  QLabel* No_inventaire;
  QLabel* DernierEnregistre;  // the number of the document the last OK saved
  QPushButton *Avant, *Apres, *Avant2, *Apres2;
  QPushButton *Enregistrer, *SuiteDoc, *Retour;
  QPushButton *Command3D1, *Command3D2, *Command3D3, *Command3D4, *Parametres;
  QPushButton* EffacerImage;  // clears the picture the document names
  QLabel *Image1, *Image2, *Image3, *Image4;
  QLabel *Label1, *Label2, *Label3, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13;

  // After a save that empties the page: says which document was saved, and remembers the
  // empty page, whose OK then does nothing until something is typed.
  void marquerEnregistre(long long numero);

  // Box n of a family, from 1.
  ListeDeroulante* auteur(int n) const { return auteurs_.at(n); }
  ListeDeroulante* codeAuteur(int n) const { return codesAuteurs_.at(n); }
  QLabel* nbreAuteur(int n) const { return nbresAuteurs_.at(n); }
  ListeDeroulante* matiere(int n) const { return matieres_.at(n); }
  QLabel* message(int n) const { return messages_.at(n); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void construire();
  void relier();
  void disposer();
  void legendes();
  // Publisher and series boxes: list loaded when the key reaches the completion length.
  enum class Liste { Editeurs, Collections };
  void completerChange(ListeDeroulante* box, QLabel* compte, Liste liste, int limite, const QString& fr,
                       const QString& en);
  void completerListe(ListeDeroulante* box, QLabel* compte, Liste liste);
  void chargerListe(ListeDeroulante* box, QLabel* compte, Liste liste, const QString& cle);
  // `charger` fills the box's list with the lines of the value's key.
  bool joindre(ListeDeroulante* box, core::SorteVedette sorte, const QString& role, int largeur,
               const std::function<void(const QString& cle)>& charger);
  void optionChoisie(QRadioButton* option);
  // True when a document carries the number NoLivreCourant + sens; otherwise says so.
  bool voisinExiste(int sens);
  void signalerAbsence(long long numero);
  void sauverEtAvancer(int sens);
  void avancer(int sens);

  std::array<ListeDeroulante*, 6> auteurs_{};
  std::array<ListeDeroulante*, 6> codesAuteurs_{};
  std::array<QLabel*, 6> nbresAuteurs_{};
  std::array<ListeDeroulante*, 5> matieres_{};
  std::array<QLabel*, 5> messages_{};
  // Text of Auteur1 when the focus entered it: a call number is proposed again only for a
  // changed author, so a call number typed by hand survives a visit to the box.
  QString auteur1Entree_;
  EtatInitial etatInitial_;
  // The page as a save left it, empty; nothing when it was not emptied by a save.
  std::optional<LigneDocument> videApresEnregistrement_;
  bool enregistrement_ = false;  // an OK is being handled
};

// Closes every screen of the editor, as leaving it does.
void FermerEcransEditeur();
// Opens the editor again, empty, after a new document was saved: the screens that held the
// saved document's other titles, free text and requests close, and the three pages start
// again as a first load leaves them, without being destroyed and built anew.
void RecommencerEditeur();

}  // namespace cataloguing
