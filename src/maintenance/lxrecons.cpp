#include "maintenance/lxrecons.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "maintenance/compaction.h"
#include "platform/db/presence.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/chgmtp.h"
#include "shell/state.h"

namespace maintenance {

using core::FrEn;
using platform::ui::Screens;

namespace {

Reconstruction& reconstructionEnregistree() {
  static Reconstruction r;
  return r;
}

const QString kUn = QStringLiteral("1");
const QString kBlanc = QStringLiteral(" ");

// A loan duration the loan routine can count on: one or two digits, blanks around ignored.
bool dureeValide(const QString& texte) {
  const QString d = core::Trim(texte);
  if (d.isEmpty() || d.size() > 2) return false;
  for (QChar c : d)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

void DefinirReconstruction(Reconstruction r) { reconstructionEnregistree() = std::move(r); }

const Reconstruction& reconstruction() { return reconstructionEnregistree(); }

Lxrecons::Lxrecons() {
  const auto boite = [this] { return new QCheckBox(this); };
  French = new QRadioButton(this);
  English = new QRadioButton(this);
  MotPasse1 = boite();
  MotPasse2 = boite();
  Reseau = boite();
  Duree_Pret = new QLineEdit(this);
  Nbzerauto = new QLineEdit(this);
  Cote_automatique = boite();
  Adher_doc = boite();
  Dewey_Tot = boite();
  Dewey_point = boite();
  Repertoire_travail = new QLineEdit(this);
  Repertoire_travail->setReadOnly(true);
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Label3 = new QLabel(this);
  Ch_Titre = boite();
  Ch_Auteur = boite();
  Ch_Editeur = boite();
  Ch_Collection = boite();
  Ch_Matiere = boite();
  Ch_Classement = boite();
  Ch_dewey1 = boite();
  Ch_Dewey2 = boite();
  Ch_local = boite();
  ch_appartenance = boite();
  Ch_pret = boite();
  Ch_Resa = boite();
  Gauge1 = new QProgressBar(this);
  Gauge1->setRange(0, 24);
  Gauge1->setValue(0);
  Gauge2 = new QProgressBar(this);
  Gauge2->setRange(0, 1);
  Gauge2->setValue(0);
  Compression = boite();
  reparation = boite();
  OK = new QPushButton(this);
  Retour = new QPushButton(this);

  auto* edition = new QHBoxLayout;
  edition->addWidget(French);
  edition->addWidget(English);

  auto* options = new QGridLayout;
  options->addWidget(MotPasse1, 0, 0);
  options->addWidget(MotPasse2, 0, 1);
  options->addWidget(Reseau, 1, 0);
  options->addWidget(Cote_automatique, 1, 1);
  options->addWidget(Adher_doc, 2, 0);
  options->addWidget(Dewey_Tot, 3, 0);
  options->addWidget(Dewey_point, 3, 1);
  options->addWidget(Label2, 4, 0);
  options->addWidget(Duree_Pret, 4, 1);
  options->addWidget(Label1, 5, 0);
  options->addWidget(Nbzerauto, 5, 1);
  options->addWidget(Label3, 6, 0);
  options->addWidget(Repertoire_travail, 6, 1);

  auto* etapes = new QGridLayout;
  QCheckBox* const ordre[] = {Ch_Titre,  Ch_Auteur, Ch_Editeur, Ch_Collection,   Ch_Matiere, Ch_Classement,
                                    Ch_dewey1, Ch_Dewey2, Ch_local,   ch_appartenance, Ch_pret,    Ch_Resa};
  for (int i = 0; i < 12; ++i) etapes->addWidget(ordre[i], i / 3, i % 3);
  etapes->addWidget(Gauge1, 4, 0, 1, 3);
  etapes->addWidget(Gauge2, 5, 0, 1, 3);
  etapes->addWidget(Compression, 6, 0);
  etapes->addWidget(reparation, 6, 1);

  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(OK);
  boutons->addWidget(Retour);

  auto* v = new QVBoxLayout(this);
  v->addLayout(edition);
  v->addLayout(options);
  v->addLayout(etapes);
  v->addLayout(boutons);

  platform::ui::relier(French, &QRadioButton::clicked, this, [this] { French_Click(); });
  platform::ui::relier(English, &QRadioButton::clicked, this, [this] { English_Click(); });
  platform::ui::relier(Dewey_Tot, &QCheckBox::clicked, this, [this] { Dewey_Tot_Click(); });
  platform::ui::relier(Dewey_point, &QCheckBox::clicked, this, [this] { Dewey_point_Click(); });
  platform::ui::relier(MotPasse2, &QCheckBox::clicked, this, [this] { MotPasse2_Click(); });
  platform::ui::relier(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
  Nbzerauto->installEventFilter(this);
}

void Lxrecons::Form_Load() {
  MotPasse1->setChecked(core::Modulbib1 == kUn);
  MotPasse2->setChecked(false);
  Reseau->setChecked(core::Reseau == QLatin1String("R"));
  Duree_Pret->setText(core::DureePret1);
  Nbzerauto->setText(core::Nbzeraut);
  Cote_automatique->setChecked(core::Cote_auto != kUn);
  // The stored value is shown, so that saving the other options does not clear it.
  Adher_doc->setChecked(false);
  core::runTrapped([this] {
    core::TableParametres.moveFirst();
    Adher_doc->setChecked(core::TableParametres.str(QStringLiteral("SuiviAdher")) == kUn);
  });
  Dewey_Tot->setChecked(core::Modulbib2 == kUn);
  Dewey_point->setChecked(core::Modulbib3 == kUn);
  Repertoire_travail->setText(core::RepertoireDonnees);

  const bool reconstruire = bool(reconstruction());
  for (QCheckBox* b : {Ch_Titre, Ch_Auteur, Ch_Editeur, Ch_Collection, Ch_Matiere, Ch_Classement, Ch_dewey1,
                       Ch_Dewey2, Ch_local, ch_appartenance, Ch_pret, Ch_Resa}) {
    b->setChecked(false);
    b->setEnabled(reconstruire);
  }
  Gauge1->setEnabled(reconstruire);
  Gauge2->setEnabled(reconstruire);

  setWindowTitle(FrEn(QStringLiteral("Reconstruction des index - Paramètres"),
                      QStringLiteral("Rebuilding of index - Parameters")));
  Label1->setText(FrEn(QStringLiteral("Nbre de zéros automatiques"), QStringLiteral("Automatic zero number")));
  Label2->setText(FrEn(QStringLiteral("Durée du prêt"), QStringLiteral("Duration of loan")));
  Label3->setText(FrEn(QStringLiteral("Répertoire des fichiers"), QStringLiteral("Files directory")));
  MotPasse1->setText(FrEn(QStringLiteral("Mot de passe permanent"), QStringLiteral("Password")));
  MotPasse2->setText(FrEn(QStringLiteral("Changement du mot de passe"), QStringLiteral("Change password")));
  Reseau->setText(FrEn(QStringLiteral("Fonctionnement en réseau"), QStringLiteral("Work on network")));
  Cote_automatique->setText(FrEn(QStringLiteral("Cote automatique"), QStringLiteral("automatic mark")));
  Adher_doc->setText(FrEn(QStringLiteral("Suivi des emprunts"), QStringLiteral("Take out Check up")));
  Dewey_Tot->setText(QStringLiteral("Dewey AAABBBCCC"));
  Dewey_point->setText(QStringLiteral("Dewey AAA.BBBCCC"));
  QCheckBox* const etapes[] = {Ch_Titre,  Ch_Auteur, Ch_Editeur, Ch_Collection,   Ch_Matiere, Ch_Classement,
                               Ch_dewey1, Ch_Dewey2, Ch_local,   ch_appartenance, Ch_pret,    Ch_Resa};
  for (int i = 0; i < 12; ++i)
    etapes[i]->setText(FrEn(QString::fromUtf8(kLegendesReconstruction[i].francais),
                            QString::fromUtf8(kLegendesReconstruction[i].anglais)));
  Compression->setText(FrEn(QStringLiteral("Compactage Base"), QStringLiteral("Database Compact")));
  reparation->setText(FrEn(QStringLiteral("Réparation Base"), QStringLiteral("Database Repair")));
  OK->setText(QStringLiteral("OK"));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  // Each edition button carries the product title with the name of its language.
  const QString produit = shell::NomLogiciel.isEmpty() ? QString() : shell::NomLogiciel + QStringLiteral(" - ");
  French->setText(produit + QStringLiteral("Français"));
  English->setText(produit + QStringLiteral("English"));

  French->setChecked(core::Francais());
  English->setChecked(!core::Francais());
}

// The edition changes at once, for every screen loaded from now on; only OK stores it.
void Lxrecons::French_Click() {
  if (core::Langue == QLatin1String("3")) core::Langue = QStringLiteral("1");
  else if (core::Langue == QLatin1String("4")) core::Langue = QStringLiteral("2");
  platform::ui::AppliquerLangueQt(core::Francais());
}

void Lxrecons::English_Click() {
  if (core::Langue == QLatin1String("1")) core::Langue = QStringLiteral("3");
  else if (core::Langue == QLatin1String("2")) core::Langue = QStringLiteral("4");
  platform::ui::AppliquerLangueQt(core::Francais());
}

// The two Dewey forms exclude each other; both may be off (the default form).
void Lxrecons::Dewey_Tot_Click() {
  if (Dewey_Tot->isChecked()) Dewey_point->setChecked(false);
}

void Lxrecons::Dewey_point_Click() {
  if (Dewey_point->isChecked()) Dewey_Tot->setChecked(false);
}

void Lxrecons::MotPasse2_Click() {
  if (MotPasse2->isChecked()) Screens::showModal<shell::Chgmtp>();
}

void Lxrecons::Nbzerauto_GotFocus() {
  if (core::Val(Nbzerauto->text()) == 0) Nbzerauto->setText(QStringLiteral("0"));
}

bool Lxrecons::eventFilter(QObject* o, QEvent* e) try {
  if (o == Nbzerauto && e->type() == QEvent::FocusIn) Nbzerauto_GotFocus();
  return QDialog::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

bool EnregistrerOptions() {
  Lxrecons* w = Screens::get<Lxrecons>();
  if (!dureeValide(w->Duree_Pret->text())) {
    platform::ui::dialogs().message(
        FrEn(QStringLiteral("La durée du prêt doit être un nombre entier de jours, de deux chiffres au plus."),
             QStringLiteral("The duration of loan must be a whole number of days, with two digits at most.")),
        platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
    w->Duree_Pret->setFocus();
    return false;
  }
  const QString logiciel = core::Langue;
  const QString modulbib1 = w->MotPasse1->isChecked() ? kUn : QStringLiteral("0");
  const QString modulbib2 = w->Dewey_Tot->isChecked() ? kUn : kBlanc;
  const QString modulbib3 = w->Dewey_point->isChecked() ? kUn : kBlanc;
  const QString reseau = w->Reseau->isChecked() ? QStringLiteral("R") : QStringLiteral("M");
  const QString duree = core::Trim(w->Duree_Pret->text());
  const QString nbzeraut = core::Pad(core::Trim(w->Nbzerauto->text()), 2);
  const QString coteAuto = w->Cote_automatique->isChecked() ? kBlanc : kUn;
  const QString suivi = w->Adher_doc->isChecked() ? kUn : kBlanc;

  // Ticking or unticking "Work on network" changes the file's journal, which is done only
  // while no other copy of the program has the file open; otherwise nothing is saved.
  if (core::TravailEnReseau(reseau) != core::TravailEnReseau(core::Reseau)) {
    const platform::db::Journal voulu = core::JournalVoulu(reseau);
    const QString base = QFileInfo(core::db().path()).absoluteFilePath();
    QString refus;
    try {
      if (core::db().useJournal(voulu) != voulu)
        refus = FrEn(QStringLiteral("La base ") + base +
                         QStringLiteral(" est ouverte par une autre copie du programme : changement du fonctionnement "
                                        "en réseau impossible. Rien n'a été modifié."),
                     QStringLiteral("The database ") + base +
                         QStringLiteral(" is open in another copy of the program: changing the work on network is not "
                                        "possible. Nothing was changed."));
    } catch (const platform::db::VerrouImpossible& e) {
      refus = FrEn(QStringLiteral("La base ") + base + QStringLiteral(" ne peut pas être verrouillée (") + e.text() +
                       QStringLiteral(" : ") + e.subject() +
                       QStringLiteral(") : changement du fonctionnement en réseau impossible. Rien n'a été modifié."),
                   QStringLiteral("The database ") + base + QStringLiteral(" cannot be locked (") + e.text() +
                       QStringLiteral(": ") + e.subject() +
                       QStringLiteral("): changing the work on network is not possible. Nothing was changed."));
    }
    if (!refus.isEmpty()) {
      platform::ui::dialogs().message(refus, platform::ui::Icon::Critical, platform::ui::Buttons::Ok,
                                      core::TitreMessages);
      w->Reseau->setFocus();
      return false;
    }
  }

  // The screen showed this copy's values, read when it started; another copy may have saved
  // its own options since. An option left as shown keeps the file's value, in the row and in
  // this copy. The edition is the one this copy speaks, and the loan follow-up was read from
  // the file at the load: both are written as they stand.
  struct Option {
    const char* champ;
    QString valeur;
    bool change;
    QString* copie = nullptr;  // the copy in memory, and the value it takes
    QString valeurCopie = {};
  };
  const bool coteAutomatique = w->Cote_automatique->isChecked();
  const Option options[] = {
      {"Logiciel", logiciel, true},
      {"Modulbib1", modulbib1, w->MotPasse1->isChecked() != (core::Modulbib1 == kUn), &core::Modulbib1, modulbib1},
      {"Modulbib2", modulbib2, w->Dewey_Tot->isChecked() != (core::Modulbib2 == kUn), &core::Modulbib2, modulbib2},
      {"Modulbib3", modulbib3, w->Dewey_point->isChecked() != (core::Modulbib3 == kUn), &core::Modulbib3, modulbib3},
      {"Réseau", reseau, w->Reseau->isChecked() != (core::Reseau == QLatin1String("R")), &core::Reseau, reseau},
      {"DuréePret1", duree, duree != core::Trim(core::DureePret1), &core::DureePret1, duree},
      {"Nbzeraut", nbzeraut, nbzeraut != core::Pad(core::Trim(core::Nbzeraut), 2), &core::Nbzeraut, nbzeraut},
      {"Cote_auto", coteAuto, coteAutomatique != (core::Cote_auto != kUn), &core::Cote_auto,
       coteAutomatique ? QStringLiteral("0") : kUn},
      {"SuiviAdher", suivi, true},
  };
  core::Recordset& t = core::TableParametres;
  t.moveFirst();
  t.edit();
  for (const Option& o : options)
    if (o.change) t.setField(QString::fromUtf8(o.champ), o.valeur);
  t.update();

  // The copies change only once the row holds the values.
  for (const Option& o : options)
    if (o.change && o.copie) *o.copie = o.valeurCopie;
  return true;
}

void Lxrecons::OK_Click() {
  bool nouvelleEdition = false;
  {
    platform::ui::WaitCursor sablier;
    QString editionEnregistree;
    // An edition that could not be read is no change of edition.
    const bool editionLue = core::runTrapped([&editionEnregistree] {
      core::TableParametres.moveFirst();
      editionEnregistree = core::Trim(core::TableParametres.str(QStringLiteral("Logiciel")));
    });
    bool enregistre = false;
    core::runTrapped([&enregistre] { enregistre = EnregistrerOptions(); });
    if (!enregistre) return;  // the screen stays, nothing saved
    nouvelleEdition = editionLue && editionEnregistree != core::Trim(core::Langue);
    // "Work on network" takes effect at once when this copy is alone, else at the next open.
    core::runTrapped([] { core::AdapterJournal(); });
    if (const Reconstruction& r = reconstruction()) core::runTrapped([this, &r] { r(*this); });
    if (Compression->isChecked()) core::runTrapped([] { CompacterBase(); });
    if (reparation->isChecked()) core::runTrapped([] { ReparerBase(); });
  }
  // Closing after a change of edition would otherwise look like a failure: say why first.
  if (DepuisQuitter && nouvelleEdition)
    platform::ui::dialogs().message(FrEn(QStringLiteral("Le programme se ferme pour changer d'édition."),
                                         QStringLiteral("The program closes to change its edition.")),
                                    platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
  fermer();
}

void Lxrecons::Retour_Click() { fermer(); }

// Opened from the quit dialog, no screen is left behind it: closing it ends the program
// as the quit dialog's OK does.
void Lxrecons::fermer() {
  const bool quitter = DepuisQuitter;
  Screens::unload<Lxrecons>();
  if (quitter) platform::ui::dialogs().endProgram();
}

void OuvrirLxreconsGestion() { Screens::showModal<Lxrecons>(); }

void OuvrirLxreconsQuitter() {
  if (Lxrecons* w = Screens::get<Lxrecons>()) {
    w->DepuisQuitter = true;
    Screens::show<Lxrecons>();
  }
}

}  // namespace maintenance
