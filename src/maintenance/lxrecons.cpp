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
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "maintenance/compaction.h"
#include "platform/db/field_merge.h"
#include "platform/db/presence.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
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

  connect(French, &QRadioButton::clicked, this, [this] { French_Click(); });
  connect(English, &QRadioButton::clicked, this, [this] { English_Click(); });
  connect(Dewey_Tot, &QCheckBox::clicked, this, [this] { Dewey_Tot_Click(); });
  connect(Dewey_point, &QCheckBox::clicked, this, [this] { Dewey_point_Click(); });
  connect(MotPasse2, &QCheckBox::clicked, this, [this] { MotPasse2_Click(); });
  connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  connect(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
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
  retenirOptions();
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

bool Lxrecons::eventFilter(QObject* o, QEvent* e) {
  if (o == Nbzerauto && e->type() == QEvent::FocusIn) Nbzerauto_GotFocus();
  return QDialog::eventFilter(o, e);
}

namespace {

// One option of the settings row as the screen shows it. Each value below is in the form the
// screen stores: `lu` turns a stored value into it (a box ticked for "1" reads a blank as
// unticked), `saisi` reads it from the controls, `montrer` puts it on them.
struct OptionEcran {
  const char* colonne;
  const char* groupe;  // the two Dewey forms are one option: never both "1" in the row
  QString (*nom)(const Lxrecons& w);
  QString (*lu)(const QString& stocke);
  QString (*saisi)(const Lxrecons& w);
  void (*montrer)(Lxrecons& w, const QString& v);
  QString* copie;                        // the copy in memory, or null
  QString (*valeurCopie)(const QString& v);  // the copy's form of the value, when it differs
};

QString un(bool coche, const QString& sinon) { return coche ? kUn : sinon; }

// The edition comes first: the OK reads there the edition the screen showed.
const OptionEcran kOptions[] = {
    {"Logiciel", "", [](const Lxrecons&) { return FrEn(QStringLiteral("Édition"), QStringLiteral("Edition")); },
     [](const QString& v) { return core::Trim(v); }, [](const Lxrecons&) { return core::Langue; },
     [](Lxrecons& w, const QString& v) {
       core::Langue = v;
       platform::ui::AppliquerLangueQt(core::Francais());
       w.French->setChecked(core::Francais());
       w.English->setChecked(!core::Francais());
     },
     nullptr, nullptr},
    {"Modulbib1", "", [](const Lxrecons& w) { return w.MotPasse1->text(); },
     [](const QString& v) { return un(v == kUn, QStringLiteral("0")); },
     [](const Lxrecons& w) { return un(w.MotPasse1->isChecked(), QStringLiteral("0")); },
     [](Lxrecons& w, const QString& v) { w.MotPasse1->setChecked(v == kUn); }, &core::Modulbib1, nullptr},
    {"Modulbib2", "dewey",
     [](const Lxrecons& w) { return w.Dewey_Tot->text() + QStringLiteral(" / ") + w.Dewey_point->text(); },
     [](const QString& v) { return un(v == kUn, kBlanc); },
     [](const Lxrecons& w) { return un(w.Dewey_Tot->isChecked(), kBlanc); },
     [](Lxrecons& w, const QString& v) { w.Dewey_Tot->setChecked(v == kUn); }, &core::Modulbib2, nullptr},
    {"Modulbib3", "dewey",
     [](const Lxrecons& w) { return w.Dewey_Tot->text() + QStringLiteral(" / ") + w.Dewey_point->text(); },
     [](const QString& v) { return un(v == kUn, kBlanc); },
     [](const Lxrecons& w) { return un(w.Dewey_point->isChecked(), kBlanc); },
     [](Lxrecons& w, const QString& v) { w.Dewey_point->setChecked(v == kUn); }, &core::Modulbib3, nullptr},
    {"Réseau", "", [](const Lxrecons& w) { return w.Reseau->text(); },
     [](const QString& v) { return core::TravailEnReseau(v) ? QStringLiteral("R") : QStringLiteral("M"); },
     [](const Lxrecons& w) { return w.Reseau->isChecked() ? QStringLiteral("R") : QStringLiteral("M"); },
     [](Lxrecons& w, const QString& v) { w.Reseau->setChecked(core::TravailEnReseau(v)); }, &core::Reseau, nullptr},
    {"DuréePret1", "", [](const Lxrecons& w) { return w.Label2->text(); },
     // Two blanks are the default duration, as the start-up reads them.
     [](const QString& v) { return v == QLatin1String("  ") ? QStringLiteral("21") : core::Trim(v); },
     [](const Lxrecons& w) { return core::Trim(w.Duree_Pret->text()); },
     [](Lxrecons& w, const QString& v) { w.Duree_Pret->setText(v); }, &core::DureePret1, nullptr},
    {"Nbzeraut", "", [](const Lxrecons& w) { return w.Label1->text(); },
     [](const QString& v) { return core::Pad(core::Trim(v), 2); },
     [](const Lxrecons& w) { return core::Pad(core::Trim(w.Nbzerauto->text()), 2); },
     [](Lxrecons& w, const QString& v) { w.Nbzerauto->setText(v); }, &core::Nbzeraut, nullptr},
    {"Cote_auto", "", [](const Lxrecons& w) { return w.Cote_automatique->text(); },
     [](const QString& v) { return un(v == kUn, kBlanc); },
     [](const Lxrecons& w) { return un(!w.Cote_automatique->isChecked(), kBlanc); },
     [](Lxrecons& w, const QString& v) { w.Cote_automatique->setChecked(v != kUn); }, &core::Cote_auto,
     // The copy says "0" for on.
     [](const QString& v) { return v == kUn ? kUn : QStringLiteral("0"); }},
    {"SuiviAdher", "", [](const Lxrecons& w) { return w.Adher_doc->text(); },
     [](const QString& v) { return un(v == kUn, kBlanc); },
     [](const Lxrecons& w) { return un(w.Adher_doc->isChecked(), kBlanc); },
     [](Lxrecons& w, const QString& v) { w.Adher_doc->setChecked(v == kUn); }, nullptr, nullptr},
};

QString colonne(const OptionEcran& o) { return QString::fromUtf8(o.colonne); }

}  // namespace

void Lxrecons::retenirOptions() {
  OptionsLues.clear();
  for (const OptionEcran& o : kOptions) OptionsLues << o.saisi(*this);
}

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

  // The screen showed this copy's values; another copy may have saved its own options since.
  // Only what the user changed here is written, and an option changed there to another value
  // stops the save.
  std::vector<platform::db::ChampEdite> champs;
  QStringList saisis;
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionEcran& o = kOptions[i];
    saisis << o.saisi(*w);
    champs.push_back({colonne(o), w->OptionsLues.value(int(i)), saisis.last(), QString::fromUtf8(o.groupe),
                      [lu = o.lu](const QVariant& v) { return QVariant(lu(v.toString())); }});
  }
  core::Recordset& t = core::TableParametres;
  QStringList fichier;  // the row's values, as the screen reads them
  const auto relire = [&] {
    t.moveFirst();
    fichier.clear();
    for (const OptionEcran& o : kOptions) fichier << o.lu(t.str(colonne(o)));
    return platform::db::Fusionner(champs, t);
  };
  // The other copy's values go on the screen and count as read: a second OK saves the rest.
  const auto refuser = [&](const platform::db::Fusion& f) {
    QStringList noms;
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
      const OptionEcran& o = kOptions[i];
      const QString cle = *o.groupe ? QString::fromUtf8(o.groupe) : colonne(o);
      if (!f.conflits.contains(cle)) continue;
      o.montrer(*w, fichier.at(int(i)));
      w->OptionsLues[int(i)] = fichier.at(int(i));
      if (!noms.contains(o.nom(*w))) noms << o.nom(*w);
    }
    core::SignalerModifieAilleurs(noms);
    return false;
  };

  // A change made elsewhere refuses the save before the journal is touched.
  if (const platform::db::Fusion f = relire(); f.refuse()) return refuser(f);

  // Ticking or unticking "Work on network" changes the file's journal, which is done only
  // while no other copy of the program has the file open; otherwise nothing is saved.
  const QString reseau = w->Reseau->isChecked() ? QStringLiteral("R") : QStringLiteral("M");
  const bool journalChange = core::TravailEnReseau(reseau) != core::TravailEnReseau(core::Reseau);
  if (journalChange) {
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

  // The decision is taken again with the write lock held; the options go in one update.
  platform::db::Fusion f;
  {
    platform::db::Transaction ecriture(core::db());
    f = relire();
    if (!f.refuse()) {
      if (!f.aEcrire.isEmpty()) {
        t.edit();
        for (std::size_t i = 0; i < std::size(kOptions); ++i)
          if (f.aEcrire.contains(colonne(kOptions[i]))) t.setField(colonne(kOptions[i]), saisis.at(int(i)));
        t.update();
      }
      ecriture.commit();
    }
  }
  if (f.refuse()) {
    // Changed elsewhere in the moment the journal took: this copy's journal goes back.
    if (journalChange) core::runTrapped([] { core::AdapterJournal(); });
    return refuser(f);
  }

  // The copies hold what the screen showed, once the row holds what was changed.
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionEcran& o = kOptions[i];
    if (o.copie) *o.copie = o.valeurCopie ? o.valeurCopie(saisis.at(int(i))) : saisis.at(int(i));
  }
  w->retenirOptions();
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
    // An edition another desk stored is no change made here.
    const QString editionMontree = core::Trim(OptionsLues.value(0));
    bool enregistre = false;
    core::runTrapped([&enregistre] { enregistre = EnregistrerOptions(); });
    if (!enregistre) return;  // the screen stays, nothing saved
    nouvelleEdition = editionLue && editionEnregistree != core::Trim(core::Langue) &&
                      editionMontree != core::Trim(core::Langue);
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
