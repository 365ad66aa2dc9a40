#include "shell/lexora40.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/codes.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/temporary_text.h"
#include "platform/db/page_shape.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "platform/runtime_error.h"
#include "shell/artwork.h"
#include "shell/catalogue_repair.h"
#include "shell/changdir.h"
#include "shell/frmmotpasse.h"
#include "shell/lexofin1.h"
#include "shell/state.h"
#include "shell/targets.h"

namespace shell {

using platform::ui::Screens;

void DefinirNomLogiciel() {
  VersionLogiciel = QStringLiteral("4.0");
  const QString& l = core::Langue;
  if (l == QLatin1String("1") || l == QLatin1String("3")) {
    core::TitreMessages = QStringLiteral("LEXORA Pro ") + VersionLogiciel;
    NomLogiciel = QStringLiteral("Lexora Pro");
    TitreFenetre = QStringLiteral("Lexora Pro ") + VersionLogiciel;
  } else if (l == QLatin1String("2") || l == QLatin1String("4")) {
    core::TitreMessages = QStringLiteral("Tavelo Pro ") + VersionLogiciel;
    NomLogiciel = QStringLiteral("Tavelo Pro");
    TitreFenetre = QStringLiteral("Tavelo Pro ") + VersionLogiciel;
  }
}

Lexora40::Lexora40() {
  auto* grid = new QGridLayout;
  const auto bouton = [](QPushButton*& b) {
    b = new QPushButton;
    b->setMinimumSize(150, 40);
  };
  bouton(Command3D1);
  bouton(Command3D2);
  bouton(Command3D3);
  bouton(Command3D4);
  bouton(Command3D5);
  bouton(Command3D6);
  Label1 = new QLabel;
  QFont titre = Label1->font();
  titre.setPointSize(titre.pointSize() + 6);
  titre.setBold(true);
  Label1->setFont(titre);
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel;
  Label3 = new QLabel;
  Label4 = new QLabel;
  Image1 = new QLabel;
  Image2 = new QLabel;
  Image3 = new QLabel;
  Image1->setPixmap(dessin(Motif::Livre, 64));
  Image2->setPixmap(dessin(Motif::Disque, 64));
  Image3->setPixmap(dessin(Motif::Video, 64));

  auto* images = new QHBoxLayout;
  const auto colonne = [&](QLabel* image, QLabel* legende) {
    auto* v = new QVBoxLayout;
    image->setAlignment(Qt::AlignCenter);
    legende->setAlignment(Qt::AlignCenter);
    v->addWidget(image);
    v->addWidget(legende);
    images->addLayout(v);
  };
  colonne(Image1, Label2);
  colonne(Image2, Label3);
  colonne(Image3, Label4);

  grid->addWidget(Command3D1, 0, 0);
  grid->addWidget(Command3D2, 0, 1);
  grid->addWidget(Command3D3, 1, 0);
  grid->addWidget(Command3D4, 1, 1);
  grid->addWidget(Command3D6, 2, 0);
  grid->addWidget(Command3D5, 2, 1);

  StatusBar1 = new QStatusBar;
  StatusBar1->setSizeGripEnabled(false);
  Panel1 = new QLabel;
  Panel2 = new QLabel;
  Panel3 = new QLabel;
  StatusBar1->addWidget(Panel1);
  StatusBar1->addWidget(Panel2);
  StatusBar1->addWidget(Panel3, 1);

  auto* v = new QVBoxLayout(this);
  v->addWidget(Label1);
  v->addLayout(images);
  v->addLayout(grid);
  v->addWidget(StatusBar1);

  platform::ui::relier(Command3D1, &QPushButton::clicked, this, &Lexora40::Command3D1_Click);
  platform::ui::relier(Command3D2, &QPushButton::clicked, this, &Lexora40::Command3D2_Click);
  platform::ui::relier(Command3D3, &QPushButton::clicked, this, &Lexora40::Command3D3_Click);
  platform::ui::relier(Command3D4, &QPushButton::clicked, this, &Lexora40::Command3D4_Click);
  platform::ui::relier(Command3D5, &QPushButton::clicked, this, &Lexora40::Command3D5_Click);
  platform::ui::relier(Command3D6, &QPushButton::clicked, this, &Lexora40::Command3D6_Click);
}

namespace {

// Why the database of `repertoire` was refused, in one message that names the directory.
QString RaisonRefus(const platform::RuntimeError& e, const QString& repertoire) {
  namespace err = platform::err;
  using core::FrEn;
  const QString r = QDir::toNativeSeparators(repertoire);
  switch (e.number()) {
    case err::DatabaseFileNotFound:
      return FrEn(QStringLiteral("Le répertoire %1 ne contient pas de fichier Lexora.mdb."),
                  QStringLiteral("The directory %1 holds no Lexora.mdb file."))
          .arg(r);
    case err::ReadOnly:
      return FrEn(QStringLiteral("Le fichier Lexora.mdb du répertoire %1 est en lecture seule : il ne peut pas "
                                 "être modifié."),
                  QStringLiteral("The Lexora.mdb file in the directory %1 is read-only: it cannot be written."))
          .arg(r);
    case err::PathFileAccess:
      return FrEn(QStringLiteral("Le répertoire %1 est en lecture seule : Lexora.mdb ne peut pas y être modifié."),
                  QStringLiteral("The directory %1 is read-only: Lexora.mdb cannot be written there."))
          .arg(r);
    case err::FileInUse:
      return FrEn(QStringLiteral("Le fichier Lexora.mdb du répertoire %1 est ouvert sur un autre poste sans "
                                 "« Fonctionnement en réseau » : il ne peut pas être partagé par ce dossier réseau. "
                                 "Cochez « Fonctionnement en réseau » sur ce poste ou quittez-y le programme, puis "
                                 "réessayez."),
                  QStringLiteral("The Lexora.mdb file in the directory %1 is open at another desk without \"Work on "
                                 "network\": it cannot be shared through this network folder. Tick \"Work on "
                                 "network\" at that desk or quit the program there, then try again."))
          .arg(r);
    case err::Locked:
      // A sound file that another program holds for a moment: nothing to restore.
      return FrEn(QStringLiteral("Le fichier Lexora.mdb du répertoire %1 est utilisé par un autre programme. "
                                 "Réessayez dans un moment en choisissant à nouveau ce répertoire."),
                  QStringLiteral("The Lexora.mdb file in the directory %1 is in use by another program. Try again "
                                 "in a moment by choosing this directory again."))
          .arg(r);
    default:
      return FrEn(QStringLiteral("Le fichier Lexora.mdb du répertoire %1 n'est pas une base de données "
                                 "utilisable.\nErreur n° %2 : %3"),
                  QStringLiteral("The Lexora.mdb file in the directory %1 is not a database the program can "
                                 "use.\nError %2: %3"))
          .arg(r, QString::number(e.number()), core::TexteErreur(e));
  }
}

void direRefus(const platform::RuntimeError& e, const QString& note = {}) {
  platform::ui::dialogs().message(RaisonRefus(e, QDir::currentPath()) + note, platform::ui::Icon::Critical,
                                  platform::ui::Buttons::Ok, core::TitreMessages);
}

// A file whose first page is gone (its header with it) but whose next pages, at one page
// size, are mostly the engine's table and index pages: what is left of a catalogue. The
// repair reads its pages by the same rule.
bool pagesDeBase(QFile& f) {
  return platform::db::pageSizeFromPages(f.size(), [&f](std::int64_t position, int n, std::uint8_t* out) {
           return f.seek(position) && f.read(reinterpret_cast<char*>(out), n) == n;
         }) != 0;
}

// A file that starts as a database does but cannot be read is damaged, not foreign, and so
// is a file whose first page is destroyed when its other pages are database pages: an empty
// file, a text file or another program's database are refused before anything reads their
// pages, or for a missing table.
bool endommagee(const platform::RuntimeError& e, const QString& chemin) {
  if (e.number() != platform::err::UnrecognizedFormat) return false;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return false;
  static const QByteArray entete("SQLite format 3\0", 16);
  return f.size() >= 100 && (f.read(entete.size()) == entete || pagesDeBase(f));
}

// Offers the repair of a damaged file and, when it is repaired, opens it. False when there
// was nothing to offer: the refusal is then said as for any other file.
bool proposerReparation(const platform::RuntimeError& e) {
  const QString chemin = core::CheminCatalogue();
  if (!ReparationFichier || !endommagee(e, chemin)) return false;
  const QString r = QDir::toNativeSeparators(QDir::currentPath());
  const QString question =
      core::FrEn(QStringLiteral("Le fichier Lexora.mdb du répertoire %1 est endommagé.\nErreur n° %2 : %3\n"
                                "Voulez-vous le réparer maintenant ?"),
                 QStringLiteral("The Lexora.mdb file in the directory %1 is damaged.\nError %2: %3\n"
                                "Do you want to repair it now?"))
          .arg(r, QString::number(e.number()), core::TexteErreur(e));
  if (platform::ui::dialogs().deliberateQuestion(question, platform::ui::Icon::Question, platform::ui::Buttons::YesNo,
                                                 core::TitreMessages) == platform::ui::Answer::Yes)
    ReparerCatalogue(chemin);
  return true;
}

// Opens the database of the current directory; when it cannot be used, says where and why
// (then `note`), or offers to repair a damaged file (`reparable`: not once the repair has run).
void ouvrirOuDire(bool reparable = true, const QString& note = {}) {
  try {
    core::OuvrirBase();
  } catch (const platform::RuntimeError& e) {
    if (!reparable || !proposerReparation(e)) direRefus(e, note);
  } catch (const std::exception& e) {
    direRefus(platform::RuntimeError(platform::err::DbGeneric, QString::fromUtf8(e.what())), note);
  }
}

}  // namespace

bool RouvrirCatalogue(const QString& note) {
  ouvrirOuDire(false, note);
  return core::BaseOuverte == QLatin1String("O");
}

bool ReparerCatalogue(const QString& chemin, const std::function<bool(const QString&)>& reparer) {
  const bool ouverte = bool(core::BaseDonnees);
  if (ouverte) core::FermerBase(true);
  // The repair said what it did. A file it could not mend stays refused at start-up; while
  // the program works, the file as it was is opened again.
  const bool reparee = reparer && reparer(chemin);
  if (reparee || ouverte) return RouvrirCatalogue();
  return core::BaseOuverte == QLatin1String("O");
}

// The one-time start-up: database (asking for the directory until it holds one), then the
// settings row (created when missing).
void Lexora40::demarrer() {
  ouvrirOuDire();
  bool demande = false;
  while (core::BaseOuverte == QLatin1String("N")) {
    demande = true;
    Screens::showModal<Changdir>();
    if (Changdir::Abandon) {
      // The user gave up choosing: the program cannot work without its database.
      platform::ui::dialogs().endProgram();
      return;
    }
    ouvrirOuDire();
  }
  if (demande) RepertoireDemarrage = QDir::currentPath();

  core::runTrapped([] { core::LireParametres(); });
  if (core::ParametresLus == QLatin1String("N")) {
    core::Langue = QStringLiteral("3");
    try {
      core::CreerParametres();
    } catch (const platform::RuntimeError& e) {
      // Reported once, then start-up stops: retrying would loop with messages off.
      core::ParametresLus.clear();
      core::TraiterErreur(e);
      platform::ui::dialogs().endProgram();
      return;
    }
    core::runTrapped([] { core::LireParametres(); });
    if (core::ParametresLus != QLatin1String("O")) {
      core::ParametresLus.clear();
      core::TraiterErreur(platform::RuntimeError(platform::err::NoCurrentRecord, QStringLiteral("Paramètres")));
      platform::ui::dialogs().endProgram();
      return;
    }
  }
  if (MiseAJourCatalogue) core::runTrapped(MiseAJourCatalogue);
  InitFaite = QStringLiteral("O");
  core::NettoyerTextesTemporaires(QDir::currentPath() + QDir::separator());
  core::DemarrageTermine = true;
}

void Lexora40::Form_Load() {
  core::runTrapped([] { RepertoireDemarrage = QDir::currentPath(); });
  if (InitFaite != QLatin1String("O")) {
    demarrer();
    if (InitFaite != QLatin1String("O")) return;  // the program is ending
  }
  core::runTrapped([] { DefinirNomLogiciel(); });
  // Qt's own buttons and choosers follow the edition, as the program's texts do.
  platform::ui::AppliquerLangueQt(core::Francais());
  core::runTrapped([] { core::RepertoireDonnees = QDir::currentPath() + QDir::separator(); });
  core::runTrapped([this] {
    setWindowTitle(TitreFenetre);
    Panel3->setText(core::RepertoireDonnees);
  });
  PresentationNormale = 1;
  core::runTrapped([] {
    const bool decide = EtatMotPasse == QLatin1String("O") || EtatMotPasse == QLatin1String("N");
    if (core::Modulbib1 == QLatin1String("1") && !decide) Screens::showModal<frmmotpasse>();
    else if (!decide) EtatMotPasse = QStringLiteral("O");
  });
  NoEnregistrement = 1;
  appliquerDroits();
  const bool fr = core::Francais();
  Command3D1->setText(fr ? QStringLiteral("Créer Doc") : QStringLiteral("Create Doc"));
  Command3D2->setText(fr ? QStringLiteral("Recherche Doc") : QStringLiteral("Search Doc"));
  Command3D3->setText(QStringLiteral("Transactions"));
  Command3D4->setText(fr ? QStringLiteral("Editions") : QStringLiteral("Print"));
  Command3D5->setText(fr ? QStringLiteral("Quitter") : QStringLiteral("Quit"));
  Command3D6->setText(fr ? QStringLiteral("Gestion") : QStringLiteral("Management"));
  Label1->setText(fr ? QStringLiteral("Gestion de médiathèque") : QStringLiteral("Media Library Manager"));
  Label2->setText(fr ? QStringLiteral("Livres") : QStringLiteral("Books"));
  Label3->setText(fr ? QStringLiteral("Disques et CD-ROM") : QStringLiteral("Discs and CD-ROM"));
  Label4->setText(fr ? QStringLiteral("Vidéos") : QStringLiteral("Videos"));
  DepuisGestion = QStringLiteral("N");
}

// A restricted run keeps create, transactions, print and management off; a command whose
// screen is not part of the program yet is off too.
void Lexora40::appliquerDroits() {
  const bool restreint = EtatMotPasse == QLatin1String("N");
  Command3D1->setEnabled(!restreint && cible(Cible::CreerDoc));
  Command3D2->setEnabled(bool(cible(Cible::Recherche)));
  Command3D3->setEnabled(!restreint && cible(Cible::Transactions));
  Command3D4->setEnabled(!restreint && cible(Cible::Editions));
  Command3D5->setEnabled(true);
  Command3D6->setEnabled(!restreint && cible(Cible::Gestion));
}

void Lexora40::Command3D1_Click() {
  platform::ui::WaitCursor sablier;
  const auto ouvrir = cible(Cible::CreerDoc);
  Screens::unload<Lexora40>();
  ModeDocument = QStringLiteral("C");
  if (ouvrir) ouvrir();
}

void Lexora40::Command3D2_Click() {
  platform::ui::WaitCursor sablier;
  const auto ouvrir = cible(Cible::Recherche);
  core::OrigineRecherche = 1;
  Screens::unload<Lexora40>();
  if (ouvrir) ouvrir();
}

void Lexora40::Command3D3_Click() {
  platform::ui::WaitCursor sablier;
  const auto ouvrir = cible(Cible::Transactions);
  Screens::unload<Lexora40>();
  if (ouvrir) ouvrir();
}

void Lexora40::Command3D4_Click() {
  platform::ui::WaitCursor sablier;
  const auto ouvrir = cible(Cible::Editions);
  Screens::unload<Lexora40>();
  if (ouvrir) ouvrir();
}

void Lexora40::Command3D5_Click() {
  Screens::unload<Lexora40>();
  if (EtatMotPasse == QLatin1String("N")) {
    platform::ui::dialogs().endProgram();
    return;
  }
  Screens::show<Lexofin1>();
}

void Lexora40::Command3D6_Click() {
  platform::ui::WaitCursor sablier;
  const auto ouvrir = cible(Cible::Gestion);
  Screens::unload<Lexora40>();
  if (ouvrir) ouvrir();
}

void Lexora40::closeEvent(QCloseEvent* e) try {
  // Closing the main window is quitting it.
  e->ignore();
  Command3D5_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace shell
