#include "authorities/lexoj41e.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "authorities/see_reference_ui.h"
#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/patiencefrm.h"

namespace authorities {

using core::Trim;
using platform::ui::Screens;

namespace {

// Width of a see-from text: the input limit, and the part of each slot shown in Renvois.
constexpr int kLongueurSaisie = 30;
// Number of characters of each display line kept in the heading box's list.
constexpr int kLargeurLigne = 70;

}  // namespace

Lexoj41E::Lexoj41E() {
  Label1 = new QLabel(this);
  Option1 = new QRadioButton(this);
  Option2 = new QRadioButton(this);
  Rech_renvoi = new ListeVedettes(this);
  Nbre_renvois = new QLabel(this);
  Renvois = new QListWidget(this);
  saisiervoi = new QLineEdit(this);
  Ajouter = new QPushButton(this);
  Supprimer = new QPushButton(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);

  // Heading lines are columns of fixed widths.
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Rech_renvoi->setFont(fixe);
  Renvois->setFont(fixe);
  Nbre_renvois->setMinimumWidth(40);

  auto* grille = new QGridLayout(this);
  auto* options = new QHBoxLayout;
  options->addWidget(Option1);
  options->addWidget(Option2);
  options->addStretch();
  grille->addLayout(options, 0, 0, 1, 2);
  grille->addWidget(Rech_renvoi, 1, 0);
  grille->addWidget(Nbre_renvois, 1, 1);
  grille->addWidget(Label1, 2, 0, 1, 2);
  grille->addWidget(Renvois, 3, 0, 1, 2);
  grille->addWidget(saisiervoi, 4, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Ajouter);
  boutons->addWidget(Supprimer);
  boutons->addStretch();
  boutons->addWidget(Valider);
  grille->addLayout(boutons, 5, 0, 1, 2);
  grille->setColumnStretch(0, 1);

  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Rech_renvoi, &QComboBox::editTextChanged, this, [this] { Rech_renvoi_Change(); });
  connect(Rech_renvoi, &ListeVedettes::dropDown, this, [this] { Rech_renvoi_DropDown(); });
  connect(Rech_renvoi, &QComboBox::activated, this, [this] { Rech_renvoi_Click(); });
  connect(Ajouter, &QPushButton::clicked, this, [this] { Ajouter_Click(); });
  connect(Supprimer, &QPushButton::clicked, this, [this] { Supprimer_Click(); });
  connect(saisiervoi, &QLineEdit::textChanged, this, [this] { saisiervoi_Change(); });
  connect(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
}

void Lexoj41E::Form_Load() {
  Screens::unload<shell::PatienceFrm>();
  Option1->setChecked(true);
  LegendesRenvois(this, Label1, Option1, Option2, Ajouter, Supprimer, Valider);
}

// The kind is authors unless Option2 is checked.
TypeRenvoi Lexoj41E::type() const { return Option2->isChecked() ? TypeRenvoi::Matiere : TypeRenvoi::Auteur; }

std::array<QString, kNbRenvoisParLigne + 1>& Lexoj41E::ligne() const {
  // The line is returned by reference, so writes through it change the global request line itself.
  return type() == TypeRenvoi::Auteur ? RenvoisAuteurs[1] : RenvoisMatieres[1];
}

// The lines of the other kind carry numbers of the other table: the list goes with them.
void Lexoj41E::choisirOption() {
  Renvois->clear();
  Rech_renvoi->viderListe();
  // With no heading chosen, Ajouter refuses and asks for a selection.
  NoVedetteChoisie = 0;
}

void Lexoj41E::Option1_Click() { choisirOption(); }
void Lexoj41E::Option2_Click() { choisirOption(); }

void Lexoj41E::rechargerListe(const QString& cle) {
  std::optional<platform::ui::WaitCursor> sablier;
  // The wait cursor appears only for subject searches, and the optional restores the cursor when
  // it leaves scope.
  if (type() == TypeRenvoi::Matiere) sablier.emplace();
  Rech_renvoi->viderListe();
  // n is the trimmed key length, so the search matches the headings whose key starts with the
  // whole key.
  const int n = int(Trim(cle).size());
  int count = 0;
  if (type() == TypeRenvoi::Auteur) core::RechercherAuteurs(cle, QStringLiteral(" "), n, count);
  else core::RechercherMatieres(cle, n, count);
  // With no match the list stays empty and Nbre_renvois keeps its last value.
  if (count == 0) return;
  const int lignes =
      type() == TypeRenvoi::Auteur ? core::RemplirListeAuteursRenvois(count) : core::RemplirListeMatieresRenvois(count);
  QStringList items;
  QVariantList numeros;
  for (int i = 1; i <= lignes; ++i) {
    items << core::ListeAffichage[i].left(kLargeurLigne);
    // Each line's heading number rides along as item data, and Rech_renvoi_Click reads it back
    // instead of searching the text again.
    numeros << QVariant(core::Val(core::ListeNoLivresCritere[i]));
  }
  Rech_renvoi->ajouterLignes(items, numeros);
  if (lignes != 0) Nbre_renvois->setText(core::Str(lignes));
}

void Lexoj41E::Rech_renvoi_Change() {
  const QString texte = Rech_renvoi->currentText();
  if (Trim(texte).size() < 2) Nbre_renvois->clear();
  // A line just picked from the list is not a search.
  const int i = Rech_renvoi->currentIndex();
  if (i >= 0 && Rech_renvoi->itemText(i) == texte) return;
  if (Trim(texte).size() < core::Nbrechcar) return;
  const QString cle = core::CalculerComp(texte, 20, 0);
  // A search runs only when the trimmed key has exactly Nbrechcar characters. With Nbrechcar 3, a
  // key trimming to 3 searches and one trimming to 4 does not, so further typing keeps the first
  // result; opening the list narrows it.
  if (Trim(cle).size() != core::Nbrechcar) return;
  rechargerListe(cle);
}

void Lexoj41E::Rech_renvoi_DropDown() {
  const QString texte = Rech_renvoi->currentText();
  // Opening the list searches on the whole key, whatever its length, once at least 3 characters
  // are typed.
  if (Trim(texte).size() < 3) return;
  rechargerListe(core::CalculerComp(texte, 20, 0));
}

void Lexoj41E::Rech_renvoi_Click() {
  const int i = Rech_renvoi->currentIndex();
  if (i < 0 || core::isBlank(Rech_renvoi->currentText())) return;
  const QVariant numero = Rech_renvoi->itemData(i);
  if (!numero.isValid()) return;
  const QString texte = Rech_renvoi->currentText();
  // The chosen heading's text goes to the shared current-heading global, the author cut to 50
  // characters.
  if (type() == TypeRenvoi::Auteur) core::AuteurCourant = core::Left(texte, 50);
  else core::MatiereCourante = texte;
  // A see-from line stands for the heading it leads to, whose number it carries.
  NoVedetteChoisie = numero.toLongLong();
  const int n = ChargerRenvoisVers(type(), NoVedetteChoisie, ligne());
  Renvois->clear();
  // Only the see-from text, the first kLongueurSaisie characters of each slot, is shown.
  for (int s = 1; s <= n; ++s) Renvois->addItem(ligne()[s].left(kLongueurSaisie));
}

void Lexoj41E::Ajouter_Click() {
  const int n = Renvois->count();
  // The list holds exactly the filled slots, so n+1 is the next free slot, and a full line takes
  // no more.
  if (n >= kNbRenvoisParLigne) {
    SignalerLimiteRenvois();
    return;
  }
  const QString texte = saisiervoi->text();
  if (core::isBlank(texte)) return;
  if (NoVedetteChoisie == 0) {
    SignalerSelectionRequise(type());
    return;
  }
  // The line is listed once the see-from heading and its link exist.
  ligne()[n + 1] = EntreeDemandeRenvoi(texte);
  // If the call throws, etat stays TexteBlanc, so the slot is cleared and neither message below is
  // shown.
  CreationRenvoi etat = CreationRenvoi::TexteBlanc;
  long long noRenvoi = 0;
  const bool ecrit = core::runTrapped([&] { etat = CreerRenvoiVers(type(), NoVedetteChoisie, texte, noRenvoi); });
  if (!ecrit || etat != CreationRenvoi::Cree) {
    ligne()[n + 1].clear();
    if (etat == CreationRenvoi::DejaLie) SignalerRenvoiExistant();
    // A heading was chosen from the list: it is no longer an accepted heading of the file.
    else if (etat == CreationRenvoi::SansVedette) SignalerVedetteSupprimeeAilleurs();
    return;
  }
  // The slot now carries the see-from number, so a later deletion finds the form by number rather
  // than by text.
  ligne()[n + 1] = EntreeRenvoiExistant(texte, noRenvoi);
  Renvois->addItem(texte);
  saisiervoi->clear();
}

void Lexoj41E::Supprimer_Click() {
  const int i = LigneChoisie(Renvois);
  if (i < 0) return;
  if (!ConfirmerSuppressionRenvoi()) return;
  const int k = i + 1;
  bool supprime = false;
  const bool fait = core::runTrapped([&] {
    supprime = type() == TypeRenvoi::Auteur ? SupprimerRenvoiAuteur(NoVedetteChoisie, k)
                                            : SupprimerRenvoiMatiere(NoVedetteChoisie, k);
  });
  if (!fait) return;
  // The line stood for a link another desk has deleted since it was listed: it goes too.
  if (!supprime) SignalerRenvoiSupprimeAilleurs();
  delete Renvois->takeItem(i);
  // The slot leaves together with its row, using the same k.
  RetirerEntree(ligne(), k);
}

void Lexoj41E::saisiervoi_Change() { ControlerSaisieRenvoi(saisiervoi, kLongueurSaisie, Ajouter); }

// OK only unloads the dialog, because every change was already written.
void Lexoj41E::Valider_Click() { Screens::unload<Lexoj41E>(); }

}  // namespace authorities
