/*
 * Runs the quit dialog and its About page. OK ends the program, and Back, or closing the window,
 * returns to the main window. Tools and Import open the screen registered for that target. About
 * hides the quit dialog rather than unloading it, and About's own Back unloads itself and shows
 * the quit dialog again. Every close event is turned into the matching Back, and errors there go
 * to the common handler.
 */
#include "shell/lexofin1.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "shell/artwork.h"
#include "shell/lexora40.h"
#include "shell/state.h"
#include "shell/targets.h"

namespace shell {

using platform::ui::Screens;

Lexofin1::Lexofin1() {
  OK = new QPushButton;
  Retour = new QPushButton;
  Outils = new QPushButton;
  Importer = new QPushButton;
  Command3D1 = new QPushButton;
  auto* g = new QGridLayout(this);
  g->addWidget(OK, 0, 0);
  g->addWidget(Retour, 0, 1);
  g->addWidget(Outils, 1, 0);
  g->addWidget(Importer, 1, 1);
  g->addWidget(Command3D1, 2, 0, 1, 2);
  platform::ui::relier(OK, &QPushButton::clicked, this, &Lexofin1::OK_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Lexofin1::Retour_Click);
  platform::ui::relier(Outils, &QPushButton::clicked, this, &Lexofin1::Outils_Click);
  platform::ui::relier(Importer, &QPushButton::clicked, this, &Lexofin1::Importer_Click);
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, &Lexofin1::Command3D1_Click);
}

void Lexofin1::Form_Load() {
  const bool fr = core::Francais();
  // With NomLogiciel "Lexora Pro", the English title reads "Quit Lexora Pro?".
  setWindowTitle((fr ? QStringLiteral("Quitter ") : QStringLiteral("Quit ")) + NomLogiciel + QStringLiteral("?"));
  OK->setText(QStringLiteral("OK"));
  Retour->setText(fr ? QStringLiteral("Retour") : QStringLiteral("Back"));
  Outils->setText(fr ? QStringLiteral("Utilitaires") : QStringLiteral("Tools"));
  Importer->setText(QStringLiteral("Import"));
  Command3D1->setText(fr ? QStringLiteral("A propos") : QStringLiteral("About"));
  // A button is enabled only when a screen is registered for its target. An empty target tests
  // false.
  Outils->setEnabled(bool(cible(Cible::Outils)));
  Importer->setEnabled(bool(cible(Cible::Importer)));
}

// Ends the program at once: nothing is saved or compacted, the database is closed.
void Lexofin1::OK_Click() { platform::ui::dialogs().endProgram(); }

void Lexofin1::Retour_Click() {
  Screens::unload<Lexofin1>();
  Screens::show<Lexora40>();
}

void Lexofin1::Outils_Click() {
  // The target is read first and called only after this dialog is unloaded, so the opened screen
  // starts once the quit dialog is gone.
  const auto ouvrir = cible(Cible::Outils);
  Screens::unload<Lexofin1>();
  if (ouvrir) ouvrir();
}

void Lexofin1::Importer_Click() {
  const auto ouvrir = cible(Cible::Importer);
  Screens::unload<Lexofin1>();
  if (ouvrir) ouvrir();
}

void Lexofin1::Command3D1_Click() {
  // Hidden, not unloaded: LexoMarel's Back shows this same dialog again.
  Screens::hide<Lexofin1>();
  Screens::show<LexoMarel>();
}

void Lexofin1::closeEvent(QCloseEvent* e) try {
  // Closing the window counts as Back, so the main window comes back instead of the program
  // ending.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

LexoMarel::LexoMarel() {
  Image1 = new QLabel;
  // The logo is drawn at size 96.
  Image1->setPixmap(dessin(Motif::Logo, 96));
  Image1->setAlignment(Qt::AlignCenter);
  Nom = new QLabel;
  Nom->setAlignment(Qt::AlignCenter);
  Command3D1 = new QPushButton;
  auto* v = new QVBoxLayout(this);
  v->addWidget(Image1);
  v->addWidget(Nom);
  v->addWidget(Command3D1);
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, &LexoMarel::Command3D1_Click);
}

void LexoMarel::Form_Load() {
  const bool fr = core::Francais();
  setWindowTitle((fr ? QStringLiteral("A propos de ") : QStringLiteral("About ")) + NomLogiciel);
  // For example, NomLogiciel "Lexora Pro" and VersionLogiciel "4.0" give "Lexora Pro 4.0".
  Nom->setText(NomLogiciel + QLatin1Char(' ') + VersionLogiciel);
  Command3D1->setText(fr ? QStringLiteral("Retour") : QStringLiteral("Back"));
}

void LexoMarel::Command3D1_Click() {
  Screens::unload<LexoMarel>();
  Screens::show<Lexofin1>();
}

void LexoMarel::closeEvent(QCloseEvent* e) try {
  e->ignore();
  Command3D1_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace shell
