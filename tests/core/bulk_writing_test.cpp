/*
 * Tests EcritureEnBloc, a batch of writes to cllti during which the word index is deferred. While
 * a batch defers the index, the three triggers on cllti are absent. On commit, the triggers come
 * back and the full-text index `cllti_mots` and the `cllti_alphabet` table agree with the titles.
 * The `Ajouts` scope indexes the titles added in the batch, while `Tout` rebuilds the index whole
 * after a refill. A batch destroyed without `commit()` leaves the titles, the triggers and the
 * index as they were before it began.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "core/bulk_writing.h"
#include "core/database.h"
#include "fixture.h"

using namespace core;

namespace {

// Helpers that read cllti's triggers from the schema, the first column of a query as a set, and
// the titles whose index matches a word.
class BulkWritingTest : public testsupport::DbTest {
 protected:
  void titre(const QString& t) {
    // Outside a batch, the triggers index each inserted title at once.
    db().exec("INSERT INTO cllti (titre, auteur, codetit, NoStit, Adrliv) VALUES (?, 'X', ' ', '0', 1)", {t});
  }
  QStringList declencheurs() {
    QStringList r;
    // Sorted by name, so two snapshots compare equal when the same triggers are back.
    Recordset q = db().query("SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'cllti' ORDER BY name");
    for (int i = 0; i < q.count(); ++i) {
      q.moveTo(i);
      r << q.field(0).toString();
    }
    return r;
  }
  QSet<QString> colonne(const QString& sql) {
    QSet<QString> r;
    Recordset q = db().query(sql);
    for (int i = 0; i < q.count(); ++i) {
      q.moveTo(i);
      r.insert(q.field(0).toString());
    }
    return r;
  }
  // The word index agrees with the titles (the full-text table checks itself against its
  // content table) and the alphabet holds what the insert trigger would have put there (it
  // keeps the characters of titles gone, too).
  void verifierIndexMots() {
    // The FTS5 'integrity-check' command raises an error if the index disagrees with its content
    // table.
    EXPECT_NO_THROW(db().exec("INSERT INTO cllti_mots(cllti_mots, rank) VALUES ('integrity-check', 1)"));
    EXPECT_TRUE(colonne("SELECT c FROM cllti_alphabet").contains(caracteres()));
  }
  QSet<QString> caracteres() {
    // Every character at each position that `cllti_positions` holds, for every title now in cllti.
    return colonne("SELECT DISTINCT substr(titre, n, 1) FROM cllti JOIN cllti_positions ON n <= length(titre)");
  }
  QSet<QString> trouves(const QString& mot) {
    // The word is quoted as an FTS phrase, so characters such as the apostrophe in a title are not
    // read as query syntax.
    return colonne(QStringLiteral("SELECT c.titre FROM cllti_mots m JOIN cllti c ON c.No_cllti = m.rowid "
                                  "WHERE cllti_mots MATCH '\"%1\"'").arg(mot));
  }
};

TEST_F(BulkWritingTest, AddedTitlesAreIndexedOnceAtCommitAndTheTriggersComeBack) {
  const QStringList avant = declencheurs();
  // Three triggers on cllti are expected before the batch begins.
  ASSERT_EQ(avant.size(), 3);
  titre("ANCIEN JARDIN");
  {
    EcritureEnBloc bloc;
    bloc.differerIndexMots(EcritureEnBloc::Portee::Ajouts);
    // While the index is deferred, the batch has no trigger on cllti.
    EXPECT_TRUE(declencheurs().isEmpty());
    titre("JARDIN D'ÉTÉ");
    titre("L'ÉCOLE DES FEMMES € ŒUVRE");
    titre(QString(70, QLatin1Char('Z')) + QStringLiteral("Ü"));  // past the trigger's 60 positions
    bloc.commit();
  }
  EXPECT_EQ(declencheurs(), avant);
  verifierIndexMots();
  // Ü sits at position 71, past the positions the trigger covers, so it is in neither set and the
  // two sets can be equal.
  EXPECT_EQ(colonne("SELECT c FROM cllti_alphabet"), caracteres());
  EXPECT_EQ(trouves("JARDIN"), (QSet<QString>{"ANCIEN JARDIN", "JARDIN D'ÉTÉ"}));
  EXPECT_TRUE(trouves("ŒUV").contains("L'ÉCOLE DES FEMMES € ŒUVRE"));
  EXPECT_FALSE(colonne("SELECT c FROM cllti_alphabet").contains("Ü"));

  titre("JARDIN APRÈS");  // the triggers work again
  verifierIndexMots();
  // The two older "JARDIN" titles and the new one.
  EXPECT_EQ(trouves("JARDIN").size(), 3);
}

TEST_F(BulkWritingTest, ARefilledTitleIndexIsMadeAgainWhole) {
  titre("ANCIEN JARDIN");
  titre("VIEUX MOULIN");
  {
    EcritureEnBloc bloc;
    bloc.differerIndexMots(EcritureEnBloc::Portee::Tout);
    // The whole table is emptied and refilled within the batch, so `Tout` rebuilds the index from
    // scratch.
    db().exec("DELETE FROM cllti");
    titre("NOUVEAU MOULIN");
    bloc.commit();
  }
  verifierIndexMots();
  EXPECT_TRUE(trouves("JARDIN").isEmpty()) << "no entry left of a title gone";
  EXPECT_EQ(trouves("MOULIN"), QSet<QString>{"NOUVEAU MOULIN"});
}

TEST_F(BulkWritingTest, ABatchNotCommittedLeavesTitlesTriggersAndIndexAsBefore) {
  const QStringList avant = declencheurs();
  titre("ANCIEN JARDIN");
  {
    EcritureEnBloc bloc;
    bloc.differerIndexMots(EcritureEnBloc::Portee::Tout);
    // The batch is destroyed without `commit()`, so the delete and the insert are both undone.
    db().exec("DELETE FROM cllti");
    titre("NOUVEAU MOULIN");
  }
  EXPECT_EQ(declencheurs(), avant);
  // Only "ANCIEN JARDIN" remains, the title written before the batch.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM cllti").toInt(), 1);
  verifierIndexMots();
  EXPECT_EQ(trouves("JARDIN"), QSet<QString>{"ANCIEN JARDIN"});
}

}  // namespace
