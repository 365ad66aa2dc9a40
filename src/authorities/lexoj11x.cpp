/*
 * Creates a class code that was typed in an editor page and is missing from the table. The
 * constructor lays out the code and label boxes with OK and Back, Form_Load sets the French or
 * English texts, and the two change handlers keep each box within its stored length. OK puts the
 * code in its stored form and adds it under a wait cursor. On success it hands "code  label" to
 * the requesting page through EcrireCodeGenreEditeur and unloads the screen; on refusal the dialog
 * stays open.
 */
#include "authorities/lexoj11x.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "authorities/class_places.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace authorities {

Lexoj11X::Lexoj11X() {
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Code = new QLineEdit(this);
  Libelle = new QLineEdit(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0);
  grille->addWidget(Code, 0, 1);
  grille->addWidget(Label2, 1, 0);
  grille->addWidget(Libelle, 1, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(Valider);
  boutons->addWidget(Retour);
  grille->addLayout(boutons, 2, 0, 1, 2);
  // Set as default so that Enter in either box presses OK.
  Valider->setDefault(true);

  connect(Code, &QLineEdit::textChanged, this, [this] { Code_Change(); });
  connect(Libelle, &QLineEdit::textChanged, this, [this] { Libelle_Change(); });
  connect(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
  connect(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

void Lexoj11X::Form_Load() {
  using core::FrEn;
  setWindowTitle(
      FrEn(QStringLiteral("Création d'un code de classement"), QStringLiteral("Create a classification code")));
  Label1->setText(QStringLiteral("Code"));
  Label2->setText(FrEn(QStringLiteral("Libellé"), QStringLiteral("Description")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  Valider->setText(QStringLiteral("OK"));
}

void Lexoj11X::Code_Change() {
  LimiterLongueur(Code, kLongueurCodeGenre, QStringLiteral("Longueur maximum du code atteinte"),
                  QStringLiteral("Max length of code reach"));
}

void Lexoj11X::Libelle_Change() {
  LimiterLongueur(Libelle, kLongueurLibelle, QStringLiteral("Longueur maximum du libellé atteinte"),
                  QStringLiteral("Max length of description reach"));
}

void Lexoj11X::Valider_Click() {
  bool cree = false;
  // The code is put in the same stored form as codes added from the classification list screen, so
  // the two find each other. The label is cut to kLongueurLibelle characters whatever the box
  // holds.
  const QString code = FormeCodeGenre(Code->text());
  const QString libelle = core::Left(Libelle->text(), kLongueurLibelle);
  bool lu = false;
  {
    // Scoped to the block, so the wait cursor is gone before any report below is shown.
    platform::ui::WaitCursor attente;
    // A blank or existing code creates nothing and leaves the dialog open.
    lu = core::runTrapped([&] { cree = AjouterGenre(code, libelle); });
  }
  // Nothing created: the dialog stays open with its boxes as typed, so the user can change the
  // code or go back.
  if (!cree) {
    // The editor found no such code when its box was left: another desk has added it since.
    if (lu && !core::isBlank(code)) SignalerGenreExistant();
    return;
  }
  // The callback may be unset, and the screen still closes. Code and label are joined by two
  // blanks, the layout of the class-code list lines.
  if (EcrireCodeGenreEditeur) EcrireCodeGenreEditeur(PageDemandeuse, code + QStringLiteral("  ") + libelle);
  platform::ui::Screens::unload<Lexoj11X>();
}

// Back creates nothing and writes nothing to the editor page.
void Lexoj11X::Retour_Click() { platform::ui::Screens::unload<Lexoj11X>(); }

}  // namespace authorities
