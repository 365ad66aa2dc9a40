// A document modified in the editor while another copy of the program lends it, takes it back
// or queues a reservation: the save keeps what the desk wrote, in both journals, and refuses a
// state chosen on the page against one the desk has changed since.

#include <sqlite3.h>

#include <functional>

#include "core/comparison_key.h"
#include "core/text.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "cataloguing/lexoj11c.h"
#include "cataloguing/save_titles.h"
#include "save_fixture.h"
#include "statistics/batch_replacement.h"

using namespace cataloguing;
using namespace savetest;
using platform::db::Database;
using platform::db::Journal;

namespace {

// The state box's texts in each edition.
struct Etats {
  const char* langue;
  const char* dispo;
  const char* interdit;
  const char* sorti;
};
const Etats kEtats[] = {{"3", "Available", "No take out", "Out"}, {"1", "Dispo", "Interdit de sortie", "Sorti"}};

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
    Etats e;
    const char* message;
  } cas[] = {
      {kEtats[0],
       "This document's status was changed at another desk while it was being edited: \"Available\" became \"Out\".\n"
       "Nothing was saved. The form now shows the current status; save it again to keep your other changes."},
      {kEtats[1],
       "Ce document a changé d'état à un autre poste pendant sa modification : « Dispo » est devenu « Sorti ».\n"
       "Rien n'est enregistré. La fiche montre maintenant l'état actuel ; enregistrez-la de nouveau pour garder "
       "vos autres modifications."},
  };
  int code = 100;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.e.langue);
    dialogs.clear();
    const long long no = creerLivre(QString::number(++code));
    auto autre = autreCopie(core::db().journal());

    // Nothing changed meanwhile: the state chosen is stored.
    modifier(no, c.e.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.e.interdit));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "dispo"), "3");
    modifier(no, c.e.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.e.dispo));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "dispo"), "1");

    // Lent at the other desk while the user marks it as not to leave.
    modifier(no, c.e.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.e.interdit));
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
    EXPECT_EQ(a()->Etat->currentText(), c.e.sorti);
    EXPECT_EQ(b()->Etat->currentText(), c.e.sorti);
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

namespace {

// Two desks on one document: A's editor is open while B (another copy, another editor, the
// batch replacement) writes the same row. A's OK writes only what A changed.
class SaveMergeTest : public SaveDeskTest {
 protected:
  // A's editor as it was before `ailleurs` ran: `ailleurs` writes at another desk, then the
  // editor shows again what it showed before, and keeps the values it opened with.
  void ouvrirPuis(long long no, const std::function<void()>& ailleurs) {
    modifier(no);
    const ValeursNonAffichees ouvert = ValeursConservees;
    ailleurs();
    modifier(no);
    AfficherLigneDocument(ouvert.ligne);
    ValeursConservees = ouvert;
  }
  QString vedette(const char* table, const char* colonne, long long no) {
    return lignes(QStringLiteral("SELECT TRIM(\"%1\") FROM \"%2\" WHERE \"%3\" = ? ORDER BY 1")
                      .arg(QString::fromUtf8(colonne), QString::fromUtf8(table),
                           QString::fromUtf8(std::string(table) == "Auteur" ? "No_int_auteur" : "No_int_mat")),
                  {no})
        .join(QLatin1Char(','));
  }
  QStringList auteurs() { return lignes(QStringLiteral("SELECT TRIM(\"auteur\") FROM \"Auteur\" ORDER BY 1")); }
  QStringList matieres() { return lignes(QStringLiteral("SELECT TRIM(\"vedette\") FROM \"Matière\" ORDER BY 1")); }
  QStringList liensAuteurs(long long no) {
    return lignes(QStringLiteral("SELECT TRIM(a.\"auteur\") FROM \"cllau\" l JOIN \"Auteur\" a ON a.\"No_int_auteur\" = "
                                 "l.\"no_auteur\" WHERE l.\"No_livre\" = ? ORDER BY 1"),
                  {no});
  }
  QStringList liensMatieres(long long no) {
    return lignes(QStringLiteral("SELECT TRIM(m.\"vedette\") FROM \"cllma\" l JOIN \"Matière\" m ON m.\"No_int_mat\" = "
                                 "l.\"no_mat\" WHERE l.\"No_livre\" = ? ORDER BY 1"),
                  {no});
  }
  // Every heading, link and title-index row, with its rowid.
  QStringList vedettesEtLiens() {
    QStringList l;
    for (const char* t : {"Auteur", "Matière", "Editeur", "Collection", "Genre", "Localisation", "cllau", "cllma",
                          "clled", "cllco", "cllcg", "cllst", "cllrf", "cllor", "cllti"})
      l << lignes(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t)));
    return l;
  }
  QStringList sousTitres(long long no) {
    return lignes(QStringLiteral("SELECT \"NoStit\", TRIM(\"titre\") FROM \"cllti\" WHERE \"Adrliv\" = ? AND "
                                 "\"codetit\" = 'S' ORDER BY 1"),
                  {no});
  }
};

TEST_F(SaveMergeTest, SubtitlesSavedAtTwoDesksAreBothKept) {
  int code = 200;
  for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
    SCOPED_TRACE(journal == Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(core::db().useJournal(journal), journal);
    const long long no = creerLivre(QString::number(++code));
    auto autre = autreCopie(journal);

    // B saves a new second sub-title, with its index entry, while A's editor is open.
    modifier(no);
    {
      platform::db::Transaction t(*autre);
      autre->exec(QStringLiteral("UPDATE \"Livre\" SET \"Stitre2\" = ? WHERE \"No_int_livre\" = ?"),
                  {core::Pad(QStringLiteral("Roman historique"), 60), no});
      autre->exec(QStringLiteral("UPDATE \"cllti\" SET \"titre\" = ? WHERE \"Adrliv\" = ? AND \"codetit\" = 'S' AND "
                                 "\"NoStit\" = '2'"),
                  {core::CalculerComp(QStringLiteral("Roman historique"), 60, 1), no});
      t.commit();
    }
    p()->Stitre1->setText(QStringLiteral("Nouvelle édition"));
    ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(livre(no, "Stitre1"), core::Pad(QStringLiteral("Nouvelle édition"), 60));
    EXPECT_EQ(livre(no, "Stitre2"), core::Pad(QStringLiteral("Roman historique"), 60));
    EXPECT_EQ(sousTitres(no), (QStringList{"1|NOUVELLE EDITION", "2|ROMAN HISTORIQUE"}));
    EXPECT_EQ(dialogs.messages(), QStringList{});
  }
}

TEST_F(SaveMergeTest, AuthorAndSubjectChangedAtAnotherDeskKeepTheirHeadings) {
  const long long no = creerLivre(QStringLiteral("300"));
  ouvrirPuis(no, [&] {
    auteur(1, QStringLiteral("Beyle, Henri"), QStringLiteral("Author"));
    p()->Matiere1->setTexte(QStringLiteral("Roman historique"));
    a()->Localisation->setTexte(QStringLiteral("R2"));
    a()->CodeGenre->setTexte(QStringLiteral("HISRoman historique"));
    ASSERT_TRUE(enregistrer());
  });
  ASSERT_EQ(p()->Auteur1->currentText(), "Stendhal");  // what A's editor still shows
  const QStringList avant = vedettesEtLiens();

  a()->Notes->setText(QStringLiteral("Relié"));
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(livre(no, "Notes"), core::Pad(QStringLiteral("Relié"), 100));
  EXPECT_EQ(livre(no, "Auteur1"), core::Pad(QStringLiteral("Beyle, Henri"), 50));
  EXPECT_EQ(livre(no, "Matière1"), core::Pad(QStringLiteral("Roman historique"), 70));
  EXPECT_EQ(auteurs(), (QStringList{"Beyle, Henri", "Martineau, Henri"}));
  EXPECT_EQ(liensAuteurs(no), (QStringList{"Beyle, Henri", "Martineau, Henri"}));
  EXPECT_EQ(matieres(), (QStringList{"Restauration", "Roman historique"}));
  EXPECT_EQ(liensMatieres(no), (QStringList{"Restauration", "Roman historique"}));
  EXPECT_EQ(livre(no, "Lieustock"), core::Pad(QStringLiteral("R2"), 5));
  EXPECT_EQ(livre(no, "codegenre"), "HIS");
  // Nothing but the notes changed: no heading, link or index entry was filed again.
  EXPECT_EQ(vedettesEtLiens(), avant);
}

TEST_F(SaveMergeTest, ABatchReplacementMadeWhileTheEditorIsOpenSurvivesItsOk) {
  const long long no = creerLivre(QStringLiteral("400"));
  const long long stendhal =
      val(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" WHERE TRIM(\"auteur\") = 'Stendhal'")).toLongLong();
  ouvrirPuis(no, [&] {
    const statistics::IssueRemplacement issue =
        statistics::ModifierAuteurEnSerie({QStringLiteral("Stendhal"), stendhal, QStringLiteral("Stendhal (Henri Beyle)")});
    ASSERT_EQ(issue.etat, statistics::IssueRemplacement::Etat::Remplace);
    core::NoLivreCourant = no;
  });
  ASSERT_EQ(p()->Auteur1->currentText(), "Stendhal");

  p()->NumCollection->setText(QStringLiteral("3887"));
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(livre(no, "numcollec"), core::Pad(QStringLiteral("3887"), 10));
  EXPECT_EQ(livre(no, "Auteur1"), core::Pad(QStringLiteral("Stendhal (Henri Beyle)"), 50));
  EXPECT_EQ(auteurs(), (QStringList{"Martineau, Henri", "Stendhal (Henri Beyle)"}));
  EXPECT_EQ(vedette("Auteur", "auteur", stendhal), "Stendhal (Henri Beyle)");
  EXPECT_EQ(liensAuteurs(no), (QStringList{"Martineau, Henri", "Stendhal (Henri Beyle)"}));
}

// The same field changed at both desks: nothing is saved, the user is told which field, the
// pages show the file's value beside the user's other changes, and the next OK saves them;
// typing the value again and saving then writes it deliberately.
TEST_F(SaveMergeTest, AFieldChangedAtBothDesksIsRefusedThenSavedDeliberately) {
  const struct {
    Journal journal;
    const char* langue;
    const char* message;
  } cas[] = {
      {Journal::Wal, "3",
       "Another desk changed meanwhile: Subtitle1, Author 2.\nNothing was saved. The values saved at the other desk are "
       "now shown; confirm again to save your other changes."},
      {Journal::Rollback, "1",
       "Un autre poste a modifié entre-temps : Sous titre1, Auteur 2.\nRien n'a été enregistré. Les valeurs "
       "enregistrées par l'autre poste sont maintenant affichées ; validez de nouveau pour enregistrer vos autres "
       "modifications."},
  };
  int code = 500;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    ASSERT_EQ(core::db().useJournal(c.journal), c.journal);
    dialogs.clear();
    const long long no = creerLivre(QString::number(++code));
    auto autre = autreCopie(c.journal);

    modifier(no, c.langue);
    autre->exec(QStringLiteral("UPDATE \"Livre\" SET \"Stitre1\" = ?, \"CodeAuteur2\" = 'T', \"Notes\" = ? WHERE "
                               "\"No_int_livre\" = ?"),
                {core::Pad(QStringLiteral("Version B"), 60), core::Pad(QStringLiteral("Notes B"), 100), no});
    p()->Stitre1->setText(QStringLiteral("Version A"));
    p()->CodeAuteur2->setTexte(p()->CodeAuteur1->currentText());
    a()->Prix->setText(QStringLiteral("12"));
    const QString avant = dump();
    EXPECT_FALSE(enregistrer());
    EXPECT_EQ(dump(), avant);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(p()->isVisible());
    EXPECT_EQ(p()->Stitre1->text().trimmed(), "Version B");
    EXPECT_EQ(a()->Notes->text(), "Notes B");  // another desk's change the user did not touch
    EXPECT_EQ(a()->Prix->text(), "12");        // the user's own change is kept

    dialogs.clear();
    ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.messages(), QStringList{});
    EXPECT_EQ(livre(no, "Stitre1"), core::Pad(QStringLiteral("Version B"), 60));
    EXPECT_EQ(livre(no, "CodeAuteur2"), "T");
    EXPECT_EQ(livre(no, "Notes"), core::Pad(QStringLiteral("Notes B"), 100));
    EXPECT_EQ(livre(no, "PrixLivre"), core::Pad(QStringLiteral("12"), 8));

    modifier(no, c.langue);
    p()->Stitre1->setText(QStringLiteral("Version A"));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "Stitre1"), core::Pad(QStringLiteral("Version A"), 60));
    EXPECT_EQ(sousTitres(no).value(0), "1|VERSION A");
  }
}

// A box stored in several columns, and an author's name with its role, are one field each: a
// change at each desk to a different piece of it is a conflict, never a value neither typed.
TEST_F(SaveMergeTest, APieceOfOneBoxChangedAtAnotherDeskIsRefusedAsThatBox) {
  using Boite = std::function<QString(SaveMergeTest&)>;
  const struct {
    const char* nom;
    const char* colonne;  // the piece the other desk changes
    QString valeurAilleurs;
    const char* colonnes;  // the box's columns joined
    std::function<void(SaveMergeTest&)> saisir;  // this desk's change to another piece
    Boite boite;
    const char* champ;
    QString montre;  // the box after the refusal: the other desk's whole value
  } cas[] = {
      {"call number", "Ext_Cote2", QStringLiteral("HUGO "), "\"Cote\" || \"Ext_Cote2\"",
       [](SaveMergeTest& t) { t.a()->Cote->setText(QStringLiteral("BD ZOLA")); },
       [](SaveMergeTest& t) { return t.a()->Cote->text(); }, "Mark",
       QStringLiteral("ROMHUGO")},
      {"author and role", "CodeAuteur1", QStringLiteral("T"), "\"Auteur1\" || \"CodeAuteur1\"",
       [](SaveMergeTest& t) { t.p()->Auteur1->setTexte(QStringLiteral("Beyle, Henri")); },
       [](SaveMergeTest& t) { return t.p()->Auteur1->currentText() + '|' + t.p()->CodeAuteur1->currentText(); },
       "Author 1", QStringLiteral("Stendhal|Translator")},
      {"title", "ExtTitre", QStringLiteral("Deuxième partie"), "\"titre\" || \"ExtTitre\" || \"Ext2_Titre\"",
       [](SaveMergeTest& t) { t.p()->Titrepropre->setText(QStringLiteral("Le Rouge")); },
       [](SaveMergeTest& t) { return t.p()->Titrepropre->text(); }, "Principal Title",
       core::Pad(QStringLiteral("Le Rouge et le Noir"), 60) + QStringLiteral("Deuxième partie")},
      {"year", "Ext_année", QStringLiteral("-1831"), "\"année\" || \"Ext_année\"",
       [](SaveMergeTest& t) { t.a()->DatePublication->setText(QStringLiteral("1854")); },
       [](SaveMergeTest& t) { return t.a()->DatePublication->text(); }, "Date of publication",
       QStringLiteral("1830-1831")},
  };
  int code = 550;
  for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
    ASSERT_EQ(core::db().useJournal(journal), journal);
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(c.nom) + (journal == Journal::Wal ? " WAL" : " rollback journal"));
      dialogs.clear();
      const long long no = creerLivre(QString::number(++code));
      modifier(no);
      a()->Cote->setText(QStringLiteral("ROMZOLA"));
      a()->DatePublication->setText(QStringLiteral("1830"));
      ASSERT_TRUE(enregistrer());
      auto autre = autreCopie(journal);
      const QString sql =
          QStringLiteral("SELECT %1 FROM \"Livre\" WHERE \"No_int_livre\" = ?").arg(QString::fromUtf8(c.colonnes));

      modifier(no);
      autre->exec(QStringLiteral("UPDATE \"Livre\" SET \"%1\" = ? WHERE \"No_int_livre\" = ?")
                      .arg(QString::fromUtf8(c.colonne)),
                  {c.valeurAilleurs, no});
      const QStringList ailleurs = lignes(sql, {no});
      c.saisir(*this);
      const QString avant = dump();
      EXPECT_FALSE(enregistrer());
      EXPECT_EQ(dump(), avant);
      EXPECT_EQ(dialogs.messages(),
                QStringList{QStringLiteral("Another desk changed meanwhile: %1.\nNothing was saved. The values saved at "
                                           "the other desk are now shown; confirm again to save your other changes.")
                                .arg(QString::fromUtf8(c.champ))});
      EXPECT_EQ(c.boite(*this), c.montre);

      // The next OK keeps the other desk's whole box.
      ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
      EXPECT_EQ(lignes(sql, {no}), ailleurs);
    }
  }
}

TEST_F(SaveMergeTest, ADocumentDeletedAtAnotherDeskIsSaidAsSuch) {
  const struct {
    const char* langue;
    const char* message;
  } cas[] = {
      {"3", "This document was deleted at another desk: nothing was saved."},
      {"1", "Ce document a été supprimé sur un autre poste : rien n'a été enregistré."},
  };
  int code = 600;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    dialogs.clear();
    const long long no = creerLivre(QString::number(++code));
    auto autre = autreCopie(core::db().journal());
    modifier(no, c.langue);
    autre->exec(QStringLiteral("DELETE FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {no});
    p()->Stitre1->setText(QStringLiteral("Nouvelle édition"));
    const QString avant = dump();
    EXPECT_FALSE(enregistrer());
    EXPECT_EQ(dump(), avant);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(p()->isVisible());
    EXPECT_EQ(p()->Stitre1->text(), "Nouvelle édition");
  }
}

// Only the desk lends and takes back: a document on loan stays out whatever the state box
// says, and "Out" is refused for one that is not on loan, in creation as in modification.
TEST_F(SaveMergeTest, TheStateBoxNeverContradictsTheDesk) {
  const struct {
    Etats e;
    const char* prete;
    const char* sansPret;
  } cas[] = {
      {kEtats[0],
       "This document is on loan to Martin (member no. 5): it stays \"Out\". Its return is made at the desk.\n"
       "Nothing was saved.",
       "\"Out\" cannot be chosen: this document is not on loan. Loans are made at the desk.\nNothing was saved."},
      {kEtats[1],
       "Ce document est prêté à Martin (adhérent n° 5) : il reste « Sorti ». Son retour se fait au guichet.\n"
       "Rien n'est enregistré.",
       "« Sorti » ne peut pas être choisi : ce document n'est pas prêté. Le prêt se fait au guichet.\n"
       "Rien n'est enregistré."},
  };
  int code = 700;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.e.langue);
    const long long pret = creerLivre(QString::number(++code));
    const long long libre = creerLivre(QString::number(++code));
    preter(core::db(), pret);

    for (const char* choix : {c.e.dispo, c.e.interdit}) {
      dialogs.clear();
      modifier(pret, c.e.langue);
      ASSERT_EQ(a()->Etat->currentText(), c.e.sorti);
      a()->Etat->setTexte(QString::fromUtf8(choix));
      p()->Stitre1->setText(QStringLiteral("Nouvelle édition"));
      const QString avant = dump();
      EXPECT_FALSE(enregistrer());
      EXPECT_EQ(dump(), avant);
      EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.prete)});
      EXPECT_EQ(a()->Etat->currentText(), c.e.sorti);
      // The next OK saves the other changes, the loan as the desk left it.
      ASSERT_TRUE(enregistrer());
      EXPECT_EQ(livre(pret, "dispo"), "2");
      EXPECT_EQ(compte(QStringLiteral("Pret"), QStringLiteral("\"no_livre\" = ?"), {pret}), 1);
    }

    dialogs.clear();
    modifier(libre, c.e.langue);
    a()->Etat->setTexte(QString::fromUtf8(c.e.sorti));
    const QString avant = dump();
    EXPECT_FALSE(enregistrer());
    EXPECT_EQ(dump(), avant);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.sansPret)});
    EXPECT_EQ(a()->Etat->currentText(), c.e.dispo);

    dialogs.clear();
    FermerEcransEditeur();
    shell::ModeDocument = QStringLiteral("C");
    ouvrir(c.e.langue);
    saisirLivre();
    a()->CodeBarre->setText(QString::number(++code));
    a()->Etat->setTexte(QString::fromUtf8(c.e.sorti));
    EXPECT_FALSE(enregistrer());
    EXPECT_EQ(dump(), avant);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.sansPret)});
    FermerEcransEditeur();
  }
}

// A title of the other-titles list that another desk changed while the editor was open is not
// overwritten: nothing is saved, and the list shows the file's titles with the user's other
// actions, which the next OK saves.
TEST_F(SaveMergeTest, AnOtherTitleChangedAtAnotherDeskIsNotOverwritten) {
  const long long no = creerLivre(QStringLiteral("900"));
  const QString s = QStringLiteral("Stendhal");
  modifier(no);
  NbAutresTitres = 2;
  ListeNumerosChoisis[1] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Armance"), QStringLiteral("A"), s);
  ListeNumerosChoisis[2] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Lucien Leuwen"), QStringLiteral("A"), s);
  ASSERT_TRUE(enregistrer());

  modifier(no);
  ListerAutresTitresStockes();
  ASSERT_EQ(NbAutresTitres, 2);
  ListeNumerosChoisis[1] = EntreeAutreTitre(QLatin1Char('M'), QStringLiteral("Armance"), QStringLiteral("A"), s) +
                           EntreeAutreTitre(QLatin1Char(' '), QStringLiteral("Armance (1827)"), QStringLiteral("A"), s).mid(1);
  ListeNumerosChoisis[3] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Vanina Vanini"), QStringLiteral("A"), s);
  NbAutresTitres = 3;
  auto autre = autreCopie(core::db().journal());
  autre->exec(QStringLiteral("UPDATE \"Autre_titre\" SET \"titre\" = ? WHERE \"no_livre\" = ? AND \"titre\" = ?"),
              {core::Pad(QStringLiteral("Armance ou Quelques scènes"), 200), no, core::Pad(QStringLiteral("Armance"), 200)});
  const QString avant = dump();
  EXPECT_FALSE(enregistrer());
  EXPECT_EQ(dump(), avant);
  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Another desk changed meanwhile: Others Titles.\nNothing was saved. The values "
                                       "saved at the other desk are now shown; confirm again to save your other "
                                       "changes.")});
  QStringList liste;
  for (int k = 1; k <= NbAutresTitres; ++k) liste << ListeNumerosChoisis[k].left(1) + ListeNumerosChoisis[k].mid(1, 200).trimmed();
  EXPECT_EQ(liste, (QStringList{" Armance ou Quelques scènes", " Lucien Leuwen", "AVanina Vanini"}));

  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(lignes(QStringLiteral("SELECT TRIM(\"titre\") FROM \"Autre_titre\" WHERE \"no_livre\" = ? ORDER BY "
                                  "\"No_seq_titre\""),
                   {no}),
            (QStringList{"Armance ou Quelques scènes", "Lucien Leuwen", "Vanina Vanini"}));
}

}  // namespace
