/*
 * Fee screen for one member: a name box with a match count, the member's current fee date, a
 * masked box for the new date, and OK and Back buttons. Form_Load clears the pick and the seen
 * date, then, when a member is open at the desk, shows that member's name and date. Typing in the
 * name box or dropping it down builds a comparison key and loads the matching names; choosing a
 * line picks that member and records the date shown. OK checks the member and the date, then
 * EnregistrerCotisation writes inside a transaction and reports a deleted member or a date changed
 * elsewhere. On success the screen unloads and returns to the desk.
 */
#include "circulation/lexoj21h.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21a.h"
#include "circulation/member_records.h"
#include "circulation/members_lookup.h"
#include "circulation/state.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/members.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/state.h"

namespace circulation {

using core::FrEn;
using platform::ui::Screens;

namespace {

// The desk's lines of its open member, fee warning included, read again after a new date.
void rafraichirBureau() {
  // The error line is cleared and the current member is set back to the desk's open one before its
  // lines are redrawn, since look-ups on the fee screen make other members current.
  Lexoj21* bureau = Screens::get<Lexoj21>();
  bureau->Message_erreur->clear();
  core::NoAdherentCourant = NoAdherentOuvert;
  core::runTrapped([] { AfficherAdherentTransaction(); });
}

}  // namespace

Lexoj21H::Lexoj21H() {
  Nom_adh = new cataloguing::ListeDeroulante(this);
  Nom_adh->setMinimumContentsLength(40);
  Label1 = new QLabel(this);
  Nbradh = new QLabel(this);
  Valid_cotis = new QLabel(this);
  Label3 = new QLabel(this);
  Label2 = new QLabel(this);
  Nouvel_valid = new QLineEdit(this);
  // The mask only forces digits into a dd/dd/dddd shape; whether they form a real date is decided
  // by LireDateAdherent when OK is pressed.
  Nouvel_valid->setInputMask(QStringLiteral("99/99/9999"));
  OK = new QPushButton(QStringLiteral("OK"), this);
  Back = new QPushButton(this);

  auto* g = new QGridLayout;
  g->addWidget(Label1, 0, 0);
  g->addWidget(Nom_adh, 0, 1);
  g->addWidget(Nbradh, 0, 2);
  g->addWidget(Label3, 1, 0);
  g->addWidget(Valid_cotis, 1, 1);
  g->addWidget(Label2, 2, 0);
  g->addWidget(Nouvel_valid, 2, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(OK);
  boutons->addWidget(Back);
  auto* v = new QVBoxLayout(this);
  v->addLayout(g);
  v->addLayout(boutons);

  // editTextChanged fires on each keystroke and also on text set by code, which is why Form_Load
  // blocks signals while it writes the name.
  connect(Nom_adh, &QComboBox::editTextChanged, this, [this] { Nom_adh_Change(); });
  connect(Nom_adh, &cataloguing::ListeDeroulante::dropDown, this, [this] { Nom_adh_DropDown(); });
  // activated comes from a line chosen in the list, not from typing.
  connect(Nom_adh, qOverload<int>(&QComboBox::activated), this, [this] { Nom_adh_Click(); });
  connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  connect(Back, &QPushButton::clicked, this, [this] { Back_Click(); });
}

void Lexoj21H::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Cotisation"), QStringLiteral("Member limit")));
  Label1->setText(FrEn(QStringLiteral("Adhérent"), QStringLiteral("Member")));
  Label3->setText(FrEn(QStringLiteral("Cotisation valable jusqu'au"), QStringLiteral("Avalaible limit")));
  Label2->setText(FrEn(QStringLiteral("Nouvelle validation"), QStringLiteral("New limit")));
  Back->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  // Each load starts with no pick and no seen date, so OK targets the desk's member until a line
  // is chosen.
  choisi_ = 0;
  membreVu_ = 0;
  validiteVue_ = QVariant();
  // Without a pick, OK stores for the member open at the desk: the screen says who that is
  // and until when their fee runs. The name is shown, not looked up: no list loads.
  if (NoAdherentOuvert == 0) return;
  core::runTrapped([this] {
    core::NoAdherentCourant = NoAdherentOuvert;
    // A member that is no longer found leaves the name box and the date label as they were.
    if (core::LireAdherent() <= 0) return;
    {
      // Blocked so that setting the name does not reach Nom_adh_Change and start a name look-up.
      const QSignalBlocker bloque(Nom_adh);
      Nom_adh->setTexte(core::NomAdherentCourant);
    }
    // The cursor goes back to the start so a long name shows from its first letter.
    Nom_adh->lineEdit()->setCursorPosition(0);
    montrerValidite();
  });
}

void Lexoj21H::chargerNoms() {
  const platform::ui::WaitCursor attente;
  search::EtatListeNom = 1;
  Nom_adh->viderListe();
  Nbradh->clear();
  // count stays 0 when the look-up fails before setting it; the total is shown either way.
  const QString cle = core::Trim(CleNomSaisi);
  int count = 0;
  core::runTrapped([&] {
    RechercherAdherentsNom(cle, int(cle.size()), count);
    RemplirNomsAdherentsCotisation(count);
  });
  Nbradh->setText(core::Str(count));
}

void Lexoj21H::Nom_adh_Change() {
  const QString texte = Nom_adh->currentText();
  // Nothing loads under Nbrechcar characters, and the list loads only when the text or its trimmed
  // key is exactly that long: with Nbrechcar at 3, typing "Dup" loads the list and "Dupo" does not
  // reload it.
  if (texte.size() < core::Nbrechcar) return;
  CleNomSaisi = core::CalculerComp(texte, kLargeurCleNom, 0);
  if (texte.size() == core::Nbrechcar || core::Trim(CleNomSaisi).size() == core::Nbrechcar) chargerNoms();
}

void Lexoj21H::Nom_adh_DropDown() {
  const QString texte = Nom_adh->currentText();
  // Opening the list reloads it for any text of at least 3 characters, whatever Nbrechcar is.
  if (texte.size() < 3) return;
  CleNomSaisi = core::CalculerComp(texte, kLargeurCleNom, 0);
  chargerNoms();
}

void Lexoj21H::Nom_adh_Click() {
  int trouves = 0;
  // Only a line matching exactly one member counts; a failed look-up, or none or several matches,
  // keeps the earlier pick, or 0.
  if (!core::runTrapped([&] { trouves = ChercherAdherentLigne(Nom_adh->currentText()); }) || trouves != 1) return;
  // The look-up leaves the matched member current, and that number becomes the pick.
  choisi_ = core::NoAdherentCourant;
  core::runTrapped([this] {
    if (core::LireAdherent() > 0) montrerValidite();
  });
}

void Lexoj21H::montrerValidite() {
  AfficherValiditeCotisation();
  // The raw field is kept rather than the label's text, so OK can compare it with the file as
  // stored.
  membreVu_ = core::NoAdherentCourant;
  validiteVue_ = core::TableAdher.field(QStringLiteral("ValidCotis"));
}

void Lexoj21H::OK_Click() {
  // The member picked here, else the one open at the desk; listing names changes neither.
  const long long membre = choisi_ != 0 ? choisi_ : NoAdherentOuvert;
  const DateSaisieAdherent date = LireDateAdherent(Nouvel_valid->text());
  // With no pick and no desk member, nothing is stored and focus goes back to the name.
  if (membre == 0) {
    platform::ui::dialogs().beep();
    platform::ui::dialogs().message(FrEn(QStringLiteral("Choisissez un adhérent !"), QStringLiteral("Choose a member !")),
                                    platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
    Nom_adh->setFocus();
    return;
  }
  // An empty box is refused in the same way as a malformed one.
  if (date.vide || !date.valide) {
    SignalerDateInvalide();
    Nouvel_valid->setFocus();
    return;
  }
  using Issue = ResultatCotisation::Issue;
  ResultatCotisation r;
  // The seen date is passed only for the member it belongs to; for any other member none is passed
  // and the file's own value serves as the base. For example, a picked line whose row could not be
  // read leaves membreVu_ on the earlier member, so vue is empty.
  const std::optional<QVariant> vue = membre == membreVu_ ? std::optional<QVariant>(validiteVue_) : std::nullopt;
  // A trapped error has already been reported; the screen stays open with its entries.
  if (!core::runTrapped([&] { r = EnregistrerCotisation(membre, date.date, vue); })) return;
  if (r.issue == Issue::Supprime) {
    SignalerAdherentSupprime();
    return;
  }
  if (r.issue == Issue::Conflit) {
    // The file's date on the label; the new date stays in its box for a second OK.
    Valid_cotis->setText(AfficherDateAdherent(platform::db::dateTimeValue(r.fichier).date(), true));
    // Taking the file's date as the seen one makes a second OK store the new date over it.
    validiteVue_ = r.fichier;
    core::SignalerModifieAilleurs({Label3->text()});
    return;
  }
  // On success, or when the file already held the date, the screen closes and the desk comes back.
  Screens::unload<Lexoj21H>();
  RevenirAuBureau();
  // Only a change to the desk's open member needs the desk's lines redrawn.
  if (membre == NoAdherentOuvert) rafraichirBureau();
}

void Lexoj21H::Back_Click() {
  Screens::unload<Lexoj21H>();
  RevenirAuBureau();
}

void Lexoj21H::closeEvent(QCloseEvent* e) {
  // The close is ignored so that the window goes through Back_Click, which unloads the screen and
  // returns to the desk.
  e->ignore();
  Back_Click();
}

void RemplirNomsAdherentsCotisation(int count) {
  Screens::get<Lexoj21H>()->Nom_adh->ajouterLignes(LignesNomsAdherents(count));
}

void AfficherValiditeCotisation() {
  const QDate d = core::TableAdher.date(QStringLiteral("ValidCotis"));
  if (d.isValid()) Screens::get<Lexoj21H>()->Valid_cotis->setText(AfficherDateAdherent(d, true));
}

ResultatCotisation EnregistrerCotisation(long long numero, const QDate& date, const std::optional<QVariant>& vue) {
  // The member chosen on the screen is looked for again once the write lock is held: one
  // deleted at another desk since is reported, never written to; a date another desk stored
  // since the screen showed it is not overwritten unasked.
  platform::db::Transaction t(core::db());
  auto r = core::db().select(QStringLiteral("adher"), QStringLiteral("\"no_int_adher\" = ?"), {numero});
  if (r.count() == 0) return {ResultatCotisation::Issue::Supprime, {}};
  r.moveFirst();
  const QString colonne = QStringLiteral("ValidCotis");
  const QVariant nouvelle = DateStockee(date);
  const platform::db::Fusion fusion =
      platform::db::Fusionner({{colonne, vue ? *vue : r.field(colonne), nouvelle}}, r);
  if (fusion.refuse()) return {ResultatCotisation::Issue::Conflit, r.field(colonne)};
  // When there is nothing to write, as when the file already holds the new date, the result is
  // Enregistree without a commit.
  if (fusion.aEcrire.isEmpty()) return {};
  r.edit();
  r.setField(colonne, nouvelle);
  r.update();
  t.commit();
  return {};
}

}  // namespace circulation
