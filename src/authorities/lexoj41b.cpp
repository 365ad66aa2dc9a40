/*
 * Serves the book and audiovisual Dewey screens through one base, EcranDewey, whose table_ picks
 * the table that every search and change goes to. Typing reaches lister only when the trimmed text
 * is exactly core::Nbrechcar long, and opening the list always does. lister fills the combo from
 * core::ListeCodes, turning each stored key into its display form. Picking a line makes it the
 * chosen entry, which Modif. and Supp. act on. choisiSupprime_ records that this screen deleted
 * that entry, so a later Modif. recreates the index instead of reporting it gone.
 */
#include "authorities/lexoj41b.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "authorities/dewey_tables.h"
#include "authorities/see_reference_ui.h"
#include "core/dewey.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace authorities {

using core::FrEn;
using platform::ui::Screens;

namespace {

// Width of an index in the display form of the current setting.
int largeurIndex() {
  // The display index width is 9, 10 or 11 characters depending on the setting. The constructor
  // sizes the list for the widest, 11.
  if (core::Modulbib2 == QLatin1String("1")) return 9;
  if (core::Modulbib3 == QLatin1String("1")) return 10;
  return 11;
}

// Shared report for an entry found gone that this screen did not delete.
void SignalerDeweySupprimeAilleurs() {
  core::SignalerSupprimeAilleurs(QStringLiteral("Cet indice Dewey"), QStringLiteral("This Dewey mark"));
}

}  // namespace

EcranDewey::EcranDewey(TableDewey table) : table_(table) {
  Dewey1 = new ListeVedettes(this);
  NreDewey1 = new QLabel(this);
  Dewey2 = new QLineEdit(this);
  Libelle = new QLineEdit(this);
  Ajouter = new QPushButton(this);
  Modif = new QPushButton(this);
  Suppression = new QPushButton(this);
  Command3D1 = new QPushButton(this);

  // Lines are an index of fixed width followed by its label.
  Dewey1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Room for the widest index plus a full label, so no line is cut whatever the setting.
  Dewey1->setMinimumContentsLength(11 + kLongueurLibelleDewey);
  NreDewey1->setMinimumWidth(50);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Dewey1, 0, 0, 1, 2);
  grille->addWidget(NreDewey1, 0, 2);
  grille->addWidget(Dewey2, 1, 0);
  grille->addWidget(Libelle, 1, 1, 1, 2);
  auto* boutons = new QHBoxLayout;
  for (QPushButton* b : {Ajouter, Modif, Suppression}) boutons->addWidget(b);
  boutons->addStretch();
  boutons->addWidget(Command3D1);
  grille->addLayout(boutons, 2, 0, 1, 3);
  // The label box, in column 1, takes any extra width.
  grille->setColumnStretch(1, 1);

  // editTextChanged also fires when a line is picked, and Dewey1_Change filters that case out.
  connect(Dewey1, &QComboBox::editTextChanged, this, [this] { Dewey1_Change(); });
  connect(Dewey1, &ListeVedettes::dropDown, this, [this] { Dewey1_DropDown(); });
  connect(Dewey1, &QComboBox::activated, this, [this] { Dewey1_Click(); });
  connect(Libelle, &QLineEdit::textChanged, this, [this] { Libelle_Change(); });
  connect(Ajouter, &QPushButton::clicked, this, [this] { Ajouter_Click(); });
  connect(Modif, &QPushButton::clicked, this, [this] { Modif_Click(); });
  connect(Suppression, &QPushButton::clicked, this, [this] { Suppression_Click(); });
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

void EcranDewey::Form_Load() {
  // Nothing is chosen on load, so Modif. and Supp. do nothing until a line is picked.
  DeweyChoisi.clear();
  LibelleDeweyChoisi.clear();
  choisiSupprime_ = false;
  if (table_ == TableDewey::Livre) setWindowTitle(FrEn(QStringLiteral("Dewey livre"), QStringLiteral("Book Dewey")));
  else setWindowTitle(FrEn(QStringLiteral("Dewey Audiovisuel"), QStringLiteral("Audiovisual Dewey")));
  Ajouter->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  Modif->setText(FrEn(QStringLiteral("Modif."), QStringLiteral("Edit")));
  Suppression->setText(QStringLiteral("Supp."));
  Command3D1->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void EcranDewey::lister() {
  platform::ui::WaitCursor sablier;
  // Set before each Dewey table call in this screen.
  core::NbTrouves = 2000;
  // The key is computed from the trimmed text and its trailing blanks are dropped. Its remaining
  // length is passed to the search along with it.
  const QString cle = core::RTrim(core::CalculerCleDewey(core::Trim(Dewey1->currentText())));
  Dewey1->viderListe();
  int count = 0;
  core::runTrapped([&] {
    if (table_ == TableDewey::Livre) core::RechercherDeweyLivre(cle, int(cle.size()), count);
    else core::RechercherDeweyAudiovisuel(cle, int(cle.size()), count);
  });
  QStringList lignes;
  for (int i = 1; i <= count; ++i) {
    const QString& l = core::ListeCodes[i];
    // Rows start with the 9-character stored key, which AfficherCleDewey turns into display form,
    // and the label follows unchanged. Dewey1_Click splits lines back at largeurIndex, so the
    // display form has to be that wide.
    lignes << core::AfficherCleDewey(l.left(9)) + l.mid(9);
  }
  Dewey1->ajouterLignes(lignes, {});
  // The number shown is the number of rows listed.
  NreDewey1->setText(core::Str(count));
}

void EcranDewey::Dewey1_Change() {
  // A line just picked from the list is not a search.
  const int i = Dewey1->currentIndex();
  // Picking a line sets the edit text to that line's text, which this test recognises.
  if (i >= 0 && Dewey1->itemText(i) == Dewey1->currentText()) return;
  // Only the exact length searches. With Nbrechcar 3, typing "5" or "53" does nothing, "530"
  // lists, and "5301" does not list again.
  if (core::Trim(Dewey1->currentText()).size() != core::Nbrechcar) return;
  lister();
}

void EcranDewey::Dewey1_DropDown() { lister(); }

void EcranDewey::Dewey1_Click() {
  const int i = Dewey1->currentIndex();
  if (i < 0) return;
  const QString ligne = Dewey1->itemText(i);
  // With width 9, the first 9 characters go to Dewey2, and the rest, cut to kLongueurLibelleDewey,
  // go to Libelle.
  const int w = largeurIndex();
  Dewey2->setText(ligne.left(w));
  Libelle->setText(ligne.mid(w).left(kLongueurLibelleDewey));
  // The chosen entry is read back from the boxes; Modif. passes it as the entry to change.
  DeweyChoisi = Dewey2->text();
  LibelleDeweyChoisi = Libelle->text();
  // A fresh choice: this screen has not deleted it.
  choisiSupprime_ = false;
}

void EcranDewey::Libelle_Change() { LimiterLibelle(Libelle, QStringLiteral("Max length of description reach")); }

void EcranDewey::Ajouter_Click() {
  platform::ui::WaitCursor sablier;
  core::NbTrouves = 2000;
  // A refused creation keeps the boxes as typed.
  if (!CreerCodeDewey(table_, Dewey2->text(), Libelle->text())) return;
  Dewey2->clear();
  Libelle->clear();
}

void EcranDewey::Modif_Click() {
  // No line picked since load: there is nothing to modify.
  if (core::isBlank(DeweyChoisi)) return;
  ModificationDewey fait = ModificationDewey::Rien;
  QString libelleFichier;
  {
    // Scoped to the block, so the wait cursor ends before any message below.
    platform::ui::WaitCursor sablier;
    core::NbTrouves = 2000;
    // On a failed call, the boxes and the chosen entry are left untouched.
    if (!core::runTrapped([&] {
          fait = ModifierDewey(table_, DeweyChoisi, LibelleDeweyChoisi, Dewey2->text(), Libelle->text(),
                               &libelleFichier);
        }))
      return;
  }
  switch (fait) {
    case ModificationDewey::SupprimeeAilleurs:
      if (choisiSupprime_) {
        // Deleted here a moment ago: only the new index is left to create.
        platform::ui::WaitCursor sablier;
        CreerCodeDewey(table_, Dewey2->text(), Libelle->text());
        break;
      }
      // The boxes keep what was typed: nothing of it reached the table.
      SignalerDeweySupprimeAilleurs();
      return;
    case ModificationDewey::LibelleModifieAilleurs:
      // The other desk's label is shown and becomes the one read: a second Modif. saves
      // what the box then holds, the new index typed here included.
      LibelleDeweyChoisi = libelleFichier;
      Libelle->setText(libelleFichier);
      core::SignalerModifieAilleurs({FrEn(QStringLiteral("Libellé"), QStringLiteral("Description"))});
      return;
    case ModificationDewey::LibelleChange:
    case ModificationDewey::Remplacee:
      // The chosen entry is now the one just written.
      DeweyChoisi = Dewey2->text();
      LibelleDeweyChoisi = Libelle->text();
      choisiSupprime_ = false;
      break;
    // Nothing written: the chosen entry stays as it was, and the boxes are cleared below.
    case ModificationDewey::Rien:
    case ModificationDewey::CleExistante:
      break;
  }
  // Reached by every case that breaks; the cases that return keep the boxes.
  Dewey2->clear();
  Libelle->clear();
}

void EcranDewey::Suppression_Click() {
  if (core::isBlank(DeweyChoisi)) return;
  const QString question = table_ == TableDewey::Livre
                               ? QStringLiteral("Voulez-vous réellement suprimer cet indice Dewey ?")
                               : QStringLiteral("Voulez-vous réellement suprimer cet indic Dewey ?");
  // Only OK goes on; any other answer deletes nothing.
  if (platform::ui::dialogs().message(FrEn(question, QStringLiteral("Do you really want to suppress the classifiation ?")),
                                      platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                                      core::TitreMessages) != platform::ui::Answer::Ok)
    return;
  // The stored key of the chosen index; a blank key deletes nothing.
  const QString cle = core::CalculerCleDewey(DeweyChoisi);
  if (core::isBlank(cle)) return;
  int supprimes = 0;
  {
    platform::ui::WaitCursor sablier;
    core::NbTrouves = 2000;
    if (!core::runTrapped([&] { supprimes = SupprimerDewey(table_, cle); })) return;
  }
  // The entry chosen was there when it was listed: unless this screen deleted it, another
  // desk has done so since.
  if (supprimes == 0) {
    if (!choisiSupprime_) SignalerDeweySupprimeAilleurs();
    return;
  }
  // DeweyChoisi stays set. A following Modif. then finds the entry gone and, with this flag,
  // creates the new index instead of reporting.
  choisiSupprime_ = true;
  Dewey2->clear();
  Libelle->clear();
}

// Back goes through decharger, so each screen unloads its own type.
void EcranDewey::Command3D1_Click() { decharger(); }

void Lexoj41b::decharger() { Screens::unload<Lexoj41b>(); }

void Lexoj41c::decharger() { Screens::unload<Lexoj41c>(); }

}  // namespace authorities
