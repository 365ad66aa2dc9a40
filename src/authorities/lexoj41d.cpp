/*
 * Media-code dialog: a list of the library's own media, code and label, with boxes to type a new
 * one and buttons to add it, delete the selected line or close. The constructor only builds and
 * wires the widgets, and Form_Load then fills the list and sets every caption in the current
 * language. Adding and deleting go through AjouterSupport and SupprimerSupport, fed by the globals
 * CodeSupportNouveau and core::LibelleLieuCourant. The list changes only after that call has
 * returned without error.
 */
#include "authorities/lexoj41d.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "authorities/class_places.h"
#include "authorities/media_codes.h"
#include "authorities/see_reference_ui.h"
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

Lexoj41D::Lexoj41D() {
  ListeSupports = new QListWidget(this);
  Label1 = new QLabel(this);
  Type_support = new QLineEdit(this);
  Label2 = new QLabel(this);
  Code_Support = new QLineEdit(this);
  Command1 = new QPushButton(this);
  Command2 = new QPushButton(this);
  Command3D1 = new QPushButton(QStringLiteral("OK"), this);
  // A fixed-width font keeps the one-character code and the label column aligned.
  ListeSupports->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* grille = new QGridLayout(this);
  grille->addWidget(ListeSupports, 0, 0, 1, 2);
  grille->addWidget(Label2, 1, 0);
  grille->addWidget(Code_Support, 1, 1);
  grille->addWidget(Label1, 2, 0);
  grille->addWidget(Type_support, 2, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Command1);
  boutons->addWidget(Command2);
  boutons->addStretch();
  boutons->addWidget(Command3D1);
  grille->addLayout(boutons, 3, 0, 1, 2);

  connect(Code_Support, &QLineEdit::textChanged, this, [this] { Code_Support_Change(); });
  connect(Type_support, &QLineEdit::textChanged, this, [this] { Type_support_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

void Lexoj41D::Form_Load() {
  ListeSupports->clear();
  int count = 0;
  // The search leaves its entries in core::ListeAffichage, which is read below from index 1 to
  // count.
  core::runTrapped([&] { core::RechercherSupports(QStringLiteral("*"), count); });
  for (int i = 1; i <= count; ++i) {
    // Each entry holds the code in its first character and the label after it, cut to
    // kLongueurLibelleSupport. This is the same "code label" form that Command1_Click appends.
    const QString& e = core::ListeAffichage[i];
    ListeSupports->addItem(e.left(1) + QLatin1Char(' ') + e.mid(1, kLongueurLibelleSupport));
  }
  setWindowTitle(FrEn(QStringLiteral("Gestion des supports"), QStringLiteral("Media codes Management")));
  Label1->setText(FrEn(QStringLiteral("Type de support"), QStringLiteral("Type of media")));
  Label2->setText(QStringLiteral("Code"));
  Command1->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  Command2->setText(FrEn(QStringLiteral("Supprimer la sélection"), QStringLiteral("Suppress the selection")));
}

void Lexoj41D::Code_Support_Change() {
  // Cutting the box runs this handler again on the one character left.
  if (LimiterLongueur(Code_Support, 1, QStringLiteral("Longueur maximum du code atteinte"),
                      QStringLiteral("Max length of code reach")))
    return;
  // Reserved codes of the built-in media are refused in either case.
  if (!CodeSupportReserve(Code_Support->text())) return;
  auto& d = platform::ui::dialogs();
  d.message(FrEn(QStringLiteral("Code support non utilisable"), QStringLiteral("don't use this Code")),
            platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
  // Resetting to a blank runs this handler again, but a blank is not a reserved code, so no second
  // message follows. Command1_Click then ignores the blank code.
  Code_Support->setText(QStringLiteral(" "));
}

void Lexoj41D::Type_support_Change() {
  LimiterLongueur(Type_support, kLongueurLibelleSupport, QStringLiteral("Longueur maximum du libellé atteinte"),
                  QStringLiteral("Max length of description reach"));
}

void Lexoj41D::Command1_Click() {
  platform::ui::WaitCursor sablier;
  // Only the first character counts as the code, and a blank one adds nothing.
  const QString code = core::Left(Code_Support->text(), 1);
  if (core::isBlank(code)) return;
  CodeSupportNouveau = code;
  // The label reaches AjouterSupport through this global, cut to the label length so the list line
  // matches the stored label.
  core::LibelleLieuCourant = core::Left(Type_support->text(), kLongueurLibelleSupport);
  bool ajoute = false;
  core::runTrapped([&] { ajoute = AjouterSupport(); });
  // A refused code (blank, reserved or existing) or a trapped error leaves the list and the boxes
  // as they were, so the user can correct them.
  if (!ajoute) return;
  ListeSupports->addItem(code + QLatin1Char(' ') + core::LibelleLieuCourant);
  Code_Support->clear();
  Type_support->clear();
}

void Lexoj41D::Command2_Click() {
  platform::ui::WaitCursor sablier;
  const int i = LigneChoisie(ListeSupports);
  if (i < 0) return;
  // Every list line starts with its code, so its first character names the medium.
  const QString code = ListeSupports->item(i)->text().left(1);
  core::NbTrouves = 2000;
  int supprimes = 0;
  if (!core::runTrapped([&] { supprimes = SupprimerSupport(code); })) return;
  // The line stood for a row another desk has deleted since the list was read: it goes too.
  if (supprimes == 0)
    core::SignalerSupprimeAilleurs(QStringLiteral("Ce support"), QStringLiteral("This medium"));
  // takeItem hands the item back to the caller, so it is deleted here.
  delete ListeSupports->takeItem(i);
  Code_Support->clear();
  Type_support->clear();
}

void Lexoj41D::Command3D1_Click() {
  platform::ui::WaitCursor sablier;
  Screens::unload<Lexoj41D>();
}

}  // namespace authorities
