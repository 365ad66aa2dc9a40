/*
 * Finds one member by name and acts on that member. Typing or dropping the list down fills it with
 * names that match the key typed so far. OK resolves the chosen text to exactly one member and
 * then, according to the checked option, opens the member form in modification mode, shows the
 * loan status, deletes the member after checks and a question, or shows the loan history.
 * InstallerEcransAdherents connects the desk's open hooks: creation sets ModeAdherent to "C",
 * while Modifier_Click sets "M" before it shows the same form.
 */
#include "circulation/lexoj21b.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21a.h"
#include "circulation/lexoj21e.h"
#include "circulation/lexoj21h.h"
#include "circulation/lexoj21j.h"
#include "circulation/member_records.h"
#include "circulation/members_lookup.h"
#include "circulation/status.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/result_list.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

Lexoj21B::Lexoj21B() {
  Modification = new QRadioButton(this);
  EtatPrets = new QRadioButton(this);
  Suppression = new QRadioButton(this);
  Historique = new QRadioButton(this);
  auto* options = new QButtonGroup(this);
  for (QRadioButton* o : {Modification, EtatPrets, Suppression, Historique}) options->addButton(o);
  Label1 = new QLabel(this);
  NbrAdh = new QLabel(this);
  NomAdh = new cataloguing::ListeDeroulante(this);
  // The box is kept wide enough for about 40 characters, room for a name, a comma and a first
  // name.
  NomAdh->setMinimumContentsLength(40);
  Modifier = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);

  auto* v = new QVBoxLayout(this);
  auto* ligneOptions = new QHBoxLayout;
  for (QRadioButton* o : {Modification, EtatPrets, Suppression, Historique}) ligneOptions->addWidget(o);
  v->addLayout(ligneOptions);
  auto* ligneNom = new QHBoxLayout;
  ligneNom->addWidget(Label1);
  ligneNom->addWidget(NomAdh, 1);
  ligneNom->addWidget(NbrAdh);
  v->addLayout(ligneNom);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(Modifier);
  boutons->addWidget(Retour);
  v->addLayout(boutons);

  platform::ui::relier(NomAdh, &QComboBox::editTextChanged, this, [this] { NomAdh_Change(); });
  platform::ui::relier(NomAdh, &cataloguing::ListeDeroulante::dropDown, this, [this] { NomAdh_DropDown(); });
  platform::ui::relier(Modifier, &QPushButton::clicked, this, [this] { Modifier_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

void Lexoj21B::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Recherche d'un adhérent"), QStringLiteral("Member search")));
  Modification->setText(FrEn(QStringLiteral("Modification"), QStringLiteral("Edit")));
  EtatPrets->setText(FrEn(QStringLiteral("Etat des prêts"), QStringLiteral("Take out status")));
  Suppression->setText(FrEn(QStringLiteral("Suppression"), QStringLiteral("Delete")));
  Historique->setText(FrEn(QStringLiteral("Historique des prêts"), QStringLiteral("Take off History")));
  Label1->setText(FrEn(QStringLiteral("Nom"), QStringLiteral("Name")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  // Modification is the option checked by default each time the screen loads.
  Modification->setChecked(true);
  // The member open at the desk is offered. Its own number is read, not the last member
  // some look-up happened to read.
  if (Screens::isLoaded<Lexoj21>() && !core::isBlank(Screens::get<Lexoj21>()->Information1->text()) &&
      NoAdherentOuvert != 0) {
    // A member missing from the file, or a failed read, leaves the name box empty.
    core::runTrapped([this] {
      const auto r = core::db().select(QStringLiteral("adher"), QStringLiteral("\"no_int_adher\" = ?"),
                                       {NoAdherentOuvert}, {}, core::Recordset::Mode::Snapshot);
      if (r.count() == 0) return;
      // The result is copied because moving to its first row changes the cursor, which the const
      // result does not allow.
      auto row = r;
      row.moveFirst();
      NomAdh->setTexte(core::Trim(row.str(QStringLiteral("NomAdher"))) + QStringLiteral(", ") +
                       core::Trim(row.str(QStringLiteral("Prénomadher"))));
    });
  }
}

// Unlike the creation form, this search passes the key's length and shows the count even when it
// is 0. An error is trapped, and the count shows whatever the search had reached.
void Lexoj21B::chargerNoms() {
  const platform::ui::WaitCursor attente;
  NomAdh->viderListe();
  NbrAdh->clear();
  const QString cle = core::Trim(CleNomSaisi);
  int count = 0;
  core::runTrapped([&] {
    RechercherAdherentsNom(cle, int(cle.size()), count);
    RemplirNomsAdherentsGestion(count);
  });
  NbrAdh->setText(core::Str(count));
}

void Lexoj21B::NomAdh_Change() {
  const QString texte = NomAdh->currentText();
  if (texte.size() < core::Nbrechcar) return;
  CleNomSaisi = core::CalculerComp(texte, kLargeurCleNom, 0);
  // Searches when the text or the trimmed key has exactly Nbrechcar characters; typing past that
  // length leaves the list as it is.
  if (texte.size() == core::Nbrechcar || core::Trim(CleNomSaisi).size() == core::Nbrechcar) chargerNoms();
}

void Lexoj21B::NomAdh_DropDown() {
  const QString texte = NomAdh->currentText();
  if (texte.size() < 3) return;
  CleNomSaisi = core::CalculerComp(texte, kLargeurCleNom, 0);
  chargerNoms();
}

void Lexoj21B::Modifier_Click() {
  const platform::ui::WaitCursor attente;
  int trouves = 0;
  // Nothing happens unless the chosen text matches exactly one member. That member is taken from
  // core::NoAdherentCourant straight away, before later reads can change it.
  if (!core::runTrapped([&] { trouves = ChercherAdherentLigne(NomAdh->currentText()); }) || trouves != 1) return;
  const long long membre = core::NoAdherentCourant;

  if (Modification->isChecked()) {
    // The form's Form_Load reads the current member in "M" mode, so it edits the member just
    // found.
    ModeAdherent = QStringLiteral("M");
    Screens::unload<Lexoj21B>();
    Screens::show<Lexoj21A>();
  } else if (EtatPrets->isChecked()) {
    // The status screen counts into its own counters: the desk's counts line stays its own.
    if (!core::runTrapped([] { AfficherEtatPretsAdherent(); })) return;
    Screens::unload<Lexoj21B>();
    Screens::show<Lexoj21E>();
  } else if (Suppression->isChecked()) {
    // A member with documents out is refused before the question, and again at the deletion.
    RefusSuppressionAdherent refus;
    if (!core::runTrapped([&] { refus = VerifierSuppressionAdherent(membre); })) return;
    if (refus.refuse()) {
      SignalerRefusSuppressionAdherent(refus);
      return;
    }
    if (platform::ui::dialogs().message(FrEn(QStringLiteral("Vous voulez réellement supprimer l'adhérent"),
                                             QStringLiteral("Do you really want to delete the member")),
                                        platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                                        core::TitreMessages) != platform::ui::Answer::Ok)
      return;
    if (!core::runTrapped([&] { refus = SupprimerAdherent(membre); })) return;
    if (refus.refuse()) {
      SignalerRefusSuppressionAdherent(refus);
      return;
    }
    // After a deletion the screen stays open, with an empty list and count.
    NomAdh->viderListe();
    NbrAdh->clear();
  } else if (Historique->isChecked()) {
    int count = 0;
    if (!core::runTrapped([&] { OuvrirHistoriqueAdherent(membre, count); })) return;
    // A member who never borrowed gets a message and the screen stays open; the answer to the
    // question is not used.
    if (count == 0) {
      platform::ui::dialogs().message(FrEn(QStringLiteral("L'adhérent n'a jamais emprunté de document"),
                                           QStringLiteral("Member has never loan document")),
                                      platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                                      core::TitreMessages);
      return;
    }
    QString nom, prenom;
    SeparerNomPrenom(NomAdh->currentText(), nom, prenom);
    Screens::unload<Lexoj21B>();
    {
      // The history is filled while the wait window is up; that window closes before the history
      // screen is shown.
      const search::PatienceListe patience(count);
      // The history screen shows the first name before the last name.
      Screens::get<Lexoj21J>()->Nom_adherent->setText(prenom + QLatin1Char(' ') + nom);
      core::runTrapped([] { AfficherHistoriqueAdherent(); });
    }
    Screens::show<Lexoj21J>();
  }
}

void Lexoj21B::Retour_Click() {
  Screens::unload<Lexoj21B>();
  RevenirAuBureau();
}

// The close is ignored and handled as Retour, so closing always returns to the desk.
void Lexoj21B::closeEvent(QCloseEvent* e) try {
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void RemplirNomsAdherentsGestion(int count) {
  Screens::get<Lexoj21B>()->NomAdh->ajouterLignes(LignesNomsAdherents(count));
}

// Sets the three hooks through which the desk opens the creation form, this search screen and the
// fee screen.
void InstallerEcransAdherents() {
  OuvrirFicheAdherent = [] {
    ModeAdherent = QStringLiteral("C");
    Screens::show<Lexoj21A>();
  };
  OuvrirRechercheAdherent = [] { Screens::show<Lexoj21B>(); };
  OuvrirCotisation = [] { Screens::show<Lexoj21H>(); };
}

}  // namespace circulation
