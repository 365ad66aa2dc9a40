// Deleting a document from its notice and from the batch deletion: no row of it is left in
// the document, title-index, other-title, link and reservation tables, headings it alone
// used go, shared ones and the code tables stay; a document on loan is refused, also when
// another copy lends it while the question is up; a failure at any step leaves every table
// as it was and the notice on screen.

#include "cataloguing/lexoj11c.h"
#include "core/comparison_key.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/text.h"
#include "notice_fixture.h"
#include "other_copy.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"
#include "search/rechdoc.h"
#include "shell/patiencefrm.h"

using core::Pad;
using notice::NoticeISBD;
using platform::ui::Answer;

namespace noticetest {
namespace {

// The fixture builds its catalogue through the notice editor, lists the link tables whose rows are
// keyed by no_livre, and reads heading columns sorted and trimmed so they can be compared with
// plain strings.
class DeleteTest : public NoticeTest {
 protected:
  // Document 1: the standard book with an other title; document 2 shares its first author,
  // its first publisher and one subject.
  void creerCatalogue() {
    ouvrir();
    saisirLivre();
    // One other title is queued before the first save, so document 1 has a row in Autre_titre for
    // the deletion to remove.
    cataloguing::NbAutresTitres = 1;
    cataloguing::ListeNumerosChoisis[1] = cataloguing::EntreeAutreTitre(
        QLatin1Char('A'), QStringLiteral("Armance"), QStringLiteral("A"), QStringLiteral("Balzac, Honoré"));
    ASSERT_TRUE(enregistrer());
    cataloguing::FermerEcransEditeur();
    ouvrir();
    p()->Titrepropre->setText(QStringLiteral("La Chartreuse de Parme"));
    auteur(1, QStringLiteral("Stendhal"), QStringLiteral("Author"));
    p()->Editeur->setTexte(QStringLiteral("Gallimard"));
    p()->Matiere1->setTexte(QStringLiteral("Restauration"));
    a()->CodeGenre->setTexte(QStringLiteral("ROMRoman"));
    ASSERT_TRUE(enregistrer());
    cataloguing::FermerEcransEditeur();
    // Both saves must have produced a row; otherwise every later count of what is left would pass
    // without anything having been deleted.
    ASSERT_EQ(compte(QStringLiteral("Livre")), 2);
  }
  // These tables must hold no row for the deleted document. cllti is checked apart because it keys
  // on Adrliv, not no_livre.
  static const QStringList& tablesDocument() {
    static const QStringList t{"cllau", "cllma", "clled", "cllco", "cllcg", "cllrf", "cldrf", "cllst", "cllor", "Autre_titre"};
    return t;
  }
  // Stored headings are blank-padded, as the Pad call below shows, so each value is trimmed before
  // it is compared.
  QStringList vedettes(const char* table, const char* colonne) {
    QStringList v;
    for (const QString& l : lignes(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY 1").arg(QString::fromUtf8(colonne), QString::fromUtf8(table))))
      v << core::Trim(l);
    return v;
  }
};

TEST_F(DeleteTest, FromTheNoticeEverythingOfTheDocumentGoesAndSharedHeadingsStay) {
  creerCatalogue();
  // The document returned and reserved, and a link and a title entry its stored values no
  // longer lead to (a heading retyped since, an entry filed under an older key).
  executer(QStringLiteral("UPDATE \"Livre\" SET \"NbreResa\" = 1, \"AdhResa1\" = 6 WHERE \"No_int_livre\" = 1"));
  // This AdherDoc row belongs to document 1's history. The count below expects it to survive the
  // deletion.
  executer(QStringLiteral("INSERT INTO \"AdherDoc\" VALUES (5, 1, '2026-03-01 10:00:00')"));
  // There is one reservation row per document, so exactly one must remain, and it must be document
  // 2's.
  executer(QStringLiteral("INSERT INTO \"reservation\" VALUES (1, 6, '2026-03-02 10:00:00')"));
  executer(QStringLiteral("INSERT INTO \"reservation\" VALUES (2, 6, '2026-03-02 10:00:00')"));
  core::MatiereCourante = Pad(QStringLiteral("Ancienne vedette"), 70);
  core::MatCompCourant = core::CalculerComp(core::MatiereCourante, 20, 0);
  core::CodeMRCourant = QStringLiteral("M");
  // Subject 77 exists only through the link made next, so the deletion must drop it. The Matière
  // check below expects Restauration alone.
  core::CreerMatiere(77);
  core::CreerLienMatiere(77, 1, QStringLiteral("STENDHAL"), QStringLiteral("ROUGE"));
  core::TitreCompCourant = Pad(QStringLiteral("ROUGE ET NOIR"), 60);
  core::AuteurCompCourant = Pad(QStringLiteral("STENDAL"), 20);
  core::CodetitCourant = QStringLiteral(" ");
  core::NoStitCourant = QStringLiteral("0");
  // The title entry is filed under the misspelt author key STENDAL, yet the cllti count on Adrliv
  // = 1 must still reach zero.
  core::AjouterIndexTitre(1);
  // This is the baseline of the adult-book count for support B. A successful deletion must lower
  // it by exactly one.
  const int adultes = val(QStringLiteral("SELECT \"nb_livre_adulte\" FROM \"stat_fonds\" WHERE \"support\" = 'B'")).toInt();

  NoticeISBD* n = ouvrirNotice<NoticeISBD>({1, 2}, 1);
  dialogs.answer(Answer::Ok);
  n->Supprimer_Click();
  EXPECT_EQ(dialogs.beeps, 2);
  // Only the confirmation question is shown. A success adds no message of its own.
  EXPECT_EQ(dialogs.messages(), QStringList{"Do you really want to suppress the document"});

  EXPECT_EQ(compte(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = 1")), 0);
  EXPECT_EQ(compte(QStringLiteral("cllti"), QStringLiteral("\"Adrliv\" = 1")), 0);
  for (const QString& t : tablesDocument()) EXPECT_EQ(compte(t, QStringLiteral("\"no_livre\" = 1")), 0) << t.toStdString();
  // Stendhal, Gallimard and Restauration stay because document 2 still uses them. The collection
  // table ends empty because only document 1 had one.
  EXPECT_EQ(vedettes("Auteur", "auteur"), QStringList{"Stendhal"});
  EXPECT_EQ(vedettes("Editeur", "editeur"), QStringList{"Gallimard"});
  EXPECT_EQ(vedettes("Collection", "Collection"), QStringList{});
  EXPECT_EQ(vedettes("Matière", "vedette"), QStringList{"Restauration"});
  // Codes, Dewey entries and places stay without their link.
  EXPECT_EQ(vedettes("Genre", "codegenre"), QStringList{"ROM"});
  EXPECT_EQ(vedettes("classif", "Dewey"), QStringList{"8437"});
  EXPECT_EQ(vedettes("Localisation", "Lieustock"), QStringList{"R1"});
  // The other document keeps every link.
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_livre\" = 2")), 1);
  EXPECT_EQ(compte(QStringLiteral("clled"), QStringLiteral("\"no_livre\" = 2")), 1);
  EXPECT_EQ(compte(QStringLiteral("cllma"), QStringLiteral("\"no_livre\" = 2")), 1);
  EXPECT_EQ(compte(QStringLiteral("cllcg"), QStringLiteral("\"no_livre\" = 2")), 1);
  EXPECT_EQ(compte(QStringLiteral("cllti"), QStringLiteral("\"Adrliv\" = 2")), 1);
  // Its reservations go with it; the loan history and the other document's reservation stay.
  EXPECT_EQ(compte(QStringLiteral("AdherDoc")), 1);
  EXPECT_EQ(compte(QStringLiteral("reservation")), 1);
  EXPECT_EQ(compte(QStringLiteral("reservation"), QStringLiteral("\"no_livre\" = 2")), 1);
  EXPECT_EQ(val(QStringLiteral("SELECT \"nb_livre_adulte\" FROM \"stat_fonds\" WHERE \"support\" = 'B'")).toInt(), adultes - 1);

  // After a success, the notice and the wait screen are closed and the search screen is shown in
  // their place.
  EXPECT_FALSE(Screens::isLoaded<NoticeISBD>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  ASSERT_TRUE(Screens::isLoaded<search::Rechdoc>());
  EXPECT_TRUE(Screens::get<search::Rechdoc>()->isVisible());
}

TEST_F(DeleteTest, CancelDeletesNothing) {
  creerCatalogue();
  // A dump of the whole database is taken so that any change in any table makes the comparison
  // fail.
  const QString avant = dump();
  NoticeISBD* n = ouvrirNotice<NoticeISBD>({1}, 1);
  dialogs.answer(Answer::Cancel);
  n->Supprimer_Click();
  EXPECT_EQ(dump(), avant);
  EXPECT_TRUE(n->isVisible());
}

TEST_F(DeleteTest, AFailureAtAnyStepLeavesEveryTableAsItWasAndTheNoticeShown) {
  creerCatalogue();
  // The named steps are failed one at a time. The hook throws DiskFull only when its argument
  // matches the current name, so every earlier step has already run.
  for (const char* etape : {"stat_fonds", "auteurs", "matieres", "autres titres", "Livre", "restes", "vedettes", "commit"}) {
    SCOPED_TRACE(etape);
    const QString avant = dump();
    notice::CrochetEtapeSuppression = [etape](const QString& e) {
      if (e == QLatin1String(etape)) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("disk full"));
    };
    NoticeISBD* n = ouvrirNotice<NoticeISBD>({1}, 1);
    dialogs.clear();
    dialogs.answer(Answer::Ok);
    n->Supprimer_Click();
    // An identical dump shows that the work of the earlier steps was undone as well.
    EXPECT_EQ(dump(), avant);
    // The DiskFull error reaches the user as the message "Disk full".
    EXPECT_EQ(dialogs.lastMessage(), "Disk full");
    // The very same notice object stays loaded and visible, and the current record still points to
    // document 1.
    EXPECT_EQ(Screens::get<NoticeISBD>(), n);
    EXPECT_TRUE(n->isVisible());
    EXPECT_FALSE(Screens::isLoaded<search::Rechdoc>());
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    EXPECT_EQ(core::LivreCourant.number(QStringLiteral("No_int_livre")), 1);
    // The notice is unloaded so that the next step opens a fresh one.
    Screens::unload<NoticeISBD>();
  }
  // The hook is cleared so later tests run without a failing step.
  notice::CrochetEtapeSuppression = {};
}

TEST_F(DeleteTest, TheBatchDeletionShowsNothingAndAMissingNumberDeletesNothing) {
  creerCatalogue();
  QString patience;
  // The hook captures the wait screen's text while the Livre step runs. This shows the batch
  // deletion does put up the wait screen during its work.
  notice::CrochetEtapeSuppression = [&patience](const QString& e) {
    if (e == QLatin1String("Livre")) patience = Screens::get<shell::PatienceFrm>()->Zone->text();
  };
  // A successful batch deletion returns true and leaves no screen loaded.
  EXPECT_TRUE(notice::SupprimerDocument(2, false));
  notice::CrochetEtapeSuppression = {};
  EXPECT_EQ(patience, "    suppress data in files");
  EXPECT_EQ(compte(QStringLiteral("Livre")), 1);
  EXPECT_FALSE(Screens::isLoaded<search::Rechdoc>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  const QString avant = dump();
  // A second call on document 2, which is now gone, returns false, changes nothing and shows no
  // message.
  EXPECT_FALSE(notice::SupprimerDocument(2, false));
  EXPECT_EQ(dump(), avant);
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DeleteTest, ADocumentOnLoanIsRefusedFromTheNoticeAndFromTheBatch) {
  creerCatalogue();
  // A loan is either flagged in Livre (dispo '2' with a borrower) or exists only as a Pret row.
  // Each form alone must block the deletion.
  const struct {
    const char* cas;
    const char* pret;
  } cas[] = {
      {"marked out", "UPDATE \"Livre\" SET \"dispo\" = '2', \"Emprunteur\" = 5 WHERE \"No_int_livre\" = 1"},
      {"loan row only", "INSERT INTO \"Pret\" VALUES (1, 5, '2026-03-22 10:00:00')"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    // The snapshot from before the loan lets the end of each case prove that the catalogue was
    // fully restored.
    const QString sain = dump();
    executer(QString::fromUtf8(c.pret));
    const QString avant = dump();
    NoticeISBD* n = ouvrirNotice<NoticeISBD>({1}, 1);
    dialogs.clear();
    n->Supprimer_Click();  // refused before the question: none is asked
    EXPECT_EQ(dialogs.messages(), QStringList{"Document on loan : it cannot be deleted before its return"});
    EXPECT_TRUE(n->isVisible());
    // The batch refusal adds its own copy of the loan message, which makes two in all.
    EXPECT_FALSE(notice::SupprimerDocument(1, false));
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dump(), avant);
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    Screens::unload<NoticeISBD>();
    executer(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '1', \"Emprunteur\" = 0 WHERE \"No_int_livre\" = 1"));
    executer(QStringLiteral("DELETE FROM \"Pret\""));
    // An ASSERT is used so that a case never starts with the previous case's loan still present.
    ASSERT_EQ(dump(), sain);
  }
}

TEST_F(DeleteTest, ADocumentLentOrDeletedByAnotherCopyWhileTheQuestionIsUpIsNotDeleted) {
  creerCatalogue();
  const struct {
    const char* cas;
    QStringList sql;
    const char* refus;
  } cas[] = {
      {"lent",
       {"UPDATE \"Livre\" SET \"dispo\" = '2', \"Emprunteur\" = 5 WHERE \"No_int_livre\" = 1",
        "INSERT INTO \"Pret\" VALUES (1, 5, '2026-03-22 10:00:00')"},
       "Document on loan : it cannot be deleted before its return"},
      {"deleted", {"DELETE FROM \"Livre\" WHERE \"No_int_livre\" = 1"}, "Document not found : nothing deleted"},
  };
  // This dialogs object runs atQuestion while the confirmation is up. onUnexpected turns any
  // dialog it does not expect into a test failure.
  testsupport::DialogsWithOtherCopy d;
  d.onUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected " << what.toStdString(); };
  platform::ui::setDialogs(&d);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    NoticeISBD* n = ouvrirNotice<NoticeISBD>({1}, 1);
    QString apres;
    d.atQuestion = [&] {
      // A second connection to the same database file plays the other copy, changing the document
      // between the question and the deletion.
      auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
      for (const QString& sql : c.sql) autre->exec(sql);
      // The snapshot includes the other copy's change. The refused deletion must leave it exactly
      // as it is.
      apres = dump();
    };
    d.clear();
    d.answer(Answer::Ok);
    n->Supprimer_Click();
    EXPECT_EQ(d.messages(), (QStringList{"Do you really want to suppress the document", QString::fromUtf8(c.refus)}));
    EXPECT_EQ(dump(), apres);
    EXPECT_TRUE(n->isVisible());
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    Screens::unload<NoticeISBD>();
    executer(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '1', \"Emprunteur\" = 0 WHERE \"No_int_livre\" = 1"));
    executer(QStringLiteral("DELETE FROM \"Pret\""));
  }
  // The fixture's own dialogs are put back for the tests that follow.
  platform::ui::setDialogs(&dialogs);
}

}  // namespace
}  // namespace noticetest
