// Author, role and subject entry on the editor's main page, the call number proposed from
// the first author, and a typed author, subject, publisher or series joined to the heading
// of its key.

#include "cataloguing/editor_lookups.h"
#include "cataloguing/heading_lists.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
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

// A publisher or series line of the lists: the heading on 70 characters.
constexpr int kLargeurLigneEditeur = 70;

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

namespace {

void demanderChoix(core::SorteVedette sorte) {
  const auto t = [](const char* fr, const char* en) { return core::FrEn(QString::fromUtf8(fr), QString::fromUtf8(en)); };
  QString texte;
  switch (sorte) {
    case core::SorteVedette::Auteur:
      texte = t("Plusieurs auteurs portent ce nom, choisissez-en un dans la liste !!",
                "Several authors have this name, choose one in the list !!");
      break;
    case core::SorteVedette::Matiere:
      texte = t("Plusieurs sujets portent ce nom, choisissez-en un dans la liste !!",
                "Several subjects have this name, choose one in the list !!");
      break;
    case core::SorteVedette::Editeur:
      texte = t("Plusieurs éditeurs portent ce nom, choisissez-en un dans la liste !!",
                "Several publishers have this name, choose one in the list !!");
      break;
    case core::SorteVedette::Collection:
      texte = t("Plusieurs collections portent ce nom, choisissez-en une dans la liste !!",
                "Several collections have this name, choose one in the list !!");
      break;
  }
  platform::ui::dialogs().message(texte, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

}  // namespace

// A name typed where its heading exists under another spelling of the same key ("eluard"
// for "Éluard") would otherwise be filed as a second heading, splitting the heading's
// documents. A box holding a heading's very text is left alone, as is a new name.
bool JoindreVedetteTapee(ListeDeroulante* box, core::SorteVedette sorte, const QString& role, int largeur,
                         const std::function<void(const QString& cle)>& charger, const std::function<void()>& montrer) {
  const QString texte = box->currentText();
  if (core::isBlank(texte)) return true;
  const core::VedettesTapees v = core::ChercherVedettesTapees(sorte, texte, {.debuts = false, .role = role});
  if (v.texteExistant) return true;
  // As picking the heading's line would put it.
  const auto prendreForme = [&](const std::optional<QString>& forme) {
    if (!forme) return;
    const QString f = core::RTrim(*forme);
    if (f != core::RTrim(texte)) box->setTexte(f.size() < largeur ? core::Pad(f, largeur) : f);
  };
  // A name new in this role is still spelled as the headings of its key spell it.
  if (v.numeros.empty()) {
    if (!role.isEmpty()) prendreForme(core::FormeEcriteVedette(sorte, texte));
    return true;
  }
  if (v.numeros.size() == 1) {
    prendreForme(TexteVedette(sorte, v.numeros.front()));
    return true;
  }
  charger(core::CalculerComp(texte, 20, 0));
  demanderChoix(sorte);
  if (montrer) montrer();
  box->showPopup();
  return false;
}

bool Lexoj11::joindre(ListeDeroulante* box, core::SorteVedette sorte, const QString& role, int largeur,
                      const std::function<void(const QString& cle)>& charger) {
  return JoindreVedetteTapee(box, sorte, role, largeur, charger, [this] {
    // OK on a second page checks this page too: the list drops where the user can pick.
    if (isVisible()) return;
    Screens::hide<Lexoj11A>();
    Screens::hide<Lexoj11B>();
    Screens::show<Lexoj11>();
  });
}

bool Lexoj11::JoindreAuteur(int n) {
  ListeDeroulante* box = auteur(n);
  // "A" marks an anonymous work; an author without a role waits for its role.
  if (n == 1 && Trim(box->currentText()) == QLatin1String("A")) return true;
  if (Trim(codeAuteur(n)->currentText()).isEmpty()) return true;
  return joindre(box, core::SorteVedette::Auteur, core::CodeFonctionAuteur(codeAuteur(n)->currentText()),
                 kLargeurAuteur, [&](const QString& cle) {
                   ChargerListeAuteurs(box, nbreAuteur(n), cle, kLargeurAuteur, true);
                 });
}

bool Lexoj11::JoindreMatiere(int n) {
  ListeDeroulante* box = matiere(n);
  return joindre(box, core::SorteVedette::Matiere, QString(), kLargeurMatiere,
                 [&](const QString& cle) { ChargerListeMatieres(box, message(n), cle); });
}

bool Lexoj11::JoindreEditeur() {
  return joindre(Editeur, core::SorteVedette::Editeur, QString(), kLargeurLigneEditeur,
                 [this](const QString& cle) { chargerListe(Editeur, NbreEditeurs, Liste::Editeurs, cle); });
}

bool Lexoj11::JoindreEditeur2() {
  return joindre(Editeur2, core::SorteVedette::Editeur, QString(), kLargeurLigneEditeur,
                 [this](const QString& cle) { chargerListe(Editeur2, NbreEditeurs2, Liste::Editeurs, cle); });
}

bool Lexoj11::JoindreCollection() {
  return joindre(Collection, core::SorteVedette::Collection, QString(), kLargeurLigneEditeur,
                 [this](const QString& cle) { chargerListe(Collection, NbreCollections, Liste::Collections, cle); });
}

bool Lexoj11::JoindreVedettesTapees() {
  for (int n = 1; n <= 5; ++n)
    if (!JoindreAuteur(n)) return false;
  if (!JoindreEditeur() || !JoindreEditeur2() || !JoindreCollection()) return false;
  for (int n = 1; n <= 4; ++n)
    if (!JoindreMatiere(n)) return false;
  return true;
}

// The call number is the 3-character key of the first author, or of the title for an
// anonymous work ("A"). It is proposed only to a call-number box that is blank, or when the
// author was changed during this visit, so a call number typed or stored is kept.
void Lexoj11::Auteur1_LostFocus() {
  core::runTrapped([this] { JoindreAuteur(1); });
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
