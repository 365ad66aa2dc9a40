#pragma once
// What the editor's two second pages share: the book page Lexoj11A and the disc/video page
// Lexoj11B hold the same copy data (bar code, call number, class code, storage place,
// Dewey number, publication, state, inventory) and differ in a few boxes, their captions
// and some limits. Each page builds its own layout and captions on this base.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "cataloguing/controls.h"

namespace cataloguing {

// Documents other than `sauf` (0: none excluded) whose bar code equals `code` padded with
// blanks to 20. Reads only: the current document stays the one being edited.
int CompterCodeBarre(const QString& code, long long sauf);

class PageComplement : public QWidget {
  Q_OBJECT
 public:
  // Controls of both pages.
  QLineEdit* CodeBarre;
  QLineEdit* ISBN;
  QLineEdit* Cote;
  QLineEdit* CoteNo3;
  ListeDeroulante* CodeGenre;
  QLabel* NbreDewey;
  ListeDeroulante* Localisation;
  ListeDeroulante* Etat;
  QLineEdit* LieuPublication;
  QLineEdit* LieuPublication2;
  QLineEdit* DatePublication;
  QLineEdit* NbrePages;
  QLineEdit* Format;
  QLineEdit* Prix;
  QLineEdit* Notes;
  QLineEdit* Observations;
  QLineEdit* No_inventaire;
  QLineEdit* Date_acquis;  // masked "dd/mm/yyyy"
  QPushButton* OK;
  QPushButton* RetourDoc;
  QPushButton* Command3D1;
  QLabel *Etiquette1, *Etiquette2;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12,
      *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19;

  void OK_Click();
  void RetourDoc_Click();
  void Command3D1_Click();
  void CodeBarre_LostFocus();
  void CodeGenre_DropDown();
  void CodeGenre_LostFocus();
  void Localisation_LostFocus();

  // Puts every control back as the page's constructor left it, so that its Form_Load starts
  // the page again without the page being rebuilt.
  void reinitialiser() { etatInitial_.restaurer(); }

 protected:
  enum class Page { Livre, Disque };
  explicit PageComplement(Page page);

  // The page's Dewey box, created by the base and named by the page (Dewey1 / Dewey2).
  ListeDeroulante* deweyBox() const { return dewey_; }
  // The Dewey box's handlers: list on typing and on opening, creation when left.
  void deweyChange();
  void deweyDropDown();
  void deweyLostFocus();

  // The length rule on a box: its change beeps, warns and cuts past `limite` characters.
  void limiter(QLineEdit* box, int limite, const QString& fr, const QString& en);
  void limiter(QComboBox* box, int limite, const QString& fr, const QString& en);
  // Calls `f` when the box loses the focus to another control of the program.
  void surPerteFocus(QWidget* box, std::function<void()> f);

  // Load steps both pages share: the storage-place list from the table, an empty place box.
  void chargerLieux();
  // Lays the page out: label and box pairs in two columns, the extra rows, then the buttons.
  void disposer(const QList<QPair<QLabel*, QWidget*>>& champs, const QList<QWidget*>& autres);

  // Records the controls as the page's constructor leaves them; the end of each page's
  // constructor calls it.
  void memoriserEtatInitial() { etatInitial_.memoriser(this); }

  // Closing through the window frame is the back button.
  void closeEvent(QCloseEvent* e) override;

 private:
  void remplirDewey(const QString& cle);

  Page page_;
  ListeDeroulante* dewey_;
  EtatInitial etatInitial_;
};

}  // namespace cataloguing
