#pragma once
// The two notice screens of a found document: NoticeISBD (the catalogue card) and
// NoticeUtilisateur (the normal-layout grid). Both share one header, the moves through the
// result list and every command; the class Notice holds them, and each screen adds its
// formatter and the few points where they differ (editor and viewer contexts, export
// origin, the names of two buttons).

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QWidget>

namespace notice {

class Notice : public QWidget {
  Q_OBJECT
 public:
  void Form_Load();

  void Avant_Click();
  void Apres_Click();
  void Slider1_Change();
  void Retour_Click();
  void MenuGeneral_Click();
  void RetourListe2_Click();
  void Duplic_Click();
  void Supprimer_Click();
  void Export_not_Click();
  void Multimedia_Click();
  void TexteDoc_Click();
  void Historique_Click();

  // Header.
  QLabel *Compteurs, *No_doc, *Proprio, *Disponibilite, *RentreePrevue;
  QSlider* Slider1;
  QPushButton *Avant, *Apres, *Retour, *RetourListe2, *MenuGeneral;
  QPushButton *Duplic, *Supprimer, *Export_not, *Multimedia, *TexteDoc, *Historique;

  // The document shown, as the last refresh read it.
  long long documentAffiche() const { return noAffiche_; }
  // Writes the position and the count of the result list into Compteurs.
  void EcrireCompteurs();

 protected:
  struct Differences {
    int contexteEditeur;  // ContexteChoix for the editor and the duplication
    int contexteImage;    // ContexteChoix for the picture viewer
    const char* origineExport;
    int presentation;  // shell::PresentationNormale at load
  };
  explicit Notice(const Differences& d);
  // Fills the card or the grid from core::LivreCourant.
  virtual void formater() = 0;
  // Buttons whose names differ between the two screens.
  virtual QPushButton* boutonModifier() const = 0;
  virtual void legendes() = 0;
  // Shows the other presentation of the same document.
  virtual void montrerAutrePresentation() = 0;
  void modifier();
  void changerPresentation();
  void closeEvent(QCloseEvent* e) override;
  // Places the controls that both screens share around `contenu`.
  void disposer(QWidget* contenu, QPushButton* modifier, QPushButton* presentation);

 private:
  void rafraichir();
  void aller(int position);
  void quitterVersRecherche();
  void decharger();
  const Differences d_;
  long long noAffiche_ = 0;
};

class NoticeISBD : public Notice {
  Q_OBJECT
 public:
  NoticeISBD();
  void Modifier_Click() { modifier(); }
  void PresentationUtil_Click() { changerPresentation(); }

  QLabel *Cote1, *Cote2, *Cote3, *Fonds, *Lieustock;
  QLabel *ISBD1, *ISBD2, *ISBD3;
  QPushButton *Modifier, *PresentationUtil;

 protected:
  void formater() override;
  QPushButton* boutonModifier() const override { return Modifier; }
  void legendes() override;
  void montrerAutrePresentation() override;
};

class NoticeUtilisateur : public Notice {
  Q_OBJECT
 public:
  NoticeUtilisateur();
  void Modif_Click() { modifier(); }
  void AutrePresentation_Click() { changerPresentation(); }

  QTableWidget* Grille1;
  QPushButton *Modif, *AutrePresentation;

 protected:
  void formater() override;
  QPushButton* boutonModifier() const override { return Modif; }
  void legendes() override;
  void montrerAutrePresentation() override;
};

// Holdings and availability of the current document core::LivreCourant: the media label,
// the section word and the availability text in the edition's language.
void AfficherFondsEtDispo(QString& media, QString& section, QString& disponibilite);

// Shows the notice given a ContexteChoix (2 the grid, any other value the card): the hooks
// of the editor and of the search screens.
void MontrerNotice(int contexte);
// Unloads both notices and shows the one of `contexte` afresh, on the current document.
void RafraichirNotice(int contexte);
void CacherNotice(int contexte);
// Installs the hooks through which the editor and the search screens show the notices.
void InstallerNotices();

}  // namespace notice
