/*
 * A dialog that creates an audiovisual Dewey entry, working like the book dialog but for the other
 * table. The constructor lays out and connects two boxes and two buttons, and Form_Load sets the
 * captions in French or English. Edits in the code box are replaced by their normalised form, and
 * the label is held to the maximum length. OK creates the entry through CreerCodeDewey, hands the
 * display text to the disc/video page's callback and unloads. Retour unloads without creating
 * anything.
 */
#include "authorities/lexoj11v.h"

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

Lexoj11V::Lexoj11V() {
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Dewey11 = new QLineEdit(this);
  Libelle11 = new QLineEdit(this);
  OK = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0);
  grille->addWidget(Dewey11, 0, 1);
  grille->addWidget(Label2, 1, 0);
  grille->addWidget(Libelle11, 1, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(OK);
  boutons->addWidget(Retour);
  grille->addLayout(boutons, 2, 0, 1, 2);
  // Enter in a box acts as OK.
  OK->setDefault(true);

  platform::ui::relier(Dewey11, &QLineEdit::textChanged, this, [this] { Dewey11_Change(); });
  platform::ui::relier(Libelle11, &QLineEdit::textChanged, this, [this] { Libelle11_Change(); });
  platform::ui::relier(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

void Lexoj11V::Form_Load() {
  using core::FrEn;
  setWindowTitle(FrEn(QStringLiteral("Création d'un code dewey audiovisuel"),
                      QStringLiteral("Create an audiovisual Dewey mark")));
  Label1->setText(QStringLiteral("Dewey"));
  Label2->setText(FrEn(QStringLiteral("Libellé"), QStringLiteral("Description")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj11V::Dewey11_Change() {
  const QString forme = core::NormaliserSaisieDewey(Dewey11->text());
  // The text is set only when it changes. Otherwise each setText would raise textChanged and call
  // this method again without end.
  if (forme != Dewey11->text()) Dewey11->setText(forme);
}

void Lexoj11V::Libelle11_Change() { LimiterLibelle(Libelle11, QStringLiteral("Maw length of description reach")); }

void Lexoj11V::OK_Click() {
  std::optional<QString> texte;
  {
    // The cursor shows busy only for the database work and is restored when this block ends.
    platform::ui::WaitCursor attente;
    texte = CreerCodeDewey(TableDewey::Audiovisuel, Dewey11->text(), Libelle11->text());
  }
  // Nothing was created: the code was blank, the key exists, or an error was reported. The dialog
  // stays open so the user can correct the entry.
  if (!texte) return;
  // The callback may be unset, in which case the new entry is written nowhere on the editor.
  if (EcrireDeweyAudiovisuelEditeur) EcrireDeweyAudiovisuelEditeur(*texte);
  platform::ui::Screens::unload<Lexoj11V>();
}

void Lexoj11V::Retour_Click() { platform::ui::Screens::unload<Lexoj11V>(); }

}  // namespace authorities
