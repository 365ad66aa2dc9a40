/*
 * A screen for requesting see-references on the author and subject headings of the document in the
 * editor. Form_Load fills the two lists from the editor callbacks, one line per editor box. For
 * each non-blank line not yet read, it loads the stored references into the per-line arrays and
 * marks the line as read in the request flags. The radio buttons choose which list is active, and
 * clicking a line sets LigneRenvoi (1-based, 0 for none) and shows that line's entries. Ajouter
 * and Supprimer change only that line's array, adding requests or deletion marks. OK merely hides
 * the screen, so the arrays persist.
 */
#include "authorities/lexoj11w.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "authorities/see_reference_maintenance.h"
#include "authorities/see_reference_ui.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "shell/patiencefrm.h"

namespace authorities {

using core::FrEn;
using platform::ui::Screens;

namespace {

constexpr int kLargeurAuteur = 50;
constexpr int kLargeurMatiere = 40;
// Maximum length of a typed reference, enforced through ControlerSaisieRenvoi.
constexpr int kLongueurSaisie = 70;
// Shown in place of an entry whose action is 'S' (marked for deletion).
const QString kSupprime = QStringLiteral("--SUPPRIME--");

}  // namespace

Lexoj11W::Lexoj11W() {
  Label1 = new QLabel(this);
  Option1 = new QRadioButton(this);
  Option2 = new QRadioButton(this);
  Auteurs = new QListWidget(this);
  Matieres = new QListWidget(this);
  Renvois = new QListWidget(this);
  saisiervoi = new QLineEdit(this);
  Ajouter = new QPushButton(this);
  Supprimer = new QPushButton(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);

  // A fixed-width font keeps text cut to a set width aligned in the three lists.
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (QListWidget* l : {Auteurs, Matieres, Renvois}) l->setFont(fixe);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Option1, 0, 0);
  grille->addWidget(Auteurs, 1, 0);
  grille->addWidget(Option2, 2, 0);
  grille->addWidget(Matieres, 3, 0);
  grille->addWidget(Label1, 0, 1);
  grille->addWidget(Renvois, 1, 1, 3, 1);
  grille->addWidget(saisiervoi, 4, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Ajouter);
  boutons->addWidget(Supprimer);
  boutons->addStretch();
  boutons->addWidget(Valider);
  grille->addLayout(boutons, 5, 0, 1, 2);

  platform::ui::relier(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  platform::ui::relier(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  platform::ui::relier(Auteurs, &QListWidget::itemClicked, this, [this] { Auteurs_Click(); });
  platform::ui::relier(Matieres, &QListWidget::itemClicked, this, [this] { Matieres_Click(); });
  platform::ui::relier(Ajouter, &QPushButton::clicked, this, [this] { Ajouter_Click(); });
  platform::ui::relier(Supprimer, &QPushButton::clicked, this, [this] { Supprimer_Click(); });
  platform::ui::relier(saisiervoi, &QLineEdit::textChanged, this, [this] { saisiervoi_Change(); });
  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
}

void Lexoj11W::Form_Load() {
  {
    const shell::Patience patience(FrEn(QStringLiteral("       Recherche des renvois existants"),
                                        QStringLiteral("       Search of existing cross references")));

    // An unset callback yields empty text, so its lines stay blank and nothing is loaded for them.
    const auto texteAuteur = [](int k) { return TexteAuteurEditeur ? TexteAuteurEditeur(k) : QString(); };
    const auto texteMatiere = [](int k) { return TexteMatiereEditeur ? TexteMatiereEditeur(k) : QString(); };

    // Line k of each list is box k of the editor, blank boxes included.
    Auteurs->clear();
    // Display cuts to 50 or 40 characters, but the loading loops below use the full box text.
    for (int k = 1; k <= kNbLignesAuteurs; ++k) Auteurs->addItem(texteAuteur(k).left(kLargeurAuteur));
    Matieres->clear();
    for (int k = 1; k <= kNbLignesMatieres; ++k) Matieres->addItem(texteMatiere(k).left(kLargeurMatiere));
    Option1->setChecked(true);
    Auteurs->setEnabled(true);
    Matieres->setEnabled(false);
    // No line is chosen yet, so Ajouter asks for a selection first.
    LigneRenvoi = 0;

    // Each line's stored see-references are read once per document: a line already read keeps
    // the requests made on it, even when this screen was closed in between.
    for (int k = 1; k <= kNbLignesAuteurs; ++k) {
      const QString texte = texteAuteur(k);
      // A line is skipped if it was read earlier or its box is blank. Skipping a read line keeps
      // requests made on it instead of reloading them.
      if (RenvoiAuteurDemande[k] == QLatin1String("1") || core::isBlank(texte)) continue;
      // The accepted heading matching the box text is looked up, and the references leading to it
      // are loaded into line k's slots.
      ChargerRenvoisVers(TypeRenvoi::Auteur, TrouverAuteurAccepte(texte), RenvoisAuteurs[k]);
      RenvoiAuteurDemande[k] = QStringLiteral("1");
    }
    for (int k = 1; k <= kNbLignesMatieres; ++k) {
      const QString texte = texteMatiere(k);
      if (RenvoiMatiereDemande[k] == QLatin1String("1") || core::isBlank(texte)) continue;
      ChargerRenvoisVers(TypeRenvoi::Matiere, TrouverMatiereAcceptee(texte), RenvoisMatieres[k]);
      RenvoiMatiereDemande[k] = QStringLiteral("1");
    }
  }  // the progress window closes here, whatever happened
  // The captions are set after the progress window has closed.
  LegendesRenvois(this, Label1, Option1, Option2, Ajouter, Supprimer, Valider);
}

bool Lexoj11W::auteursChoisis() const { return Option1->isChecked(); }

// Returns the array of the chosen line in the active list. Slots 1 to kNbRenvoisParLigne hold
// entries, and slot 0 is never written.
std::array<QString, kNbRenvoisParLigne + 1>& Lexoj11W::ligneCourante() {
  return auteursChoisis() ? RenvoisAuteurs.at(LigneRenvoi) : RenvoisMatieres.at(LigneRenvoi);
}

void Lexoj11W::afficherLigne(int largeur) {
  Renvois->clear();
  // Blank slots are skipped, and longer entries are cut to the given width.
  for (int s = 1; s <= kNbRenvoisParLigne; ++s) {
    const QString& e = ligneCourante()[s];
    if (core::isBlank(e)) continue;
    Renvois->addItem(ActionEntreeRenvoi(e) == QLatin1Char('S') ? kSupprime : e.left(largeur));
  }
}

// Switching lists clears every selection and LigneRenvoi, so a line must be chosen again before
// adding.
void Lexoj11W::choisirOption(bool auteurs) {
  Auteurs->setEnabled(auteurs);
  Matieres->setEnabled(!auteurs);
  Renvois->clear();
  Auteurs->clearSelection();
  Matieres->clearSelection();
  Auteurs->setCurrentRow(-1);
  Matieres->setCurrentRow(-1);
  LigneRenvoi = 0;
}

void Lexoj11W::Option1_Click() { choisirOption(true); }
void Lexoj11W::Option2_Click() { choisirOption(false); }

void Lexoj11W::Auteurs_Click() {
  const int i = LigneChoisie(Auteurs);
  // A click counts only in the active list, and row i stands for editor box i + 1.
  if (i < 0 || !auteursChoisis()) return;
  LigneRenvoi = i + 1;
  afficherLigne(30);
}

void Lexoj11W::Matieres_Click() {
  const int i = LigneChoisie(Matieres);
  if (i < 0 || auteursChoisis()) return;
  LigneRenvoi = i + 1;
  afficherLigne(30);
}

void Lexoj11W::Ajouter_Click() {
  if (LigneRenvoi == 0) {
    SignalerSelectionRequise(auteursChoisis() ? TypeRenvoi::Auteur : TypeRenvoi::Matiere);
    return;
  }
  // The new entry goes in slot n + 1: with 2 entries shown, it goes in slot 3.
  const int n = Renvois->count();
  // A full line has no free slot, so the limit is reported and nothing is added.
  if (n >= kNbRenvoisParLigne) {
    SignalerLimiteRenvois();
    return;
  }
  const QString texte = saisiervoi->text();
  if (core::isBlank(texte)) return;
  auto& ligne = ligneCourante();
  // A form already leading to this heading, or already asked for, is not asked twice.
  if (RenvoiDejaDemande(ligne, texte)) {
    SignalerRenvoiExistant();
    return;
  }
  ligne[n + 1] = EntreeDemandeRenvoi(texte);
  Renvois->addItem(texte);
  saisiervoi->clear();
}

void Lexoj11W::Supprimer_Click() {
  const int i = LigneChoisie(Renvois);
  if (i < 0 || LigneRenvoi == 0) return;
  if (!ConfirmerSuppressionRenvoi()) return;
  auto& ligne = ligneCourante();
  const int k = i + 1;
  // An entry whose number part, after the first kLongueurTexteRenvoi characters, is blank has no
  // stored reference behind it.
  if (core::isBlank(ligne[k].mid(kLongueurTexteRenvoi, kLongueurNumeroRenvoi))) {
    // A request made in this screen is simply forgotten.
    RetirerEntree(ligne, k);
    // takeItem hands the item over to the caller, so it is deleted here.
    delete Renvois->takeItem(i);
    return;
  }
  // A stored reference is not removed but marked for deletion, and the list is redrawn at width 70
  // so it shows as --SUPPRIME--.
  ligne[k] = EntreeRenvoiASupprimer(ligne[k]);
  afficherLigne(70);
}

void Lexoj11W::saisiervoi_Change() { ControlerSaisieRenvoi(saisiervoi, kLongueurSaisie, Ajouter); }

// The screen is hidden rather than unloaded, so the requests and marks made on it are kept.
void Lexoj11W::Valider_Click() { Screens::hide<Lexoj11W>(); }

}  // namespace authorities
