#include <gtest/gtest.h>
#include <sqlite3.h>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21a.h"
#include "circulation/lexoj21b.h"
#include "circulation/lexoj21e.h"
#include "circulation/lexoj21j.h"
#include "circulation/member_records.h"
#include "circulation/members_lookup.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "other_copy.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"
#include "shell/patiencefrm.h"

using namespace circulation;
using core::db;
using platform::ui::Answer;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

class MemberScreensTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::Langue = QStringLiteral("1");
    NoAdherentOuvert = 0;
  }

  Lexoj21A* creation() {
    ModeAdherent = QStringLiteral("C");
    return Screens::show<Lexoj21A>();
  }
  Lexoj21A* modification(long long no) {
    core::NoAdherentCourant = no;
    ModeAdherent = QStringLiteral("M");
    return Screens::show<Lexoj21A>();
  }
  // A member saved through the form.
  long long creer(const QString& nom, const QString& prenom, const QString& carte = {}, QRadioButton* (*type)(Lexoj21A*) = nullptr) {
    Lexoj21A* f = creation();
    if (type) type(f)->click();
    f->Nom_adherent->setTexte(nom);
    f->Prenom_adherent->setText(prenom);
    f->CodeBarre->setText(carte);
    f->Valider_Click();
    return core::NoAdherentCourant;
  }
  QVariant valeur(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p); }
  int membres() { return valeur("SELECT COUNT(*) FROM adher").toInt(); }
  // Youth and other members in the members row of stat_fonds.
  std::pair<int, int> comptes() {
    return {valeur("SELECT nb_livre_jeune FROM stat_fonds WHERE support = '0'").toInt(),
            valeur("SELECT nb_livre_adulte FROM stat_fonds WHERE support = '0'").toInt()};
  }
  // Another copy of the program: a second connection in `journal`, which gives up at once on a
  // lock this copy would hold.
  std::unique_ptr<platform::db::Database> autreCopie(platform::db::Journal journal) {
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")), [journal](platform::db::Database&) {
      return journal == platform::db::Journal::Rollback;
    });
    sqlite3_busy_timeout(autre->handle(), 0);
    return autre;
  }
  Lexoj21B* recherche(const QString& ligne, QRadioButton* Lexoj21B::*option) {
    Lexoj21B* b = Screens::show<Lexoj21B>();
    (b->*option)->setChecked(true);
    b->NomAdh->setTexte(ligne.left(6));  // the list loads at six characters
    b->NomAdh->setTexte(ligne);
    return b;
  }
};

TEST_F(MemberScreensTest, CreationWritesTheRowKeysCounterAndHoldings) {
  core::EcrireParametre("Adher", 41);  // members 1 to 41 existed and were deleted
  Lexoj21A* f = creation();
  EXPECT_EQ(f->windowTitle(), "Création d'adhérent");
  EXPECT_TRUE(f->Adulte->isChecked());
  EXPECT_FALSE(f->EcoleClasse->isEnabled());
  EXPECT_FALSE(f->Nom_responsable->isEnabled());
  EXPECT_EQ(f->Date_creation->text(), "14/03/2026");

  f->Jeune->click();
  EXPECT_TRUE(f->EcoleClasse->isEnabled());
  EXPECT_TRUE(f->Label15->isEnabled());
  EXPECT_FALSE(f->Fonction_responsable->isEnabled());
  f->Nom_adherent->setTexte("D'Éon");
  f->Prenom_adherent->setText("Léa");
  f->CodeBarre->setText("12345");
  f->Ville->setText("Lyon");
  f->EcoleClasse->setText("Ecole Jules Ferry, classe de CM2 B");  // 34 characters
  f->Date_naissance->setText("02/11/2015");
  f->Valider_Click();

  EXPECT_EQ(core::NoAdherentCourant, 42);
  EXPECT_EQ(valeur("SELECT Adher FROM \"Paramètres\"").toInt(), 42);
  auto r = db().query("SELECT * FROM adher");
  ASSERT_EQ(r.count(), 1);
  r.moveFirst();
  EXPECT_EQ(r.number("no_int_adher"), 42);
  EXPECT_EQ(r.str("Typadher"), "J");
  EXPECT_EQ(r.str("NomAdher"), core::Pad("D'Éon", 50));
  EXPECT_EQ(r.str("NomAdherComp"), core::CalculerComp("D'Éon", 20, 0));
  EXPECT_EQ(r.str("Prénom_Comp"), core::CalculerComp("Léa", 10, 0));
  EXPECT_EQ(r.str("CodeBarre"), core::Pad("12345", 20));
  EXPECT_EQ(r.str("Ecole_classe"), "Ecole Jules Ferry, classe");
  EXPECT_EQ(r.str("Ecole_classe").size(), 25);
  EXPECT_EQ(r.str("DateNaiss"), "2015-11-02");
  EXPECT_EQ(r.str("DateCréat"), "2026-03-14");
  EXPECT_TRUE(r.isNull("ValidCotis"));
  EXPECT_EQ(r.number("NbDocEmprunt"), 0);
  EXPECT_EQ(r.number("NbDocReserv"), 0);
  EXPECT_EQ(comptes(), std::make_pair(1, 0));

  // The form comes back empty for the next member, the progress window gone.
  Lexoj21A* suivant = Screens::get<Lexoj21A>();
  EXPECT_TRUE(suivant->isVisible());
  EXPECT_TRUE(suivant->Nom_adherent->currentText().isEmpty());
  EXPECT_TRUE(suivant->Adulte->isChecked());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

TEST_F(MemberScreensTest, DatesFollowTheEdition) {
  struct Cas {
    QString langue, saisie, iso;
  };
  const QList<Cas> cas = {{"1", "03/04/2001", "2001-04-03"}, {"3", "03/04/2001", "2001-03-04"},
                          {"2", "31/12/1999", "1999-12-31"}, {"4", "12/31/1999", "1999-12-31"}};
  for (const Cas& c : cas) {
    core::Langue = c.langue;
    const long long no = [&] {
      Lexoj21A* f = creation();
      EXPECT_EQ(f->Aide_date->text(), core::Francais() ? "Dates : JJ/MM/AAAA" : "Dates : MM/DD/YYYY");
      f->Nom_adherent->setTexte("Martin");
      f->Valid_cotis->setText(c.saisie);
      f->Valider_Click();
      return core::NoAdherentCourant;
    }();
    EXPECT_EQ(valeur("SELECT ValidCotis FROM adher WHERE no_int_adher = ?", {no}).toString(), c.iso) << c.langue.toStdString();
    Screens::unload<Lexoj21A>();
    EXPECT_EQ(modification(no)->Valid_cotis->text(), c.saisie);
    Screens::unload<Lexoj21A>();
  }
}

TEST_F(MemberScreensTest, RefusedInputWritesNothing) {
  struct Cas {
    QString langue, nom, date, message;
  };
  const QList<Cas> cas = {
      {"1", " X ", "", "Il manque le nom de l'adhérent!!"},
      {"3", "", "", "Member name missing!!"},
      {"1", "Martin", "31/02/2020", "Date non valide : JJ/MM/AAAA"},
      {"3", "Martin", "13/01/2020", "Invalid date : MM/DD/YYYY"},
      {"1", "Martin", "00/01/2020", "Date non valide : JJ/MM/AAAA"},
  };
  for (const Cas& c : cas) {
    dialogs.clear();
    core::Langue = c.langue;
    Lexoj21A* f = creation();
    f->Nom_adherent->setTexte(c.nom);
    f->Date_naissance->setText(c.date);
    f->Valider_Click();
    EXPECT_EQ(dialogs.lastMessage(), c.message);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(membres(), 0);
    EXPECT_EQ(valeur("SELECT Adher FROM \"Paramètres\"").toInt(), 0);
    EXPECT_EQ(Screens::get<Lexoj21A>(), f);  // the form stays as typed
    Screens::unload<Lexoj21A>();
  }
}

TEST_F(MemberScreensTest, LengthChecksCutAndWarn) {
  struct Cas {
    QLineEdit* Lexoj21A::*box;
    int limite;
    QString fr, en;
  };
  const QList<Cas> cas = {
      {&Lexoj21A::Prenom_adherent, 30, "Longueur maximum du prénom atteinte", "Max length of first name reach"},
      {&Lexoj21A::adresse2, 30, "Longueur maximum de l'adresse atteinte", "Max length of adress reach"},
      {&Lexoj21A::CodePostal, 15, "Longueur maximum du code postal atteinte", "Max length of Zip code reach"},
      {&Lexoj21A::Ville, 30, "Longueur maximum de la ville atteinte", "Max length of city reach"},
      {&Lexoj21A::Pays, 30, "Longueur maximum du pays atteinte", "Max length of country reach"},
      {&Lexoj21A::Telephone, 20, "Longueur maximum du téléphone atteinte", "Max length of phone reach"},
      {&Lexoj21A::fax, 20, "Longueur maximum du fax atteinte", "Max length of fax reach"},
      {&Lexoj21A::Nom_responsable, 30, "Longueur maximum du nom du responsable atteinte",
       "Max length of responsible name reach"},
      {&Lexoj21A::Fonction_responsable, 30, "Longueur maximum de la fonction du responsable atteinte",
       "Max length of responsible function reach"},
      {&Lexoj21A::Message, 50, "Longueur maximum du message atteinte", "Max length of message reach"},
      {&Lexoj21A::CodeBarre, 13, "Longueur maximum du code barre atteinte", "Max length of bar code reach"},
  };
  for (const QString langue : {"1", "3"}) {
    core::Langue = langue;
    Lexoj21A* f = creation();
    for (const Cas& c : cas) {
      dialogs.clear();
      QLineEdit* box = f->*(c.box);
      box->setText(QString(c.limite, QLatin1Char('1')));
      EXPECT_EQ(dialogs.beeps, 0);
      box->setText(QString(c.limite + 1, QLatin1Char('2')));
      EXPECT_EQ(dialogs.beeps, 1);
      EXPECT_EQ(dialogs.messages(), QStringList{core::Francais() ? c.fr : c.en});
      EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
      EXPECT_EQ(box->text(), QString(c.limite, QLatin1Char('2')));
      box->clear();
    }
    dialogs.clear();
    f->Nom_adherent->setTexte(QString(51, QLatin1Char('n')));
    EXPECT_EQ(dialogs.lastMessage(), core::Francais() ? "Longueur maximum du nom de l'adhérent atteinte"
                                                      : "Max length of member name reach");
    EXPECT_EQ(f->Nom_adherent->currentText().size(), 50);
    Screens::unload<Lexoj21A>();
  }
}

TEST_F(MemberScreensTest, NameListRemindsOfExistingNames) {
  creer("Dupont", "Anne");
  creer("Dupont", "Bruno");
  creer("Dupontel", "Claire");
  Screens::unload<Lexoj21A>();
  core::Nbrechcar = 6;
  Lexoj21A* f = creation();
  f->Nom_adherent->setTexte("Dupon");
  EXPECT_EQ(f->Nom_adherent->count(), 0);
  f->Nom_adherent->setTexte("Dupont");  // the key reaches 6 characters
  ASSERT_EQ(f->Nom_adherent->count(), 2);
  EXPECT_EQ(f->Nom_adherent->itemText(0), "Dupont");
  EXPECT_EQ(f->Nom_adherent->itemText(1), "Dupontel");
  EXPECT_EQ(f->NbrAdh->text(), " 2");
  f->Nom_adherent->setTexte("Dupontx");
  EXPECT_EQ(f->Nom_adherent->count(), 2);  // kept past the length
  f->Nom_adherent->setTexte("Dz");
  f->Nom_adherent_DropDown();
  EXPECT_EQ(f->Nom_adherent->count(), 2);  // below 3 characters the drop-down reads nothing
  f->Nom_adherent->setTexte("Dupontel");
  f->Nom_adherent_DropDown();
  EXPECT_EQ(f->Nom_adherent->count(), 1);
  f->Nom_adherent->setTexte("Le Roy, Jean");
  f->Nom_adherent_Click();
  EXPECT_EQ(f->Nom_adherent->currentText(), "Le Roy");
  // The list is a reminder: a homonym is saved like any member.
  f->Nom_adherent->setTexte("Dupont");
  f->Prenom_adherent->setText("Anne");
  f->Valider_Click();
  EXPECT_EQ(membres(), 4);
}

// Leaving the card box warns of a card another member holds; OK refuses it, naming that
// member, in a creation as in a modification. A member's own card, and a blank one, are free.
TEST_F(MemberScreensTest, ACardAnotherMemberHoldsWarnsThenIsRefusedAtOk) {
  const long long a = creer("Durand", "Anne", "O'12");
  const long long b = creer("Martin", "Paul", "777");
  creer("Sans", "Carte");
  Screens::unload<Lexoj21A>();
  core::Langue = QStringLiteral("3");
  const int avant = membres();
  const QString refus = QStringLiteral("Card O'12 already belongs to Durand Anne (member no. %1): nothing was saved.").arg(a);

  // Creation: the warning on leaving the box, then the refusal at OK.
  core::NoAdherentCourant = 99;
  Lexoj21A* f = creation();
  f->Nom_adherent->setTexte("Petit");
  f->CodeBarre->setText("O'12");
  f->CodeBarre_LostFocus();
  EXPECT_EQ(dialogs.messages(), QStringList{"Another member has already the same number !"});
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(core::NoAdherentCourant, 99);
  f->CodeBarre->setText("O'1");
  f->CodeBarre_LostFocus();
  EXPECT_EQ(dialogs.messages().size(), 1);
  f->CodeBarre->setText("O'12");
  dialogs.clear();
  f->Valider_Click();
  ASSERT_EQ(dialogs.messages(), QStringList{refus});
  EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
  EXPECT_EQ(membres(), avant);
  ASSERT_TRUE(Screens::isLoaded<Lexoj21A>());
  EXPECT_EQ(f->CodeBarre->text(), "O'12");
  Screens::unload<Lexoj21A>();

  // Modification: the member's own card is no warning and saves; another's is refused.
  dialogs.clear();
  f = modification(b);
  f->CodeBarre_LostFocus();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  f->Ville->setText("Lyon");
  f->Valider_Click();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  f = modification(b);
  f->CodeBarre->setText("O'12");
  f->Ville->setText("Paris");
  f->CodeBarre_LostFocus();
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(core::NoAdherentCourant, b);
  dialogs.clear();
  f->Valider_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{refus});
  EXPECT_TRUE(Screens::isLoaded<Lexoj21A>());
  EXPECT_EQ(valeur("SELECT trim(CodeBarre) || '|' || trim(Ville) FROM adher WHERE no_int_adher = ?", {b}).toString(),
            "777|Lyon");
  Screens::unload<Lexoj21A>();

  // A blank card is no card: members without one are saved.
  dialogs.clear();
  creer("Autre", "Sans carte");
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(membres(), avant + 1);
}

// Two copies of the program, in either journal: a card the other desk gave a member while
// this form was open is refused at this form's OK, in a creation as in a modification.
TEST_F(MemberScreensTest, TwoDesksNeverGiveOneCardToTwoMembers) {
  int carte = 500;
  for (const platform::db::Journal journal : {platform::db::Journal::Wal, platform::db::Journal::Rollback}) {
    SCOPED_TRACE(journal == platform::db::Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(db().useJournal(journal), journal);
    const long long b = creer("Martin", "Paul", "777");
    Screens::unload<Lexoj21A>();
    auto autre = autreCopie(journal);
    const auto donnerCarte = [&](const QString& c) {
      autre->exec(QStringLiteral("INSERT INTO adher (no_int_adher, NomAdher, \"Prénomadher\", CodeBarre) VALUES "
                                 "((SELECT MAX(no_int_adher) + 100 FROM adher), 'Bernard', 'Luc', ?)"),
                  {core::Pad(c, 20)});
      return valeur("SELECT MAX(no_int_adher) FROM adher").toLongLong();
    };

    for (const bool enCreation : {true, false}) {
      SCOPED_TRACE(enCreation ? "creation" : "modification");
      const QString c = QString::number(++carte);
      Lexoj21A* f = enCreation ? creation() : modification(b);
      if (enCreation) f->Nom_adherent->setTexte("Petit");
      f->CodeBarre->setText(c);
      f->CodeBarre_LostFocus();
      const long long bernard = donnerCarte(c);
      const int avant = membres();
      dialogs.clear();
      f->Valider_Click();
      EXPECT_EQ(dialogs.messages(),
                QStringList{QStringLiteral("La carte %1 est déjà celle de Bernard Luc (adhérent n° %2) : rien n'a été "
                                           "enregistré.")
                                .arg(c)
                                .arg(bernard)});
      EXPECT_EQ(membres(), avant);
      EXPECT_EQ(valeur("SELECT COUNT(*) FROM adher WHERE CodeBarre = ?", {c}).toInt(), 1);
      Screens::unload<Lexoj21A>();
    }
    autre.reset();
    db().exec("DELETE FROM adher");
  }
}

// A blank date box writes no date: neither one the user emptied, nor one left blank while
// another desk stored a date meanwhile.
TEST_F(MemberScreensTest, ABlankDateBoxKeepsTheStoredDate) {
  const long long a = creer("Dupont", "Anne");
  Screens::unload<Lexoj21A>();
  db().exec("UPDATE adher SET DateNaiss = '1990-05-12', ValidCotis = NULL WHERE no_int_adher = ?", {a});
  const auto dates = [&] {
    return valeur("SELECT DateNaiss || '|' || ValidCotis || '|' || trim(Ville) FROM adher WHERE no_int_adher = ?", {a})
        .toString();
  };

  Lexoj21A* f = modification(a);
  ASSERT_EQ(f->Date_naissance->text(), "12/05/1990");
  f->Date_naissance->clear();
  f->Ville->setText("Lyon");
  auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
  autre->exec("UPDATE adher SET ValidCotis = '2027-01-31' WHERE no_int_adher = ?", {a});
  f->Valider_Click();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  EXPECT_EQ(dates(), "1990-05-12|2027-01-31|Lyon");
}

TEST_F(MemberScreensTest, ModificationKeepsTypeAndMovesTheHoldingsCount) {
  const long long jeune = creer("Petit", "Léa", "", [](Lexoj21A* f) { return f->Jeune; });
  const long long club = creer("Club", "", "", [](Lexoj21A* f) { return f->Collectivite; });
  Screens::unload<Lexoj21A>();
  EXPECT_EQ(comptes(), std::make_pair(1, 1));

  Lexoj21A* f = modification(jeune);
  EXPECT_EQ(f->windowTitle(), "Modification d'adhérent");
  EXPECT_TRUE(f->Jeune->isChecked());
  EXPECT_TRUE(f->EcoleClasse->isEnabled());
  EXPECT_FALSE(f->Nom_responsable->isEnabled());
  EXPECT_EQ(f->Nom_adherent->currentText(), "Petit");
  EXPECT_EQ(f->Date_creation->text(), "14/03/2026");
  f->Nom_adherent->setTexte("Petitjean");
  f->Valider_Click();
  EXPECT_EQ(valeur("SELECT Typadher FROM adher WHERE no_int_adher = ?", {jeune}).toString(), "J");
  EXPECT_EQ(valeur("SELECT NomAdherComp FROM adher WHERE no_int_adher = ?", {jeune}).toString(),
            core::CalculerComp("Petitjean", 20, 0));
  EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  EXPECT_TRUE(Screens::get<Lexoj21>()->isVisible());  // back to the desk
  EXPECT_EQ(comptes(), std::make_pair(1, 1));

  // Youth to adult moves the count; group to adult does not.
  f = modification(jeune);
  f->Adulte->click();
  f->Valider_Click();
  EXPECT_EQ(comptes(), std::make_pair(0, 2));
  f = modification(club);
  f->Adulte->click();
  f->Valider_Click();
  EXPECT_EQ(comptes(), std::make_pair(0, 2));
  // Deleting then takes the member from the count it is in.
  SupprimerAdherent(jeune);
  EXPECT_EQ(comptes(), std::make_pair(0, 1));
}

// The form stays open while other desks work: its save keeps the fee date renewed and the
// counts the desk changed meanwhile; a fee date typed over one another desk changed since is
// refused with nothing saved, the form then showing the file's date; a member deleted
// meanwhile is said to be deleted at another desk.
TEST_F(MemberScreensTest, ModificationKeepsWhatAnotherDeskChangedMeanwhile) {
  const long long a = creer("Dupont", "Anne");
  Screens::unload<Lexoj21A>();
  db().exec("UPDATE adher SET ValidCotis = '2026-01-31' WHERE no_int_adher = ?", {a});
  const auto autrePoste = [&](const char* sql) {
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec(QString::fromUtf8(sql), {a});
  };
  const auto ligne = [&] {
    return valeur("SELECT ValidCotis || '|' || NbDocEmprunt || '|' || NbDocReserv || '|' || trim(Ville) FROM adher "
                  "WHERE no_int_adher = ?",
                  {a})
        .toString();
  };

  Lexoj21A* f = modification(a);
  EXPECT_EQ(f->Valid_cotis->text(), "31/01/2026");
  autrePoste("UPDATE adher SET ValidCotis = '2027-01-31', NbDocEmprunt = 2, NbDocReserv = 1 WHERE no_int_adher = ?");
  f->Ville->setText("Lyon");
  f->Valider_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  EXPECT_EQ(ligne(), "2027-01-31|2|1|Lyon");

  // A date the user types over the one she saw is hers to store.
  f = modification(a);
  f->Valid_cotis->setText("31/03/2027");
  f->Valider_Click();
  EXPECT_EQ(ligne(), "2027-03-31|2|1|Lyon");

  f = modification(a);
  f->Valid_cotis->setText("30/06/2027");
  f->Ville->setText("Paris");
  autrePoste("UPDATE adher SET ValidCotis = '2028-01-31' WHERE no_int_adher = ?");
  dialogs.clear();
  f->Valider_Click();
  EXPECT_EQ(ligne(), "2028-01-31|2|1|Lyon");
  EXPECT_EQ(dialogs.messages(),
            QStringList{"Un autre poste a modifié entre-temps : Validation cotisation.\n"
                        "Rien n'a été enregistré. Les valeurs enregistrées par l'autre poste sont maintenant "
                        "affichées ; validez de nouveau pour enregistrer vos autres modifications."});
  ASSERT_TRUE(Screens::isLoaded<Lexoj21A>());
  EXPECT_EQ(f->Valid_cotis->text(), "31/01/2028");
  EXPECT_EQ(f->Ville->text(), "Paris");
  f->Valider_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  EXPECT_EQ(ligne(), "2028-01-31|2|1|Paris");

  // Deleted at another desk while the form is open, or before it could read the member.
  for (const bool avantLecture : {false, true}) {
    SCOPED_TRACE(avantLecture);
    if (avantLecture) autrePoste("DELETE FROM adher WHERE no_int_adher = ?");
    f = modification(a);
    if (!avantLecture) autrePoste("DELETE FROM adher WHERE no_int_adher = ?");
    f->Ville->setText("Nantes");
    dialogs.clear();
    f->Valider_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Cet adhérent a été supprimé sur un autre poste : rien n'a été enregistré."});
    EXPECT_TRUE(Screens::isLoaded<Lexoj21A>());
    EXPECT_EQ(membres(), 0);
    Screens::unload<Lexoj21A>();
  }
}

// Two copies of the program on one file, in either journal: desk B changes a member while
// desk A's form is open on it. Each field either desk changed is in the file afterwards; a
// field both changed, to different values, is refused at A with nothing saved, shown as the
// file holds it beside A's other changes, and saved by a second OK.
TEST_F(MemberScreensTest, TwoDesksEditingOneMemberKeepEachOthersFields) {
  for (const platform::db::Journal journal : {platform::db::Journal::Wal, platform::db::Journal::Rollback}) {
    SCOPED_TRACE(journal == platform::db::Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(db().useJournal(journal), journal);
    const long long a = creer("Dupont", "Anne");
    Screens::unload<Lexoj21A>();
    const auto comptesAvant = comptes();
    auto autre = autreCopie(journal);
    const auto champ = [&](const char* colonne) {
      return valeur(QStringLiteral("SELECT \"%1\" FROM adher WHERE no_int_adher = ?").arg(QString::fromUtf8(colonne)), {a})
          .toString();
    };

    // Different fields: B moves the member to a new address under a new name and makes it a
    // youth member; A changes the first name. Both kept, each key with its name.
    Lexoj21A* f = modification(a);
    autre->exec(QStringLiteral("UPDATE adher SET Adresse1 = ?, NomAdher = ?, NomAdherComp = ?, Typadher = 'J' "
                               "WHERE no_int_adher = ?"),
                {core::Pad("2 rue Basse", 30), core::Pad("Durand", 50), core::CalculerComp("Durand", 20, 0), a});
    f->Prenom_adherent->setText("Annie");
    dialogs.clear();
    f->Valider_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
    EXPECT_EQ(champ("Adresse1"), core::Pad("2 rue Basse", 30));
    EXPECT_EQ(champ("NomAdher"), core::Pad("Durand", 50));
    EXPECT_EQ(champ("NomAdherComp"), core::CalculerComp("Durand", 20, 0));
    EXPECT_EQ(champ("Prénomadher"), core::Pad("Annie", 30));
    EXPECT_EQ(champ("Prénom_Comp"), core::CalculerComp("Annie", 10, 0));
    EXPECT_EQ(champ("Typadher"), "J");
    EXPECT_EQ(comptes(), comptesAvant);  // the type was not A's to write, nor its count to move

    // The same field: B's town stands, A is told, sees it, keeps her country, and saves again.
    f = modification(a);
    autre->exec(QStringLiteral("UPDATE adher SET Ville = ? WHERE no_int_adher = ?"), {core::Pad("Paris", 30), a});
    f->Ville->setText("Grenoble");
    f->Pays->setText("France");
    dialogs.clear();
    f->Valider_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Un autre poste a modifié entre-temps : Ville.\n"
                          "Rien n'a été enregistré. Les valeurs enregistrées par l'autre poste sont maintenant "
                          "affichées ; validez de nouveau pour enregistrer vos autres modifications."});
    EXPECT_EQ(dialogs.log.last().icon, Icon::Exclamation);
    ASSERT_TRUE(Screens::isLoaded<Lexoj21A>());
    EXPECT_EQ(champ("Ville"), core::Pad("Paris", 30));
    EXPECT_EQ(champ("Pays").trimmed(), "");
    EXPECT_EQ(f->Ville->text(), "Paris");
    EXPECT_EQ(f->Pays->text(), "France");
    // A second OK after typing the town again writes it deliberately.
    f->Ville->setText("Grenoble");
    dialogs.clear();
    f->Valider_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
    EXPECT_EQ(champ("Ville"), core::Pad("Grenoble", 30));
    EXPECT_EQ(champ("Pays"), core::Pad("France", 30));
    EXPECT_EQ(champ("Adresse1"), core::Pad("2 rue Basse", 30));

    // Several fields, named as the English form's labels name them.
    core::Langue = QStringLiteral("3");
    f = modification(a);
    autre->exec(QStringLiteral("UPDATE adher SET Adresse2 = 'Bat. B', Téléphone = '0102030405', Typadher = 'C' "
                               "WHERE no_int_adher = ?"),
                {a});
    f->adresse2->setText("Esc. 3");
    f->Telephone->setText("0607080910");
    f->Adulte->click();
    dialogs.clear();
    f->Valider_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith(
        "Another desk changed meanwhile: Member type, Adress, Phone.\nNothing was saved."))
        << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(f->Collectivite->isChecked());
    EXPECT_TRUE(f->Nom_responsable->isEnabled());
    EXPECT_EQ(f->adresse2->text(), "Bat. B");
    core::Langue = QStringLiteral("1");
    Screens::unload<Lexoj21A>();
    autre.reset();
    db().exec("DELETE FROM adher");
  }
}

TEST_F(MemberScreensTest, FailedWritesLeaveEveryTableAsItWas) {
  const long long garde = creer("Durand", "Anne");
  Screens::unload<Lexoj21A>();
  // Every row the member screens write, as text.
  auto instantane = [this] {
    QString s;
    for (const char* t : {"adher", "stat_fonds", "Paramètres"}) {
      core::Recordset r = db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t)));
      for (int i = 0; i < r.count(); ++i) {
        r.moveTo(i);
        for (int c = 0; c < r.fieldCount(); ++c) s += r.field(c).toString() + QLatin1Char('|');
        s += QLatin1Char('\n');
      }
    }
    return s;
  };
  const std::string avant = instantane().toStdString();
  // A failure at each write step of a creation, a modification across the youth line and a
  // deletion: the counter, the row and the holdings all come back, and no screen goes on as
  // after a save.
  enum Operation { Creation, Modification, Suppression };
  const QList<std::pair<Operation, const char*>> cas = {
      {Creation, "UPDATE ON \"Paramètres\""}, {Creation, "INSERT ON adher"},  {Creation, "UPDATE ON stat_fonds"},
      {Modification, "UPDATE ON adher"},     {Modification, "UPDATE ON stat_fonds"},
      {Suppression, "UPDATE ON stat_fonds"}, {Suppression, "DELETE ON adher"},
  };
  for (const auto& [operation, pas] : cas) {
    SCOPED_TRACE(std::to_string(operation) + " " + pas);
    db().exec(QStringLiteral("CREATE TRIGGER panne BEFORE %1 BEGIN SELECT RAISE(ABORT, 'disk'); END").arg(QString::fromUtf8(pas)));
    dialogs.clear();
    if (operation == Creation) {
      Lexoj21A* f = creation();
      f->Nom_adherent->setTexte("Martin");
      f->Valider_Click();
      EXPECT_EQ(Screens::get<Lexoj21A>(), f);  // no fresh form
      EXPECT_FALSE(dialogs.messages().isEmpty());
      EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    } else if (operation == Modification) {
      Lexoj21A* f = modification(garde);
      f->Jeune->click();
      f->Nom_adherent->setTexte("Autre");
      f->Valider_Click();
      EXPECT_TRUE(Screens::isLoaded<Lexoj21A>());  // the form stays: the desk is not shown
      EXPECT_FALSE(dialogs.messages().isEmpty());
    } else {
      Lexoj21B* b = recherche("Durand, Anne", &Lexoj21B::Suppression);
      dialogs.answer(Answer::Ok);
      b->Modifier_Click();
      EXPECT_EQ(b->NomAdh->count(), 1);  // the list is not emptied as after a deletion
      EXPECT_GE(dialogs.messages().size(), 2);
      Screens::unload<Lexoj21B>();
    }
    Screens::unload<Lexoj21A>();
    db().exec("DROP TRIGGER panne");
    EXPECT_EQ(instantane().toStdString(), avant);
  }
}

TEST_F(MemberScreensTest, SearchScreenListsAndPicksOneMember) {
  creer("Dupont", "Anne");
  creer("Dupont", "Bruno");
  creer("Durand", "Anne");
  creer("Durand", "Anne");
  Screens::unload<Lexoj21A>();
  core::Nbrechcar = 6;
  Lexoj21B* b = Screens::show<Lexoj21B>();
  EXPECT_EQ(b->windowTitle(), "Recherche d'un adhérent");
  EXPECT_TRUE(b->Modification->isChecked());
  b->NomAdh->setTexte("Dupont");
  ASSERT_EQ(b->NomAdh->count(), 2);
  EXPECT_EQ(b->NomAdh->itemText(1), "Dupont, Bruno");
  EXPECT_EQ(b->NbrAdh->text(), " 2");
  b->NomAdh->setTexte("Dur");
  b->NomAdh_DropDown();
  EXPECT_EQ(b->NomAdh->count(), 2);
  // Blanks name nobody: an empty list and a count of 0, no engine error.
  const auto demandes = dialogs.log.size();
  b->NomAdh->setTexte("   ");
  b->NomAdh_DropDown();
  EXPECT_EQ(b->NomAdh->count(), 0);
  EXPECT_EQ(b->NbrAdh->text(), " 0");
  EXPECT_EQ(dialogs.log.size(), demandes);

  // Homonyms, a line without a comma, nobody: OK does nothing.
  for (const QString ligne : {"Durand, Anne", "Durand", "Dupont, Zoé"}) {
    b->NomAdh->setTexte(ligne);
    b->Modifier_Click();
    EXPECT_EQ(Screens::get<Lexoj21B>(), b);
    EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  }
  b->NomAdh->setTexte("Dupont, Bruno");
  b->Modifier_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj21B>());
  Lexoj21A* f = Screens::get<Lexoj21A>();
  EXPECT_EQ(ModeAdherent, "M");
  EXPECT_EQ(f->Prenom_adherent->text(), "Bruno");
}

TEST_F(MemberScreensTest, DeletionAfterItsQuestionTakesTheMemberOutOfEveryQueue) {
  const long long a = creer("Dupont", "Anne");
  const long long m = creer("Martin", "Paul");
  Screens::unload<Lexoj21A>();
  db().exec("UPDATE \"Paramètres\" SET Adher = 2");
  // Anne heads the queue of document 7 and is second of three in that of document 8.
  db().exec("INSERT INTO Livre (No_int_livre, dispo, NbreResa, AdhResa1, DateResa1) VALUES (7, '2', 1, ?, '2026-03-01 09:00:00')", {a});
  db().exec("INSERT INTO Livre (No_int_livre, dispo, NbreResa, AdhResa1, DateResa1, AdhResa2, DateResa2, AdhResa3, DateResa3) "
            "VALUES (8, '2', 3, ?, '2026-03-01 09:00:00', ?, '2026-03-02 09:00:00', 12, '2026-03-03 09:00:00')",
            {m, a});
  db().exec("INSERT INTO reservation VALUES (7, ?, '2026-03-01 09:00:00'), (8, ?, '2026-03-01 09:00:00'), "
            "(8, ?, '2026-03-02 09:00:00'), (8, 12, '2026-03-03 09:00:00')",
            {a, m, a});
  db().exec("INSERT INTO AdherDoc VALUES (?, 7, '2026-01-01 10:00:00')", {a});

  Lexoj21B* b = recherche("Dupont, Anne", &Lexoj21B::Suppression);
  EXPECT_EQ(b->NomAdh->count(), 1);
  dialogs.answer(Answer::Cancel);
  b->Modifier_Click();
  EXPECT_EQ(membres(), 2);
  EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
  EXPECT_EQ(dialogs.lastMessage(), "Vous voulez réellement supprimer l'adhérent");

  dialogs.answer(Answer::Ok);
  b->Modifier_Click();
  EXPECT_EQ(membres(), 1);
  EXPECT_EQ(comptes(), std::make_pair(0, 1));
  EXPECT_EQ(b->NomAdh->count(), 0);
  EXPECT_EQ(valeur("SELECT COUNT(*) FROM reservation WHERE No_adher = ?", {a}).toInt(), 0);
  EXPECT_EQ(valeur("SELECT COUNT(*) FROM reservation").toInt(), 2);
  EXPECT_EQ(valeur("SELECT NbreResa FROM Livre WHERE No_int_livre = 7").toInt(), 0);
  // The member behind moves up with the date of the request.
  EXPECT_EQ(valeur("SELECT NbreResa || ' ' || AdhResa1 || ' ' || AdhResa2 || ' ' || DateResa2 FROM Livre WHERE No_int_livre = 8")
                .toString(),
            QStringLiteral("2 %1 12 2026-03-03 09:00:00").arg(m));
  // The loan history keeps the deleted number; numbers are never given again.
  EXPECT_EQ(valeur("SELECT Adher FROM AdherDoc").toLongLong(), a);
  EXPECT_EQ(creer("Neuf", "Nina"), 3);
}

// A member with documents out is refused, before the question and, when another copy lends
// to the member while the question is up, after it; nothing is written.
TEST_F(MemberScreensTest, AMemberWithDocumentsOutIsNotDeleted) {
  const long long a = creer("Dupont", "Anne");
  Screens::unload<Lexoj21A>();
  const QString un = QStringLiteral("L'adhérent a 1 document en prêt : il ne peut pas être supprimé");
  const QString deux = QStringLiteral("L'adhérent a 2 documents en prêt : il ne peut pas être supprimé");
  const QString avant = valeur("SELECT group_concat(no_int_adher) || '/' || (SELECT group_concat(nb_livre_adulte) FROM stat_fonds) FROM adher").toString();

  db().exec("INSERT INTO Pret VALUES (5, ?, '2026-03-20'), (6, ?, '2026-03-20')", {a, a});
  Lexoj21B* b = recherche("Dupont, Anne", &Lexoj21B::Suppression);
  b->Modifier_Click();  // no question is asked
  EXPECT_EQ(dialogs.messages(), QStringList{deux});
  EXPECT_EQ(membres(), 1);
  EXPECT_EQ(SupprimerAdherent(a).enPret, 2);
  db().exec("DELETE FROM Pret WHERE no_livre = 6");
  EXPECT_EQ(SupprimerAdherent(a).enPret, 1);
  db().exec("DELETE FROM Pret");
  Screens::unload<Lexoj21B>();

  testsupport::DialogsWithOtherCopy d;
  d.onUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected " << what.toStdString(); };
  platform::ui::setDialogs(&d);
  d.atQuestion = [&] {
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec("INSERT INTO Pret VALUES (5, ?, '2026-03-20')", {a});
  };
  d.answer(Answer::Ok);
  b = recherche("Dupont, Anne", &Lexoj21B::Suppression);
  b->Modifier_Click();
  platform::ui::setDialogs(&dialogs);
  EXPECT_EQ(d.messages(), (QStringList{"Vous voulez réellement supprimer l'adhérent", un}));
  EXPECT_EQ(valeur("SELECT group_concat(no_int_adher) || '/' || (SELECT group_concat(nb_livre_adulte) FROM stat_fonds) FROM adher").toString(), avant);
  EXPECT_EQ(b->NomAdh->count(), 1);  // the list stays as it was
}

// Another copy creating a member while the form is filled: each gets its own number and
// both are counted.
TEST_F(MemberScreensTest, CreationTakesItsNumberAsTheFileHoldsItAtTheSave) {
  creer("Dupont", "Anne");
  Lexoj21A* f = creation();
  f->Nom_adherent->setTexte("Martin");
  {
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec("UPDATE \"Paramètres\" SET Adher = Adher + 1");
    autre->exec("INSERT INTO adher (no_int_adher, NomAdher) VALUES (2, 'Autre')");
    autre->exec("UPDATE stat_fonds SET nb_livre_adulte = nb_livre_adulte + 1 WHERE support = '0'");
  }
  f->Valider_Click();
  EXPECT_EQ(core::NoAdherentCourant, 3);
  EXPECT_EQ(valeur("SELECT Adher FROM \"Paramètres\"").toInt(), 3);
  EXPECT_EQ(comptes(), std::make_pair(0, 3));
}

TEST_F(MemberScreensTest, StatusAndHistoryOptions) {
  const long long a = creer("Dupont", "Anne");
  const long long b = creer("Martin", "Paul");
  Screens::unload<Lexoj21A>();
  core::Langue = QStringLiteral("3");
  NbPretsLivres = 4;  // the desk's counts line belongs to the desk

  Lexoj21B* s = recherche("Dupont, Anne", &Lexoj21B::Historique);
  dialogs.answer(Answer::Ok);
  s->Modifier_Click();
  EXPECT_EQ(dialogs.lastMessage(), "Member has never loan document");
  EXPECT_TRUE(Screens::isLoaded<Lexoj21B>());

  db().exec("INSERT INTO AdherDoc (Adher, no_livre, Date_Pret) VALUES (?, 9, '2026-01-02 10:00:00')", {a});
  s->Modifier_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj21B>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  Lexoj21J* j = Screens::get<Lexoj21J>();
  EXPECT_TRUE(j->isVisible());
  EXPECT_EQ(j->Nom_adherent->text(), "Anne Dupont");
  EXPECT_EQ(j->Liste_documents->count(), 1);
  Screens::unload<Lexoj21J>();

  s = recherche("Martin, Paul", &Lexoj21B::EtatPrets);
  s->Modifier_Click();
  Lexoj21E* e = Screens::get<Lexoj21E>();
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->adherent(), b);
  EXPECT_EQ(NbPretsLivres, 4);
}

TEST_F(MemberScreensTest, DeskButtonsOpenTheMemberScreens) {
  creer("Dupont", "Anne", "111");
  creer("Martin", "Paul", "222");
  Screens::unload<Lexoj21A>();
  InstallerEcransAdherents();
  Lexoj21* d = Screens::show<Lexoj21>();
  // The search offers the member open at the desk, not the member last read elsewhere.
  d->Cb_Adher_Doc->setText("111");
  d->Entree1_Click();
  ASSERT_EQ(NoAdherentOuvert, 1);
  core::NoAdherentCourant = 2;
  core::LireAdherent();
  d->Command3D2_Click();
  ASSERT_TRUE(Screens::isLoaded<Lexoj21B>());
  EXPECT_EQ(Screens::get<Lexoj21B>()->NomAdh->currentText(), "Dupont, Anne");
  Screens::get<Lexoj21B>()->Retour_Click();
  d->FinPret_Click();

  d->Command3D1_Click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(ModeAdherent, "C");
  ASSERT_TRUE(Screens::isLoaded<Lexoj21A>());
  Screens::get<Lexoj21A>()->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj21A>());
  EXPECT_TRUE(d->isVisible());
  d->Command3D2_Click();
  ASSERT_TRUE(Screens::isLoaded<Lexoj21B>());
  Screens::get<Lexoj21B>()->Retour_Click();
  EXPECT_TRUE(d->isVisible());
}

}  // namespace
