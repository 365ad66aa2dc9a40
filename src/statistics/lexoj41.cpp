/*
 * Builds the management menu as twelve radio options with OK and Back, and opens the screen that
 * the registry gives for the ticked option. kOrdre and option() pair each registry key with its
 * button. Form_Load must run before the menu is used: it sets the texts, marks
 * shell::DepuisGestion and search's export state as started from management, and enables only the
 * options that have an opener. OK hands control to the opener and then unloads, hides or keeps the
 * menu, depending on how that screen comes back. Back and the window frame reset DepuisGestion and
 * return to the main window.
 */
#include "statistics/lexoj41.h"

#include "search/state.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"
#include "shell/state.h"

namespace statistics {

using platform::ui::Screens;

namespace {
// Keys in the order of the option buttons. Command3D2_Click keeps a pointer into this array, which
// stays valid because the array has static storage.
constexpr CibleGestion kOrdre[] = {
    CibleGestion::Classement,         CibleGestion::DeweyLivre,  CibleGestion::DeweyAudiovisuel,
    CibleGestion::Supports,           CibleGestion::Renvois,     CibleGestion::ModificationsEnSerie,
    CibleGestion::Relances,           CibleGestion::Utilitaires, CibleGestion::Import,
    CibleGestion::SuppressionEnSerie, CibleGestion::Export,      CibleGestion::Statistiques,
};
}  // namespace

Lexoj41::Lexoj41() {
  Frame1 = new QGroupBox;
  // The group is parented to the menu, so it goes when the menu goes. Being exclusive, it keeps at
  // most one option ticked, and Command3D2_Click relies on that.
  groupe_ = new QButtonGroup(this);
  auto* colonne = new QVBoxLayout(Frame1);
  // Buttons are added to the group and the column in this order, which matches kOrdre and the
  // cases of option().
  for (QRadioButton** b : {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6, &Option8, &Option9, &Option10,
                           &Option11, &Option12, &Option13}) {
    *b = new QRadioButton;
    groupe_->addButton(*b);
    colonne->addWidget(*b);
  }
  Command3D2 = new QPushButton;
  Command3D1 = new QPushButton;
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Command3D2);
  boutons->addWidget(Command3D1);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Frame1);
  v->addLayout(boutons);
  platform::ui::relier(Command3D2, &QPushButton::clicked, this, &Lexoj41::Command3D2_Click);
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, &Lexoj41::Command3D1_Click);
}

QRadioButton* Lexoj41::option(CibleGestion c) const {
  switch (c) {
    case CibleGestion::Classement:
      return Option1;
    case CibleGestion::DeweyLivre:
      return Option2;
    case CibleGestion::DeweyAudiovisuel:
      return Option3;
    case CibleGestion::Supports:
      return Option4;
    case CibleGestion::Renvois:
      return Option5;
    case CibleGestion::ModificationsEnSerie:
      return Option6;
    case CibleGestion::Relances:
      return Option8;
    case CibleGestion::Utilitaires:
      return Option9;
    case CibleGestion::Import:
      return Option10;
    case CibleGestion::SuppressionEnSerie:
      return Option11;
    case CibleGestion::Export:
      return Option12;
    case CibleGestion::Statistiques:
      return Option13;
  }
  // Reached only for a value that is not one of the enumerators; each key in kOrdre has a case
  // above.
  return nullptr;
}

void Lexoj41::Form_Load() {
  // The O marks the screens opened from here as started from management; Command3D1_Click sets it
  // back to N.
  shell::DepuisGestion = QStringLiteral("O");
  // The export started from here is the whole catalogue's, with no list or notice of origin.
  search::ExportDepuisGestion = QStringLiteral("1");
  search::OrigineExport.clear();

  const bool fr = core::Francais();
  setWindowTitle(fr ? QStringLiteral("Gestion") : QStringLiteral("Management"));
  Option1->setText(fr ? QStringLiteral("Classement / Localisation") : QStringLiteral("Classification / Storage place"));
  Option2->setText(fr ? QStringLiteral("Dewey Livre") : QStringLiteral("Book Dewey"));
  Option3->setText(fr ? QStringLiteral("Dewey audiovisuels") : QStringLiteral("Audiovisual Dewey"));
  Option4->setText(fr ? QStringLiteral("Support de documents") : QStringLiteral("Media"));
  Option5->setText(fr ? QStringLiteral("Renvois Auteur et Matière")
                      : QStringLiteral("Author and subject Cross references"));
  Option6->setText(fr ? QStringLiteral("Modifications en série sur les documents")
                      : QStringLiteral("Edit in series on documents"));
  Option8->setText(fr ? QStringLiteral("Relance des documents en retard")
                      : QStringLiteral("Mailing and lists for late documents"));
  Option9->setText(fr ? QStringLiteral("Utilitaires") : QStringLiteral("Tools"));
  Option10->setText(fr ? QStringLiteral("Import de données") : QStringLiteral("Data Import"));
  Option11->setText(fr ? QStringLiteral("Suppression en série de documents")
                       : QStringLiteral("Remove documents in series"));
  Option12->setText(fr ? QStringLiteral("Export totalité du fichier") : QStringLiteral("Export all the file"));
  Option13->setText(fr ? QStringLiteral("Statistiques") : QStringLiteral("Statistics"));
  Command3D2->setText(QStringLiteral("OK"));
  Command3D1->setText(fr ? QStringLiteral("Retour") : QStringLiteral("Back"));

  // An option whose key has no opener stays disabled, so the user cannot tick it.
  for (CibleGestion c : kOrdre) option(c)->setEnabled(bool(cibleGestion(c)));
  // The menu starts with nothing ticked, so OK does nothing until an option is chosen.
  EffacerOptions();
}

void Lexoj41::EffacerOptions() {
  groupe_->setExclusive(false);
  for (QAbstractButton* b : groupe_->buttons()) b->setChecked(false);
  groupe_->setExclusive(true);
}

void Lexoj41::Command3D2_Click() {
  const CibleGestion* choisie = nullptr;
  // The group is exclusive, so the scan finds at most one ticked option. It keeps the address of
  // the array entry itself, not of a loop copy.
  for (const CibleGestion& c : kOrdre)
    if (option(c)->isChecked()) choisie = &c;
  if (!choisie) return;
  const auto ouvrir = cibleGestion(*choisie);
  // An empty opener does nothing and leaves the menu as it is.
  if (!ouvrir) return;

  switch (*choisie) {
    case CibleGestion::Import:
    case CibleGestion::Export:
      // These screens show the menu again when they finish.
      Screens::unload<Lexoj41>();
      // The menu is unloaded before the opener runs, so the screen being opened finds no menu
      // loaded.
      ouvrir();
      return;
    case CibleGestion::ModificationsEnSerie:
      // The batch screen shows the menu again or goes back to the main window.
      EffacerOptions();
      Screens::hide<Lexoj41>();
      ouvrir();
      return;
    default:
      break;
  }
  // If the opener deletes this widget, moi is null afterwards and the untick is skipped. If the
  // menu was only unloaded from Screens, the isLoaded test stops it instead.
  QPointer<Lexoj41> moi(this);
  ouvrir();
  // The screen opened may have closed the menu behind it.
  if (moi && Screens::isLoaded<Lexoj41>()) moi->EffacerOptions();
}

void Lexoj41::Command3D1_Click() {
  shell::DepuisGestion = QStringLiteral("N");
  Screens::unload<Lexoj41>();
  Screens::show<shell::Lexora40>();
}

void Lexoj41::closeEvent(QCloseEvent* e) try {
  // The close is refused and turned into Back, so the menu leaves through Screens. An exception
  // goes to the shared error handler instead of out of the event.
  e->ignore();
  Command3D1_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace statistics
