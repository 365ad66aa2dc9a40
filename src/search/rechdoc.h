#pragma once
// The simple search: one criterion out of twelve, a value completed from the authority
// tables, a media and an audience filter and the notice layout. OK opens the one document
// found as a notice or lists what was found.

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "cataloguing/controls.h"
#include "search/lookups.h"

namespace search {

class Rechdoc : public QWidget {
  Q_OBJECT
 public:
  Rechdoc();
  void Form_Load();

  void Critere_Click();            // any criterion but the class code and the storage place
  void Ch_localisation_Click();
  void CodeGenre_GotFocus();
  void ValRecherche_Change();
  void ValRecherche_DropDown();
  void ValRecherche_LostFocus();
  void Support_DropDown();
  void Support_LostFocus();
  void Valider_Click();
  void Parametres_Click();
  void Command3D1_Click();
  void Multicriteres_Click();
  void Retour_Click();

  // Reloads of the value list (auto-completion).
  void CompleterValRecherche();
  void DeroulerValRecherche();

  QGroupBox* Frame1;
  QRadioButton *Mot_titre, *Titre, *AuteurSel, *Editeur, *Collection, *Matiere, *CodeGenre, *Dewey1, *Dewey2,
      *Numero, *No_Lexo, *Ch_localisation;
  platform::ui::ListeDeroulante* ValRecherche;
  QLabel* NbreValRech;
  QLabel *Etiquette1, *Etiquette2, *Etiquette3;
  QGroupBox *Cadre1, *Cadre2, *Cadre3;
  QRadioButton *Livre_livre, *disque, *Video, *CDRom, *Toutsupport;
  platform::ui::ListeDeroulante* Support;
  QRadioButton *Adulte, *Jeune, *totalitefonds;
  QRadioButton *ISBD, *Utilisateur;
  QPushButton *Valider, *Retour, *Multicriteres, *Command3D1, *Parametres;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void viderValeur();
  void chargerValeurs(const QStringList& lignes, const QVariantList& numeros = {});
  void chargerAuteurs(const QString& cle);
  void chargerMatieres(const QString& cle);
  void chargerEditeursOuCollections(bool editeurs, const QString& cle);
  void chargerDewey(bool livre, const QString& valeur);
  void DeroulerOuCompleter(const QString& valeur, const QString& cle);

  // The criteria of OK, each ending the search.
  void rechercherTitre(bool motDuTitre);
  void rechercherVedette(int critere);
  void choisirVedette(int critere, const QString& valeur);
  void rechercherGenre();
  void rechercherDewey(bool livre);
  void rechercherCodeBarre();
  void rechercherNumero();
  void rechercherLocalisation();
  // Confirmation above 200 rows; false when the user cancels.
  bool confirmer(int count);
  // Shows the filled list with the count label; `selection` selects its first line.
  void montrerListe(int listes, int trouves, bool selection);
  void listerLiens(int count);
  // Opens document NoLivreCourant as the single document of the list.
  void ouvrirNoticeDirecte();

  QButtonGroup* criteres_;
};

// Messages of the searches: a beep, then an information box titled TitreMessages.
void MessageRecherche(const QString& fr, const QString& en);
// A value typed into a heading criterion begins several headings: pick one in the list.
void MessagePlusieursVedettes(SorteVedette sorte);

}  // namespace search
