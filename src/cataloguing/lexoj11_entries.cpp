// Author, role and subject entry on the editor's main page, and the call number proposed
// from the first author.

#include "cataloguing/heading_lists.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace cataloguing {

using core::Trim;
using platform::ui::Screens;

namespace {

const QString kMessageAuteurFr = QStringLiteral("Longueur maximum de l'auteur atteinte");
const QString kMessageAuteurEn = QStringLiteral("Max length of author reach");
const QString kMessageMatiereFr = QStringLiteral("Longueur maximum de la vedette matière atteinte");
const QString kMessageMatiereEn = QStringLiteral("Max length of subject reach");

// The first subject is kept on 70 characters, the three others on 30.
int largeurMatiere(int n) { return n == 1 ? kLargeurMatiere : decltype(core::TypeFicheLivre::matiere2)::largeur; }

}  // namespace

void Lexoj11::TraiterAuteurChange(int n) {
  ListeDeroulante* box = auteur(n);
  // A see-reference line picked from the list stands for its accepted heading.
  if (RemplacerRenvoiChoisi(box, TypeVedette::Auteur, kLargeurAuteur)) return;
  const QString texte = Trim(box->currentText());
  if (texte.size() < 2) nbreAuteur(n)->clear();
  if (!LimiterLongueur(box, kLargeurAuteur, kMessageAuteurFr, kMessageAuteurEn)) return;
  if (texte.size() < core::Nbrechcar) return;
  const QString cle = core::CalculerComp(box->currentText(), 20, 0);
  if (Trim(cle).size() != core::Nbrechcar) return;
  ChargerListeAuteurs(box, nbreAuteur(n), cle, kLargeurAuteur, true);
}

void Lexoj11::TraiterAuteurListe(int n) {
  ListeDeroulante* box = auteur(n);
  if (Trim(box->currentText()).size() < 3) return;
  box->viderListe();
  ChargerListeAuteurs(box, nbreAuteur(n), core::CalculerComp(box->currentText(), 20, 0), kLargeurAuteur, true);
}

void Lexoj11::TraiterMatiereChange(int n) {
  ListeDeroulante* box = matiere(n);
  if (RemplacerRenvoiChoisi(box, TypeVedette::Matiere, kLargeurMatiere)) return;
  const QString texte = Trim(box->currentText());
  if (texte.size() < 2) message(n)->clear();
  if (!LimiterLongueur(box, largeurMatiere(n), kMessageMatiereFr, kMessageMatiereEn)) return;
  if (texte.size() < core::Nbrechcar) return;
  const QString cle = core::CalculerComp(box->currentText(), 20, 0);
  if (Trim(cle).size() != core::Nbrechcar) return;
  ChargerListeMatieres(box, message(n), cle);
}

void Lexoj11::TraiterMatiereListe(int n) {
  ListeDeroulante* box = matiere(n);
  if (Trim(box->currentText()).size() < 3) return;
  ChargerListeMatieres(box, message(n), core::CalculerComp(box->currentText(), 20, 0));
}

// Book roles for books and user media; performance roles for discs, videos and CD-ROMs.
void Lexoj11::TraiterFonctionAuteur(int n) {
  const bool autreSupport =
      !Livre_livre->isChecked() && (Disque->isChecked() || Video->isChecked() || CDROM->isChecked());
  codeAuteur(n)->ajouterLignes(
      core::LibellesFonctionsAuteur(autreSupport ? core::RolesAudiovisuel : core::RolesLivres));
}

void Lexoj11::CodeAuteur_DropDown(int n) {
  codeAuteur(n)->viderListe();
  TraiterFonctionAuteur(n);
}

void Lexoj11::Auteur1_GotFocus() { auteur1Entree_ = Auteur1->currentText(); }

// The call number is the 3-character key of the first author, or of the title for an
// anonymous work ("A"). It is proposed only to a call-number box that is blank, or when the
// author was changed during this visit, so a call number typed or stored is kept.
void Lexoj11::Auteur1_LostFocus() {
  const QString entree = auteur1Entree_;
  auteur1Entree_ = Auteur1->currentText();
  if (core::Cote_auto == QLatin1String("1")) return;
  const bool change = Auteur1->currentText() != entree;
  const bool anonyme = Trim(Auteur1->currentText()) == QLatin1String("A");
  const QString source = anonyme ? Titrepropre->text() : Auteur1->currentText();
  const QString cote = core::LettresCote(source);
  for (QLineEdit* box : {Screens::get<Lexoj11A>()->Cote, Screens::get<Lexoj11B>()->Cote})
    if (change || core::isBlank(box->text())) box->setText(cote);
}

}  // namespace cataloguing
