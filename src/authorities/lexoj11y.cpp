#include "authorities/lexoj11y.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "authorities/class_places.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace authorities {

Lexoj11Y::Lexoj11Y() {
  Label1 = new QLabel(this);
  LieuRangement = new QLineEdit(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0);
  grille->addWidget(LieuRangement, 0, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(Valider);
  boutons->addWidget(Retour);
  grille->addLayout(boutons, 1, 0, 1, 2);
  Valider->setDefault(true);

  connect(LieuRangement, &QLineEdit::textChanged, this, [this] { LieuRangement_Change(); });
  connect(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
  connect(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

void Lexoj11Y::Form_Load() {
  using core::FrEn;
  setWindowTitle(FrEn(QStringLiteral("Création d'un lieu de rangement"), QStringLiteral("Create a storage place")));
  Label1->setText(FrEn(QStringLiteral("Lieu rangement"), QStringLiteral("Storage place")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  Valider->setText(QStringLiteral("OK"));
}

void Lexoj11Y::LieuRangement_Change() {
  LimiterLongueur(LieuRangement, kLongueurLieuEditeur, QStringLiteral("Longueur maximum du lieu atteinte"),
                  QStringLiteral("Max length of storage place reach"));
}

void Lexoj11Y::Valider_Click() {
  // A document holds 5 characters of its place, so that is all a place created here gets.
  const QString code = core::Pad(LieuRangement->text() + QStringLiteral("   "), kLongueurLieuEditeur);
  long long numero = 0;
  bool lu = false;
  {
    platform::ui::WaitCursor attente;
    // A blank or existing place creates nothing and leaves the dialog open. The place has
    // no label here: a single blank.
    lu = core::runTrapped([&] { numero = AjouterLocalisation(code, QStringLiteral(" ")); });
  }
  if (numero == 0) {
    // The editor found no such place when its box was left: another desk has added it since.
    if (lu && !core::isBlank(code)) SignalerLieuExistant();
    return;
  }
  if (EcrireLieuEditeur) EcrireLieuEditeur(PageDemandeuse, code);
  platform::ui::Screens::unload<Lexoj11Y>();
}

void Lexoj11Y::Retour_Click() { platform::ui::Screens::unload<Lexoj11Y>(); }

}  // namespace authorities
