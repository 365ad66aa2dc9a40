#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QLineEdit>

#include "circulation/lexoj21b.h"
#include "circulation/lexoj21h.h"
#include "circulation/member_records.h"
#include "desk_fixture.h"
#include "platform/db/database.h"

using namespace circulation;
using desktest::DeskTest;
using platform::ui::Screens;

namespace {

class FeesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    InstallerEcransAdherents();
    membre(1, "Dupont", "Anne", "111");
    membre(2, "Martin", "Paul", "222");
    membre(3, "Durand", "Anne", "333");
    membre(4, "Durand", "Anne", "444");
    core::db().exec("UPDATE adher SET ValidCotis = '2025-09-30' WHERE no_int_adher = 2");
  }
  QString validite(long long no) {
    return valeur("SELECT ValidCotis FROM adher WHERE no_int_adher = ?", {no}).toString();
  }
  // The fee screen opened from the desk's button.
  Lexoj21H* cotisation(Lexoj21* d) {
    d->Cotis_Click();
    EXPECT_FALSE(d->isVisible());
    return Screens::get<Lexoj21H>();
  }
  void choisir(Lexoj21H* h, const QString& ligne) {
    h->Nom_adh->setTexte(ligne);
    h->Nom_adh_Click();
  }
};

TEST_F(FeesTest, ChosenMemberShowsAndGetsTheDate) {
  Lexoj21* d = guichet("1");
  Lexoj21H* h = cotisation(d);
  EXPECT_EQ(h->windowTitle(), "Cotisation");
  EXPECT_EQ(h->Label3->text(), "Cotisation valable jusqu'au");
  h->Nom_adh->setTexte("Durand");  // six characters: the list loads
  ASSERT_EQ(h->Nom_adh->count(), 2);
  EXPECT_EQ(h->Nom_adh->itemText(0), "Durand, Anne");
  EXPECT_EQ(h->Nbradh->text(), " 2");
  choisir(h, "Durand, Anne");  // homonyms: no member chosen
  EXPECT_EQ(h->choisi(), 0);

  choisir(h, "Martin, Paul");
  EXPECT_EQ(h->Valid_cotis->text(), "30/09/25");
  choisir(h, "Dupont, Anne");  // no date: the label keeps what it showed
  EXPECT_EQ(h->Valid_cotis->text(), "30/09/25");
  h->Nouvel_valid->setText("01/02/2020");  // earlier than today: stored as typed
  h->OK_Click();
  EXPECT_EQ(validite(1), "2020-02-01");
  EXPECT_FALSE(Screens::isLoaded<Lexoj21H>());
  EXPECT_TRUE(d->isVisible());
}

TEST_F(FeesTest, WithoutAChoiceTheMemberOpenAtTheDeskIsChanged) {
  Lexoj21* d = guichet("3");
  saisir(d, "222");
  ASSERT_EQ(NoAdherentOuvert, 2);
  // Other screens looked members up meanwhile.
  Lexoj21H* h = cotisation(d);
  EXPECT_EQ(h->windowTitle(), "Member limit");
  h->Nom_adh->setTexte("Dupont");
  choisir(h, "Dupont");  // no comma: nothing chosen
  core::NoAdherentCourant = 3;
  h->Nouvel_valid->setText("12/31/2027");
  h->OK_Click();
  EXPECT_EQ(validite(2), "2027-12-31");
  EXPECT_EQ(validite(1), "");
  EXPECT_TRUE(d->isVisible());
}

// The desk's member is shown with their validity at load; once their new date is stored, the
// desk no longer warns.
TEST_F(FeesTest, TheDesksMemberIsShownAndTheDeskForgetsTheLateFee) {
  Lexoj21* d = guichet("1");
  saisir(d, "222");
  ASSERT_EQ(d->Message_erreur->text(), "Cotisation en retard");
  Lexoj21H* h = cotisation(d);
  EXPECT_EQ(h->Nom_adh->currentText(), "Martin, Paul");
  EXPECT_EQ(h->Nom_adh->lineEdit()->cursorPosition(), 0);
  EXPECT_EQ(h->Nom_adh->count(), 0);  // shown, not looked up
  EXPECT_EQ(h->Valid_cotis->text(), "30/09/25");
  h->Nouvel_valid->setText("31/12/2027");
  h->OK_Click();
  EXPECT_EQ(validite(2), "2027-12-31");
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->Message_erreur->text(), "");
  EXPECT_EQ(NoAdherentOuvert, 2);

  // A date already past warns at once.
  h = cotisation(d);
  EXPECT_EQ(h->Valid_cotis->text(), "31/12/27");
  h->Nouvel_valid->setText("01/01/2026");
  h->OK_Click();
  EXPECT_EQ(d->Message_erreur->text(), "Cotisation en retard");

  // With no member open at the desk, nothing is shown.
  d->FinPret_Click();
  h = cotisation(d);
  EXPECT_EQ(h->Nom_adh->currentText(), "");
  EXPECT_EQ(h->Valid_cotis->text(), "");
  h->Back_Click();
}

TEST_F(FeesTest, RefusedWithoutMemberOrDate) {
  struct Cas {
    QString langue, carte, date, message;
  };
  const QList<Cas> cas = {
      {"1", "", "01/02/2027", "Choisissez un adhérent !"},
      {"3", "", "01/02/2027", "Choose a member !"},
      {"1", "111", "", "Date non valide : JJ/MM/AAAA"},
      {"1", "111", "30/02/2027", "Date non valide : JJ/MM/AAAA"},
      {"3", "111", "13/02/2027", "Invalid date : MM/DD/YYYY"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.date.toStdString());
    dialogs.clear();
    Lexoj21* d = guichet(c.langue);
    if (!c.carte.isEmpty()) saisir(d, c.carte);
    const QString avant = instantane();
    Lexoj21H* h = cotisation(d);
    h->Nouvel_valid->setText(c.date);
    h->OK_Click();
    EXPECT_EQ(dialogs.lastMessage(), c.message);
    EXPECT_EQ(instantane(), avant);
    EXPECT_EQ(Screens::get<Lexoj21H>(), h);  // the screen stays for a correction
    h->Back_Click();
    d->FinPret_Click();
    Screens::unload<Lexoj21>();
  }
}

TEST_F(FeesTest, BackStoresNothing) {
  Lexoj21* d = guichet("1");
  saisir(d, "111");
  const QString avant = instantane();
  Lexoj21H* h = cotisation(d);
  choisir(h, "Martin, Paul");
  h->Nouvel_valid->setText("01/02/2027");
  h->Back_Click();
  EXPECT_EQ(instantane(), avant);
  EXPECT_TRUE(d->isVisible());
}

// Another copy of the program on the same file, in either journal: a fee date it stores
// while the screen shows the old one is not overwritten unasked. The screen says so, shows
// the file's date, keeps the new date typed, and a second OK stores it. A member deleted
// there is said to be deleted, and nothing is stored.
TEST_F(FeesTest, ADateStoredOrAMemberDeletedAtAnotherDeskIsNotOverwritten) {
  for (const platform::db::Journal journal : {platform::db::Journal::Wal, platform::db::Journal::Rollback}) {
    SCOPED_TRACE(journal == platform::db::Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(core::db().useJournal(journal), journal);
    core::db().exec("UPDATE adher SET ValidCotis = '2025-09-30' WHERE no_int_adher = 2");
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")), [journal](platform::db::Database&) {
      return journal == platform::db::Journal::Rollback;
    });
    sqlite3_busy_timeout(autre->handle(), 0);

    Lexoj21* d = guichet("1");
    saisir(d, "222");
    Lexoj21H* h = cotisation(d);
    EXPECT_EQ(h->Valid_cotis->text(), "30/09/25");
    autre->exec("UPDATE adher SET ValidCotis = '2026-06-30' WHERE no_int_adher = 2");
    h->Nouvel_valid->setText("31/12/2026");
    dialogs.clear();
    h->OK_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Un autre poste a modifié entre-temps : Cotisation valable jusqu'au.\n"
                          "Rien n'a été enregistré. Les valeurs enregistrées par l'autre poste sont maintenant "
                          "affichées ; validez de nouveau pour enregistrer vos autres modifications."});
    EXPECT_EQ(validite(2), "2026-06-30");
    ASSERT_EQ(Screens::get<Lexoj21H>(), h);
    EXPECT_EQ(h->Valid_cotis->text(), "30/06/26");
    EXPECT_EQ(h->Nouvel_valid->text(), "31/12/2026");
    h->OK_Click();
    EXPECT_EQ(validite(2), "2026-12-31");
    EXPECT_FALSE(Screens::isLoaded<Lexoj21H>());

    // A member picked from the list, deleted at the other desk before OK.
    h = cotisation(d);
    choisir(h, "Dupont, Anne");
    ASSERT_EQ(h->choisi(), 1);
    autre->exec("DELETE FROM adher WHERE no_int_adher = 1");
    h->Nouvel_valid->setText("01/02/2027");
    const QString avant = instantane();
    dialogs.clear();
    h->OK_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Cet adhérent a été supprimé sur un autre poste : rien n'a été enregistré."});
    EXPECT_EQ(instantane(), avant);
    EXPECT_EQ(Screens::get<Lexoj21H>(), h);
    h->Back_Click();
    d->FinPret_Click();
    Screens::unload<Lexoj21>();
    autre.reset();
    membre(1, "Dupont", "Anne", "111");
  }
}

TEST(MemberDates, ReadInTheEditionsOrder) {
  struct Cas {
    QString langue, texte;
    bool vide, valide;
    QDate date;
  };
  const QList<Cas> cas = {
      {"1", "  /  /    ", true, true, {}},
      {"1", "//", true, true, {}},
      {"1", "29/02/2024", false, true, QDate(2024, 2, 29)},
      {"1", "29/02/2023", false, false, {}},
      {"3", "02/29/2024", false, true, QDate(2024, 2, 29)},
      {"3", "29/02/2024", false, false, {}},
      {"1", "1 /02/2024", false, false, {}},
      {"1", "01/02/24", false, false, {}},
  };
  for (const Cas& c : cas) {
    core::Langue = c.langue;
    const DateSaisieAdherent d = LireDateAdherent(c.texte);
    EXPECT_EQ(d.vide, c.vide) << c.texte.toStdString();
    EXPECT_EQ(d.valide, c.valide) << c.texte.toStdString();
    EXPECT_EQ(d.date, c.date) << c.texte.toStdString();
  }
  core::Langue = QStringLiteral("3");
}

}  // namespace
