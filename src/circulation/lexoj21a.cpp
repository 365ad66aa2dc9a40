/*
 * Lets a desk user create or edit one member on a form of boxes, date fields and three type
 * options. Form_Load fills the labels in the current language. In modification it shows the member
 * and records two baselines: ficheOuverte_, the boxes as they first displayed, and ligneOuverte_,
 * the row's columns as the file held them. ValiderFicheAdherent compares the boxes with those
 * baselines to find the edited columns and writes only those. When another desk changed some of
 * the same fields, montrerFichier shows the file's values and moves the baselines for just those
 * fields. The card number is checked against other members twice: as a warning when its box loses
 * focus, and again inside the save's transaction, where a holder refuses the save.
 */
#include "circulation/lexoj21a.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "circulation/lexoj21.h"
#include "circulation/members_lookup.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/members.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/state.h"
#include "shell/patiencefrm.h"

namespace circulation {

using cataloguing::LimiterLongueur;
using core::FrEn;
using platform::ui::Screens;

namespace {

// Every digit position must be filled and the slashes stay fixed, so a box left partly typed is
// what LireDateAdherent later reports as invalid.
const QString kMasqueDate = QStringLiteral("99/99/9999");

}  // namespace

Lexoj21A::Lexoj21A() {
  // Each box and label is parented to the form, so Qt deletes them with it.
  auto ligne = [this] { return new QLineEdit(this); };
  auto label = [this] { return new QLabel(this); };
  Adulte = new QRadioButton(this);
  Jeune = new QRadioButton(this);
  Collectivite = new QRadioButton(this);
  // The group makes the three type options exclusive: checking one unchecks the others.
  types_ = new QButtonGroup(this);
  types_->addButton(Adulte);
  types_->addButton(Jeune);
  types_->addButton(Collectivite);
  Nom_adherent = new cataloguing::ListeDeroulante(this);
  Prenom_adherent = ligne();
  adresse1 = ligne();
  adresse2 = ligne();
  CodePostal = ligne();
  Ville = ligne();
  Pays = ligne();
  Telephone = ligne();
  fax = ligne();
  Nom_responsable = ligne();
  Fonction_responsable = ligne();
  Message = ligne();
  EcoleClasse = ligne();
  CodeBarre = ligne();
  Date_naissance = ligne();
  Valid_cotis = ligne();
  Date_creation = ligne();
  Label1 = label(), Label2 = label(), Label3 = label(), Label4 = label(), Label5 = label(), Label6 = label();
  Label7 = label(), Label8 = label(), Label9 = label(), Label10 = label(), Label11 = label(), Label12 = label();
  Label13 = label(), Label15 = label(), Label16 = label(), Label17 = label(), Aide_date = label(), NbrAdh = label();
  Valider = new QPushButton(this);
  Retour = new QPushButton(this);

  // Four columns per row: a label, its box, then an optional second label and box.
  auto* g = new QGridLayout;
  int r = 0;
  // Places one row of the grid and moves r down, so rows appear in call order.
  auto rang = [&](QLabel* l, QWidget* w, QLabel* l2 = nullptr, QWidget* w2 = nullptr) {
    g->addWidget(l, r, 0);
    g->addWidget(w, r, 1);
    if (l2) g->addWidget(l2, r, 2);
    if (w2) g->addWidget(w2, r, 3);
    ++r;
  };
  rang(Label10, CodeBarre, Label17, Date_creation);
  // NbrAdh sits beside the name and shows how many names the last look-up found.
  rang(Label1, Nom_adherent, NbrAdh);
  rang(Label2, Prenom_adherent, Label3, Date_naissance);
  rang(Label4, adresse1);
  // The second address line has no label of its own; it goes under the first, in the box column.
  g->addWidget(adresse2, r++, 1);
  rang(Label5, CodePostal, Label6, Ville);
  rang(Label7, Pays);
  rang(Label8, Telephone, Label9, fax);
  rang(Label12, Nom_responsable, Label13, Fonction_responsable);
  rang(Label15, EcoleClasse, Label16, Valid_cotis);
  rang(Label11, Message);
  auto* options = new QHBoxLayout;
  options->addWidget(Adulte);
  options->addWidget(Jeune);
  options->addWidget(Collectivite);
  options->addStretch();
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Aide_date);
  boutons->addStretch();
  boutons->addWidget(Valider);
  boutons->addWidget(Retour);
  auto* v = new QVBoxLayout(this);
  v->addLayout(options);
  v->addLayout(g);
  v->addLayout(boutons);

  platform::ui::relier(Adulte, &QRadioButton::clicked, this, [this] { Adulte_Click(); });
  platform::ui::relier(Jeune, &QRadioButton::clicked, this, [this] { Jeune_Click(); });
  platform::ui::relier(Collectivite, &QRadioButton::clicked, this, [this] { Collectivite_Click(); });
  // The name box reacts three ways: typing may search, dropping the list down searches, choosing
  // an entry trims it.
  platform::ui::relier(Nom_adherent, &QComboBox::editTextChanged, this, [this] { Nom_adherent_Change(); });
  platform::ui::relier(Nom_adherent, &cataloguing::ListeDeroulante::dropDown, this, [this] { Nom_adherent_DropDown(); });
  platform::ui::relier(Nom_adherent, qOverload<int>(&QComboBox::activated), this, [this] { Nom_adherent_Click(); });
  // editingFinished fires on Return or when the box loses focus; that is when the card warning is
  // given.
  platform::ui::relier(CodeBarre, &QLineEdit::editingFinished, this, [this] { CodeBarre_LostFocus(); });
  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });

  // Each box checks its length at every change, and is cut back past its column's width.
  struct Limite {
    QLineEdit* box;
    int n;
    const char* fr;
    const char* en;
  };
  const Limite limites[] = {
      {Prenom_adherent, 30, "Longueur maximum du prénom atteinte", "Max length of first name reach"},
      {adresse1, 30, "Longueur maximum de l'adresse atteinte", "Max length of adress reach"},
      {adresse2, 30, "Longueur maximum de l'adresse atteinte", "Max length of adress reach"},
      {CodePostal, 15, "Longueur maximum du code postal atteinte", "Max length of Zip code reach"},
      {Ville, 30, "Longueur maximum de la ville atteinte", "Max length of city reach"},
      {Pays, 30, "Longueur maximum du pays atteinte", "Max length of country reach"},
      {Telephone, 20, "Longueur maximum du téléphone atteinte", "Max length of phone reach"},
      {fax, 20, "Longueur maximum du fax atteinte", "Max length of fax reach"},
      {Nom_responsable, 30, "Longueur maximum du nom du responsable atteinte", "Max length of responsible name reach"},
      {Fonction_responsable, 30, "Longueur maximum de la fonction du responsable atteinte",
       "Max length of responsible function reach"},
      {Message, 50, "Longueur maximum du message atteinte", "Max length of message reach"},
      {CodeBarre, 13, "Longueur maximum du code barre atteinte", "Max length of bar code reach"},
  };
  // The array is local, so each connection captures its own copy of the box, the limit and both
  // messages; fromUtf8 keeps the accented French text intact.
  for (const Limite& l : limites) {
    const QString fr = QString::fromUtf8(l.fr), en = QString::fromUtf8(l.en);
    QLineEdit* box = l.box;
    const int n = l.n;
    platform::ui::relier(box, &QLineEdit::textChanged, this, [box, n, fr, en] { LimiterLongueur(box, n, fr, en); });
  }
}

// Prepares the form each time it is shown: the mode comes from ModeAdherent, "M" for a
// modification, anything else for a creation.
void Lexoj21A::Form_Load() {
  const bool modification = ModeAdherent == QLatin1String("M");
  // Both baselines are reset first, so a form shown again never keeps the previous member's
  // values.
  noFiche_ = 0;
  ficheOuverte_ = FicheAdherent();
  ligneOuverte_.clear();
  if (modification) {
    // If the member can no longer be read, noFiche_ stays 0 and Valider_Click later reports the
    // member as deleted instead of saving an empty form.
    if (core::LireAdherent() > 0) noFiche_ = core::NoAdherentCourant;
    setWindowTitle(FrEn(QStringLiteral("Modification d'adhérent"), QStringLiteral("Edit a member")));
  } else {
    setWindowTitle(FrEn(QStringLiteral("Création d'adhérent"), QStringLiteral("Create a member")));
  }
  for (QLineEdit* d : {Date_naissance, Valid_cotis, Date_creation}) d->setInputMask(kMasqueDate);
  // The date help follows the language: day first in French, month first in English.
  Aide_date->setText(FrEn(QStringLiteral("Dates : JJ/MM/AAAA"), QStringLiteral("Dates : MM/DD/YYYY")));

  Adulte->setText(FrEn(QStringLiteral("Adulte"), QStringLiteral("Adult")));
  Jeune->setText(FrEn(QStringLiteral("Jeune"), QStringLiteral("Children")));
  Collectivite->setText(FrEn(QStringLiteral("Collectivité"), QStringLiteral("Community")));
  Label1->setText(FrEn(QStringLiteral("Nom"), QStringLiteral("Last name")));
  Label2->setText(FrEn(QStringLiteral("Prénom"), QStringLiteral("First name")));
  Label3->setText(FrEn(QStringLiteral("Date naissance"), QStringLiteral("Birthday date")));
  Label4->setText(FrEn(QStringLiteral("Adresse"), QStringLiteral("Adress")));
  Label5->setText(FrEn(QStringLiteral("Code Postal"), QStringLiteral("Zip Code")));
  Label6->setText(FrEn(QStringLiteral("Ville"), QStringLiteral("City")));
  Label7->setText(FrEn(QStringLiteral("Pays"), QStringLiteral("Country")));
  Label8->setText(FrEn(QStringLiteral("Téléphone"), QStringLiteral("Phone")));
  Label9->setText(QStringLiteral("Fax"));
  Label10->setText(FrEn(QStringLiteral("Numéro identification"), QStringLiteral("Identification number")));
  Label11->setText(QStringLiteral("Message"));
  Label12->setText(FrEn(QStringLiteral("Resp. Collect."), QStringLiteral("Resp. Commun.")));
  Label13->setText(FrEn(QStringLiteral("Fonction resp."), QStringLiteral("Resp. function")));
  Label15->setText(FrEn(QStringLiteral("Ecole - Classe"), QStringLiteral("School")));
  Label16->setText(FrEn(QStringLiteral("Validation cotisation"), QStringLiteral("Member limit")));
  Label17->setText(FrEn(QStringLiteral("Créé le"), QStringLiteral("Created at")));
  Valider->setText(QStringLiteral("OK"));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));

  if (noFiche_ != 0) {
    AfficherFicheAdherent();
    // The baseline is taken from the boxes after they were filled, so a later comparison sees only
    // what the user changed, not differences in how a value is displayed.
    ficheOuverte_ = EcrireChampsAdherent();
    ligneOuverte_ = LireColonnesAdherent(core::TableAdher);
  } else {
    // A new member starts as an adult; running the click applies that type's enabling, so the
    // responsible and school boxes start disabled.
    Adulte->setChecked(true);
    Adulte_Click();
    Date_creation->setText(AfficherDateAdherent(platform::clock::today()));
  }
}

// Collectivite enables only the responsible boxes, Jeune only the school box, Adulte neither.
// Disabling does not clear a box, and EcrireChampsAdherent still reads its text.
void Lexoj21A::optionsType(bool respon, bool ecole) {
  for (QWidget* w : std::initializer_list<QWidget*>{Nom_responsable, Fonction_responsable, Label12, Label13})
    w->setEnabled(respon);
  EcoleClasse->setEnabled(ecole);
  Label15->setEnabled(ecole);
}

void Lexoj21A::Adulte_Click() { optionsType(false, false); }
void Lexoj21A::Jeune_Click() { optionsType(false, true); }
void Lexoj21A::Collectivite_Click() { optionsType(true, false); }

// Replaces the name list with the names matching the key typed so far; the count is shown only
// when at least one name was found.
void Lexoj21A::chargerNoms() {
  const platform::ui::WaitCursor attente;
  search::EtatListeNom = 1;
  Nom_adherent->viderListe();
  NbrAdh->clear();
  const QString cle = core::Trim(CleNomSaisi);
  int count = 0;
  RechercherAdherentsNom(cle, 0, count);
  RemplirNomsAdherentCreation(count);
  if (count > 0) NbrAdh->setText(core::Str(count));
}

// Once the 50-character limit has been checked, searches only when the text has at least Nbrechcar
// characters and the trimmed key has exactly that length. Typing further does not search again;
// dropping the list down does.
void Lexoj21A::Nom_adherent_Change() {
  if (!LimiterLongueur(Nom_adherent, 50, QStringLiteral("Longueur maximum du nom de l'adhérent atteinte"),
                       QStringLiteral("Max length of member name reach")))
    return;
  const QString texte = Nom_adherent->currentText();
  if (texte.size() < core::Nbrechcar) return;
  CleNomSaisi = core::CalculerComp(texte, kLargeurCleNom, 0);
  if (core::Trim(CleNomSaisi).size() == core::Nbrechcar) chargerNoms();
}

// Searches at any length from three characters, so a longer name can still be looked up.
void Lexoj21A::Nom_adherent_DropDown() {
  const QString texte = Nom_adherent->currentText();
  if (texte.size() < 3) return;
  CleNomSaisi = core::CalculerComp(texte, kLargeurCleNom, 0);
  chargerNoms();
}

// When the chosen entry holds a comma, only the part before the first comma stays in the box; an
// entry with no comma is left as it is.
void Lexoj21A::Nom_adherent_Click() {
  const QString texte = Nom_adherent->currentText();
  const int virgule = texte.indexOf(QLatin1Char(','));
  if (virgule >= 0) Nom_adherent->setEditText(texte.left(virgule));
}

// A failed look-up leaves autre empty, so no warning is given.
void Lexoj21A::CodeBarre_LostFocus() {
  // A warning only, read as the save reads it: in a modification the member's own card does
  // not count. The look-up's results are left alone.
  std::optional<QString> autre;
  core::runTrapped([&] { autre = AutreDetenteurCarte(CodeBarre->text(), noFiche_); });
  if (!autre) return;
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(FrEn(QStringLiteral("Un adhérent possède déjà le même numéro !"),
                                       QStringLiteral("Another member has already the same number !")),
                                  platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
}

// Reads the boxes into a record. The type is J or C when that option is checked and A otherwise,
// even when no option is checked. A date taken from an invalid box is kept as read, which is why
// Valider_Click checks validity before this runs.
FicheAdherent Lexoj21A::EcrireChampsAdherent() const {
  FicheAdherent f;
  f.type = Jeune->isChecked() ? QStringLiteral("J") : Collectivite->isChecked() ? QStringLiteral("C") : QStringLiteral("A");
  f.codeBarre = CodeBarre->text();
  f.nom = Nom_adherent->currentText();
  f.prenom = Prenom_adherent->text();
  f.adresse1 = adresse1->text();
  f.adresse2 = adresse2->text();
  f.codePostal = CodePostal->text();
  f.ville = Ville->text();
  f.pays = Pays->text();
  f.telephone = Telephone->text();
  f.fax = fax->text();
  f.nomRespon = Nom_responsable->text();
  f.fonctResp = Fonction_responsable->text();
  f.message = Message->text();
  f.ecoleClasse = EcoleClasse->text();
  f.validCotis = LireDateAdherent(Valid_cotis->text()).date;
  f.dateNaiss = LireDateAdherent(Date_naissance->text()).date;
  f.dateCreat = LireDateAdherent(Date_creation->text()).date;
  return f;
}

void Lexoj21A::AfficherFicheAdherent() {
  Nom_adherent->viderListe();
  NbrAdh->clear();
  // The record comes from core::TableAdher, which Form_Load's LireAdherent read just before this
  // call.
  const FicheAdherent f = LireFicheAdherent(core::TableAdher);
  // The option of the member's type with the enabling its click gives, then every box; a
  // date box only when the row holds the date.
  for (const auto& [colonne, valeur] : ColonnesFiche(f))
    if (!valeur.isNull()) montrerChamp(colonne, f);
}

// The column names hold accented letters and are stored as UTF-8, and they are compared after
// fromUtf8. The two address lines share Label4, so both give the same name on the form.
std::vector<Lexoj21A::Champ> Lexoj21A::champs() const {
  // The type has its options and no label; the name its combo box.
  return {
      {"Typadher", nullptr, nullptr},        {"CodeBarre", CodeBarre, Label10},
      {"NomAdher", nullptr, Label1},         {"Prénomadher", Prenom_adherent, Label2},
      {"Adresse1", adresse1, Label4},        {"Adresse2", adresse2, Label4},
      {"CodePostal", CodePostal, Label5},    {"Ville", Ville, Label6},
      {"Pays", Pays, Label7},                {"Téléphone", Telephone, Label8},
      {"Fax", fax, Label9},                  {"NomRespon", Nom_responsable, Label12},
      {"FonctResp", Fonction_responsable, Label13}, {"Message", Message, Label11},
      {"Ecole_classe", EcoleClasse, Label15}, {"ValidCotis", Valid_cotis, Label16},
      {"DateNaiss", Date_naissance, Label3}, {"DateCréat", Date_creation, Label17},
  };
}

// A type other than J or C is shown as an adult. Checking an option is followed by its click, so
// the enabled boxes match the type. A column that has no box in champs shows nothing.
void Lexoj21A::montrerChamp(const QString& colonne, const FicheAdherent& f) {
  if (colonne == QLatin1String("Typadher")) {
    if (f.type == QLatin1String("J")) {
      Jeune->setChecked(true);
      Jeune_Click();
    } else if (f.type == QLatin1String("C")) {
      Collectivite->setChecked(true);
      Collectivite_Click();
    } else {
      Adulte->setChecked(true);
      Adulte_Click();
    }
    return;
  }
  if (colonne == QLatin1String("NomAdher")) {
    Nom_adherent->setTexte(f.nom);
    return;
  }
  const QVariant valeur = ValeurFiche(f, colonne);
  for (const Champ& c : champs())
    if (c.boite && colonne == QString::fromUtf8(c.colonne))
      c.boite->setText(valeur.typeId() == QMetaType::QDate ? AfficherDateAdherent(valeur.toDate()) : valeur.toString());
}

// Returns the label's current text, which is in the form's language. The type column, and any
// column without a label, gets the member type's name.
QString Lexoj21A::libelleChamp(const QString& colonne) const {
  for (const Champ& c : champs())
    if (c.libelle && colonne == QString::fromUtf8(c.colonne)) return c.libelle->text();
  return FrEn(QStringLiteral("Type d'adhérent"), QStringLiteral("Member type"));
}

// The conflicting field is copied from the boxes as they now show the file, so the next comparison
// starts from the file's value. The names are de-duplicated: a conflict on both address lines
// lists the address once.
QStringList Lexoj21A::montrerFichier(const ResultatModificationAdherent& r) {
  QStringList noms;
  for (const QString& colonne : r.conflits) {
    montrerChamp(colonne, r.fichier);
    // What the box shows now is what the form opened with for this field: the user's next
    // OK writes it only if she changes it again.
    CopierChampFiche(colonne, EcrireChampsAdherent(), ficheOuverte_);
    ligneOuverte_.insert(colonne, r.ligne.value(colonne));
    const QString nom = libelleChamp(colonne);
    if (!noms.contains(nom)) noms << nom;
  }
  return noms;
}

// The checks run in order: deleted member, then name, then the three dates, then the save. Any
// failure leaves the form open with what the user typed.
void Lexoj21A::Valider_Click() {
  // A member deleted before the form could read it left the form empty: there is nothing to
  // save, and no name to ask for.
  if (ModeAdherent == QLatin1String("M") && noFiche_ == 0) {
    SignalerAdherentSupprime();
    return;
  }
  // A name shorter than two characters once spaces are trimmed is treated as missing.
  if (core::Trim(Nom_adherent->currentText()).size() < 2) {
    platform::ui::dialogs().beep();
    platform::ui::dialogs().message(FrEn(QStringLiteral("Il manque le nom de l'adhérent!!"),
                                         QStringLiteral("Member name missing!!")),
                                    platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
    Nom_adherent->setFocus();
    return;
  }
  // A date box that holds no date is refused before anything is written.
  for (QLineEdit* d : {Date_naissance, Valid_cotis, Date_creation}) {
    // The first invalid date stops the checks and gets the focus; the later boxes are not checked.
    if (!LireDateAdherent(d->text()).valide) {
      SignalerDateInvalide();
      d->setFocus();
      return;
    }
  }
  if (!ValiderFicheAdherent()) return;
  Screens::unload<Lexoj21A>();
  // ModeAdherent is still "C" here, so the form shown again takes the creation path of Form_Load
  // and is ready for the next member.
  if (ModeAdherent == QLatin1String("C"))
    Screens::show<Lexoj21A>();
  else
    RevenirAuBureau();
}

// Leaves without saving: whatever was typed is dropped with the form.
void Lexoj21A::Retour_Click() {
  Screens::unload<Lexoj21A>();
  RevenirAuBureau();
}

// The close is ignored so that Retour_Click unloads the form and shows the desk. Any exception is
// handed to ErreurGestionnaire so it does not leave the Qt event handler.
void Lexoj21A::closeEvent(QCloseEvent* e) try {
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void RemplirNomsAdherentCreation(int count) {
  Screens::get<Lexoj21A>()->Nom_adherent->ajouterLignes(LignesNomsAdherents(count, true));
}

// The boxes are read once, and the same record is both checked and written.
bool ValiderFicheAdherent() {
  Lexoj21A* f = Screens::get<Lexoj21A>();
  const FicheAdherent fiche = f->EcrireChampsAdherent();
  // A card the save writes is read again inside its write: another member holding it, at
  // this desk or another, refuses the save.
  std::optional<QString> detenteur;
  // Queries only when the save writes the card. Otherwise detenteur stays empty and the card
  // counts as free, so in a modification a card that was not edited never blocks the other
  // changes.
  const auto carteLibre = [&](bool ecrite) {
    if (ecrite) detenteur = AutreDetenteurCarte(fiche.codeBarre, f->noFiche());
    return !detenteur;
  };
  // Reports the card's holder, puts the focus on the card box and refuses the save.
  const auto refuserCarte = [&] {
    SignalerCarteAttribuee(fiche.codeBarre, *detenteur);
    f->CodeBarre->setFocus();
    return false;
  };
  if (ModeAdherent == QLatin1String("C")) {
    bool ok = false;
    {
      // The wait window lives only inside the braces, so it has closed before any refusal message
      // appears.
      const shell::Patience patience(
          FrEn(QStringLiteral("    Enregistrement en cours"), QStringLiteral("    Writing data in files")));
      ok = core::runTrapped([&] {
        platform::db::Transaction t(core::db());
        // Returning before commit does not raise an error, so ok can still be true. That is why
        // the holder is tested before ok when the result is chosen.
        if (!carteLibre(true)) return;
        CreerAdherent(fiche);
        t.commit();
      });
    }
    return detenteur ? refuserCarte() : ok;
  }
  using Issue = ResultatModificationAdherent::Issue;
  ResultatModificationAdherent r;
  // Finds the edited columns by comparing the current record with the baseline record and the
  // baseline row.
  const std::vector<platform::db::ChampEdite> modifies = ChampsModifies(f->ficheOuverte(), fiche, f->ligneOuverte());
  const bool carteEcrite = std::any_of(modifies.begin(), modifies.end(), [](const platform::db::ChampEdite& c) {
    return c.colonne == QLatin1String("CodeBarre");
  });
  const bool ok = core::runTrapped([&] {
    platform::db::Transaction t(core::db());
    if (!carteLibre(carteEcrite)) return;
    r = ModifierAdherent(f->noFiche(), fiche, modifies);
    t.commit();
  });
  // The results are tested in order: card holder, then a trapped failure, then a deleted member,
  // then a conflict. Only a clean modification returns true.
  if (detenteur) return refuserCarte();
  if (!ok) return false;
  if (r.issue == Issue::Supprime) {
    SignalerAdherentSupprime();
    return false;
  }
  if (r.issue == Issue::Conflit) {
    // The boxes and baselines are updated before the conflicting fields are reported, so a second
    // OK writes only what the user changes after seeing the file's values.
    core::SignalerModifieAilleurs(f->montrerFichier(r));
    return false;
  }
  return true;
}

// The focus goes to the desk's first field only when the desk was shown and that field is enabled.
void RevenirAuBureau() {
  Lexoj21* bureau = Screens::show<Lexoj21>();
  if (bureau && bureau->Cb_Adher_Doc->isEnabled()) bureau->Cb_Adher_Doc->setFocus();
}

}  // namespace circulation
