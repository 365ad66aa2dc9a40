/*
 * A dialog that creates a book Dewey entry from a code box and a label box. The constructor builds
 * and wires the widgets, and Form_Load sets the captions in French or English through FrEn. Text
 * typed in the code box is rewritten to its normalised form, and the label box is cut to the Dewey
 * label length. OK runs CreerCodeDewey under a wait cursor and passes the resulting text to the
 * editor's callback before unloading. When nothing is created, the dialog stays open.
 */
#include "authorities/lexoj11u.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "authorities/dewey_creation.h"
#include "core/dewey.h"
#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace authorities {

Lexoj11U::Lexoj11U() {
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Dewey10 = new QLineEdit(this);
  Libelle10 = new QLineEdit(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);
  Abandon = new QPushButton(this);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0);
  grille->addWidget(Dewey10, 0, 1);
  grille->addWidget(Label2, 1, 0);
  grille->addWidget(Libelle10, 1, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(Valider);
  boutons->addWidget(Abandon);
  grille->addLayout(boutons, 2, 0, 1, 2);
  // Pressing Enter in either box triggers OK.
  Valider->setDefault(true);

  platform::ui::relier(Dewey10, &QLineEdit::textChanged, this, [this] { Dewey10_Change(); });
  platform::ui::relier(Libelle10, &QLineEdit::textChanged, this, [this] { Libelle10_Change(); });
  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
  platform::ui::relier(Abandon, &QPushButton::clicked, this, [this] { Abandon_Click(); });
}

void Lexoj11U::Form_Load() {
  using core::FrEn;
  setWindowTitle(FrEn(QStringLiteral("Création d'un code Dewey Livre"), QStringLiteral("Create a Book Dewey mark")));
  Label1->setText(QStringLiteral("Dewey"));
  Label2->setText(FrEn(QStringLiteral("Libelle"), QStringLiteral("Description")));
  Abandon->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj11U::Dewey10_Change() {
  // setText runs only when the form differs. setText emits textChanged again, and the second pass
  // finds the text already normalised, which ends the loop.
  const QString forme = core::NormaliserSaisieDewey(Dewey10->text());
  if (forme != Dewey10->text()) Dewey10->setText(forme);
}

void Lexoj11U::Libelle10_Change() { LimiterLibelle(Libelle10, QStringLiteral("Max length of description reach")); }

void Lexoj11U::Valider_Click() {
  std::optional<QString> texte;
  {
    // The wait cursor is scoped to the creation alone, so it is restored before the editor is
    // written to or the dialog unloads.
    platform::ui::WaitCursor attente;
    texte = CreerCodeDewey(TableDewey::Livre, Dewey10->text(), Libelle10->text());
  }
  // An empty result covers a blank code, a key already in the table, or an error already reported.
  if (!texte) return;
  // With no callback installed, the entry is still created but no editor box receives it.
  if (EcrireDeweyLivreEditeur) EcrireDeweyLivreEditeur(*texte);
  platform::ui::Screens::unload<Lexoj11U>();
}

void Lexoj11U::Abandon_Click() { platform::ui::Screens::unload<Lexoj11U>(); }

}  // namespace authorities
