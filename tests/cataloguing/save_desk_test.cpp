// A document modified in the editor while another copy of the program lends it, takes it back
// or queues a reservation: the save keeps what the desk wrote, in both journals, and refuses a
// state chosen on the page against one the desk has changed since.

#include <sqlite3.h>

#include "core/text.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "save_fixture.h"

using namespace cataloguing;
using namespace savetest;
using platform::db::Database;
using platform::db::Journal;

namespace {

const QString kColonnesGuichet = QStringLiteral(
    "SELECT \"dispo\", \"Emprunteur\", \"DatePret\", \"DuréePret\", \"TotalPret\", \"DernEmprunt\", \"DateDernPret\", "
    "\"NbreResa\", \"AdhResa1\", \"DateResa1\" FROM \"Livre\" WHERE \"No_int_livre\" = ?");

class SaveDeskTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    core::db().exec(QStringLiteral("INSERT INTO \"adher\" (\"no_int_adher\", \"NomAdher\", \"NbDocEmprunt\") VALUES "
                                   "(5, 'Martin', 0), (6, 'Durand', 0)"));
  }

  // Creates a book with bar code `code` and leaves the editor closed; returns its number.
  long long creerLivre(const QString& code) {
    FermerEcransEditeur();
    shell::ModeDocument = QStringLiteral("C");
    ouvrir();
    saisirLivre();
    a()->CodeBarre->setText(code);
    EXPECT_TRUE(enregistrer());
    FermerEcransEditeur();
    return core::NoLivreCourant;
  }

  // The other copy: a second connection to the file, in the journal it is in, which gives up
  // at once on a lock this copy would hold instead of waiting for it.
  std::unique_ptr<Database> autreCopie(Journal journal) {
    auto autre = Database::open(dataPath(QStringLiteral("Lexora.mdb")),
                                [journal](Database&) { return journal == Journal::Rollback; });
    sqlite3_busy_timeout(autre->handle(), 0);
    return autre;
  }
  // The rows the desk's loan writes, and a reservation by member 6 behind it.
  static void preter(Database& autre, long long no) {
    platform::db::Transaction t(autre);
    autre.exec(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '2', \"Emprunteur\" = 5, \"DatePret\" = "
                              "'2026-03-14 10:30:00', \"DuréePret\" = 21, \"TotalPret\" = COALESCE(\"TotalPret\", 0) + 1, "
                              "\"NbreResa\" = 1, \"AdhResa1\" = 6, \"DateResa1\" = '2026-03-14 10:31:00' "
                              "WHERE \"No_int_livre\" = ?"),
               {no});
    autre.exec(QStringLiteral("INSERT INTO \"Pret\" VALUES (?, 5, '2026-04-04 10:30:00')"), {no});
    autre.exec(QStringLiteral("INSERT INTO \"AdherDoc\" (\"Adher\", \"no_livre\", \"Date_Pret\") VALUES "
                              "(5, ?, '2026-03-14 10:30:00')"),
               {no});
    autre.exec(QStringLiteral("INSERT INTO \"reservation\" VALUES (?, 6, '2026-03-14 10:31:00')"), {no});
    autre.exec(QStringLiteral("UPDATE \"adher\" SET \"NbDocEmprunt\" = \"NbDocEmprunt\" + 1 WHERE \"no_int_adher\" = 5"));
    t.commit();
  }
  // The rows the desk's return writes.
  static void rendre(Database& autre, long long no) {
    platform::db::Transaction t(autre);
    autre.exec(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '1', \"DernEmprunt\" = \"Emprunteur\", \"DateDernPret\" = "
                              "\"DatePret\", \"Emprunteur\" = 0, \"DatePret\" = NULL, \"DuréePret\" = 0 "
                              "WHERE \"No_int_livre\" = ?"),
               {no});
    autre.exec(QStringLiteral("DELETE FROM \"Pret\" WHERE \"no_livre\" = ?"), {no});
    autre.exec(QStringLiteral("UPDATE \"adher\" SET \"NbDocEmprunt\" = \"NbDocEmprunt\" - 1 WHERE \"no_int_adher\" = 5"));
    t.commit();
  }
  QStringList guichet(long long no) { return lignes(kColonnesGuichet, {no}); }
  QStringList prets() { return lignes(QStringLiteral("SELECT * FROM \"Pret\" ORDER BY rowid")); }
};

TEST_F(SaveDeskTest, ALoanOrAReturnMadeAtAnotherDeskWhileTheEditorIsOpenIsKept) {
  int code = 100;
  for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
    SCOPED_TRACE(journal == Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(core::db().useJournal(journal), journal);
    const long long sorti = creerLivre(QString::number(++code));
    const long long rendu = creerLivre(QString::number(++code));
    auto autre = autreCopie(journal);
    preter(*autre, rendu);

    // Lent at the other desk, with a reservation behind the loan, while the editor is open.
    modifier(sorti);
    EXPECT_EQ(a()->Etat->currentText(), "Available");
    preter(*autre, sorti);
    const QStringList lu = guichet(sorti);
    const QStringList pretsLus = prets();
    p()->Stitre1->setText(QStringLiteral("Nouvelle édition"));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(sorti, "Stitre1"), core::Pad(QStringLiteral("Nouvelle édition"), 60));
    EXPECT_EQ(guichet(sorti), lu);
    EXPECT_EQ(lu.value(0).left(2), "2|");
    EXPECT_EQ(prets(), pretsLus);
    EXPECT_EQ(compte(QStringLiteral("reservation"), QStringLiteral("\"no_livre\" = ?"), {sorti}), 1);

    // Taken back at the other desk while the editor shows it out.
    modifier(rendu);
    EXPECT_EQ(a()->Etat->currentText(), "Out");
    rendre(*autre, rendu);
    const QStringList rendus = guichet(rendu);
    p()->Stitre1->setText(QStringLiteral("Nouvelle édition"));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(guichet(rendu), rendus);
    EXPECT_EQ(livre(rendu, "dispo"), "1");
    EXPECT_EQ(livre(rendu, "Emprunteur"), "0");
    EXPECT_EQ(compte(QStringLiteral("Pret"), QStringLiteral("\"no_livre\" = ?"), {rendu}), 0);
  }
}

// A state the user chose on the page stands when the file still holds the state the editor
// opened with; against a state the desk changed since, nothing is saved and the pages show the
// file's state, so that saving again keeps the desk's and the other changes.
TEST_F(SaveDeskTest, AStateChosenInTheEditorIsRefusedWhenTheDeskChangedIt) {
  const struct {
    const char* langue;
    const char* dispo;
    const char* interdit;
    const char* sorti;
    const char* message;
  } cas[] = {
      {"3", "Available", "No take out", "Out",
       "This document's status was changed at another desk while it was being edited: \"Available\" became \"Out\".\n"
       "Nothing was saved. The form now shows the current status; save it again to keep your other changes."},
      {"1", "Dispo", "Interdit de sortie", "Sorti",
       "Ce document a changé d'état à un autre poste pendant sa modification : « Dispo » est devenu « Sorti ».\n"
       "Rien n'est enregistré. La fiche montre maintenant l'état actuel ; enregistrez-la de nouveau pour garder "
       "vos autres modifications."},
  };
  int code = 100;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    dialogs.clear();
    const long long no = creerLivre(QString::number(++code));
    auto autre = autreCopie(core::db().journal());

    // Nothing changed meanwhile: the state chosen is stored.
    modifier(no, c.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.interdit));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "dispo"), "3");
    modifier(no, c.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.dispo));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "dispo"), "1");

    // Lent at the other desk while the user marks it as not to leave.
    modifier(no, c.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.interdit));
    p()->Stitre1->setText(QStringLiteral("Nouvelle édition"));
    preter(*autre, no);
    notices.clear();
    const QString avant = dump();
    Lexoj11* w = p();
    EXPECT_FALSE(enregistrer());
    EXPECT_EQ(dump(), avant);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(p(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Stitre1->text(), "Nouvelle édition");
    EXPECT_EQ(a()->Etat->currentText(), c.sorti);
    EXPECT_EQ(b()->Etat->currentText(), c.sorti);
    EXPECT_TRUE(notices.isEmpty());

    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "dispo"), "2");
    EXPECT_EQ(livre(no, "Emprunteur"), "5");
    EXPECT_EQ(livre(no, "Stitre1"), core::Pad(QStringLiteral("Nouvelle édition"), 60));
    EXPECT_EQ(compte(QStringLiteral("Pret"), QStringLiteral("\"no_livre\" = ?"), {no}), 1);
    rendre(*autre, no);
  }
}

// A duplicate is a new document: available, never lent, with no queue, whatever the state of
// the document it copies.
TEST_F(SaveDeskTest, ADuplicateOfALentAndReservedDocumentStartsAvailable) {
  const long long no = creerLivre(QStringLiteral("42"));
  preter(core::db(), no);
  const QStringList original = guichet(no);
  ContexteChoix = 2;
  core::NoLivreCourant = no;
  core::LireFicheLivre();
  Duplication = QStringLiteral("O");
  shell::ModeDocument = QStringLiteral("C");
  ASSERT_TRUE(EnregistrerDocument());
  ASSERT_EQ(core::NoLivreCourant, no + 1);
  EXPECT_EQ(guichet(no + 1), QStringList{"1|0||0|0|0||||"});
  EXPECT_EQ(guichet(no), original);
  EXPECT_EQ(compte(QStringLiteral("Pret")), 1);
}

}  // namespace
