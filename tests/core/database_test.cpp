#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "core/database.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"

using namespace core;

namespace {

class OpeningTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    openDatabase = false;
    DbTest::SetUp();
  }
};

TEST_F(OpeningTest, MissingFileLeavesNotOpenSilentlyAndCreatesNothing) {
  EXPECT_FALSE(runTrapped([] { OuvrirBase(); }));
  EXPECT_EQ(BaseOuverte, "N");
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_FALSE(QFile::exists(dataPath("Lexora.mdb")));
  // During start-up the flag keeps later errors quiet...
  runTrapped([] { throw platform::RuntimeError(6, {}); });
  EXPECT_TRUE(dialogs.messages().isEmpty());
  // ...once start-up is over every error is reported.
  DemarrageTermine = true;
  runTrapped([] { throw platform::RuntimeError(6, {}); });
  EXPECT_EQ(dialogs.messages(), QStringList{"Overflow"});
}

TEST_F(OpeningTest, MissingTableIsNamedAndNothingStaysOpen) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  {
    auto d = platform::db::Database::open(dataPath("Lexora.mdb"));
    d->exec("DROP TABLE \"cllmr\"");
  }
  BaseOuverte = "O";
  EXPECT_FALSE(runTrapped([] { OuvrirBase(); }));
  EXPECT_EQ(BaseOuverte, "N");
  EXPECT_FALSE(BaseDonnees);
  EXPECT_FALSE(TableParametres.isOpen());
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Error  3078\n"));
  EXPECT_TRUE(dialogs.lastMessage().contains("cllmr"));
}

// Another program's SQLite file under the program's name is refused before anything is
// written to it: its journal, and so its bytes, stay as they were.
TEST_F(OpeningTest, AnotherProgramsDatabaseIsRefusedUntouched) {
  const QString path = dataPath("Lexora.mdb");
  {
    auto d = platform::db::Database::create(path, "CREATE TABLE notes (texte TEXT);");
    d->exec("INSERT INTO notes VALUES ('une note')");
    d->useJournal(platform::db::Journal::Rollback);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray avant = f.readAll();
  f.close();

  EXPECT_FALSE(runTrapped([] { OuvrirBase(); }));
  EXPECT_EQ(BaseOuverte, "N");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), avant);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Lexora.mdb"});
}

// The box "Work on network" of the settings row chooses the rollback journal at every open.
TEST_F(OpeningTest, WorkOnNetworkOpensWithTheRollbackJournal) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  OuvrirBase();
  EXPECT_EQ(db().journal(), platform::db::Journal::Wal);
  Langue = "3";
  CreerParametres();
  EcrireParametre("Réseau", "R");
  FermerBase();
  OuvrirBase();
  EXPECT_EQ(db().journal(), platform::db::Journal::Rollback);
}

TEST_F(OpeningTest, OpensEveryTableAndReadsOrCreatesTheSettingsRow) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  OuvrirBase();
  EXPECT_EQ(BaseOuverte, "O");
  EXPECT_EQ(TableCllor.count(), 0);
  // An empty settings table: 3021, quiet, then the row is created with the edition in memory.
  EXPECT_FALSE(runTrapped([] { LireParametres(); }));
  EXPECT_EQ(ParametresLus, "N");
  EXPECT_TRUE(dialogs.messages().isEmpty());
  Langue = "3";
  CreerParametres();
  LireParametres();
  EXPECT_EQ(ParametresLus, "O");
  EXPECT_EQ(Langue, "3");
  EXPECT_EQ(Nbrechcar, 6);
  EXPECT_EQ(DureePret1, "21");
  EXPECT_EQ(VersionDonnees, 4);
  EXPECT_EQ(Modulbib1, " ");
}

// A catalogue that lost its settings row (a repair could not read it) numbers on from the
// rows it holds; an empty one from 0.
TEST_F(OpeningTest, ANewSettingsRowNumbersOnFromTheRowsAlreadyThere) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  OuvrirBase();
  db().exec(R"(INSERT INTO "Livre" ("No_int_livre") VALUES (41), (7))");
  db().exec(R"(INSERT INTO "Auteur" ("No_int_auteur") VALUES (12))");
  db().exec(R"(INSERT INTO "adher" ("no_int_adher") VALUES (5))");
  db().exec(R"(INSERT INTO "classifd" ("No_int_dewey") VALUES (3))");
  Langue = "3";
  CreerParametres();
  LireParametres();
  EXPECT_EQ(CompteurLivres, 41);
  EXPECT_EQ(CompteurAuteurs, 12);
  EXPECT_EQ(CompteurAdherents, 5);
  EXPECT_EQ(CompteurDeweyD, 3);
  EXPECT_EQ(CompteurDewey, 0);
  platform::db::Transaction tr(db());
  EXPECT_EQ(PrendreNumero("live"), 42);
}

// Another desk starting at the same moment made the row after this one found none: it is
// kept, not doubled.
TEST_F(OpeningTest, ASettingsRowMadeMeanwhileByAnotherDeskIsKept) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  OuvrirBase();
  EXPECT_FALSE(runTrapped([] { LireParametres(); }));
  db().exec(QString::fromUtf8(R"(INSERT INTO "Paramètres" ("live", "Logiciel") VALUES (9, '1'))"));
  Langue = "3";
  CreerParametres();
  EXPECT_EQ(db().scalar(QString::fromUtf8(R"(SELECT count(*) FROM "Paramètres")")).toInt(), 1);
  LireParametres();
  EXPECT_EQ(CompteurLivres, 9);
  EXPECT_EQ(Langue, "1");
}

// A catalogue made before the current-loan table held one loan per document gets the rule
// at its open; one whose loans break it still opens as it is.
TEST_F(OpeningTest, OlderCatalogueGetsOneCurrentLoanPerDocumentWhenItsLoansKeepIt) {
  const char* index = "SELECT COUNT(*) FROM sqlite_schema WHERE name = 'ux_Pret_no_livre'";
  struct Cas {
    const char* nom;
    std::vector<const char*> prets;  // documents on loan in the older file
    int regle;  // the index after the open
  } cas[] = {
      {"sound loans", {"1", "2"}, 1},
      {"a document lent twice", {"1", "1"}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QFile::remove(dataPath("Lexora.mdb"));
    testsupport::makeDatabase(dataPath("Lexora.mdb"));
    {
      auto d = platform::db::Database::open(dataPath("Lexora.mdb"));
      d->exec("DROP INDEX \"ux_Pret_no_livre\"");
      for (const char* no : c.prets) d->exec("INSERT INTO Pret (no_livre, No_adher) VALUES (?, 1)", {QString::fromLatin1(no)});
    }
    ASSERT_TRUE(runTrapped([] { OuvrirBase(); }));
    EXPECT_EQ(BaseOuverte, "O");
    EXPECT_EQ(db().scalar(index).toInt(), c.regle);
    EXPECT_EQ(TablePret.count(), int(c.prets.size()));
    FermerBase();
  }
}

// A catalogue made before the author links' index held the document number gets the wider
// index at its open, in place of the narrower one, and lists an author's links as before.
TEST_F(OpeningTest, OlderCatalogueGetsTheAuthorLinksIndexThatHoldsTheDocument) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  {
    auto d = platform::db::Database::open(dataPath("Lexora.mdb"));
    d->exec("DROP INDEX \"ix_cllau_no_auteur_titrecomp_no_livre\"");
    d->exec("CREATE INDEX \"ix_cllau_no_auteur_titrecomp\" ON \"cllau\" (\"no_auteur\", \"titrecomp\")");
    for (const char* l : {"(7, 9, 'B')", "(7, 3, 'B')", "(7, 1, 'C')", "(7, 2, 'A')", "(8, 4, 'A')"})
      d->exec(QStringLiteral("INSERT INTO cllau (no_auteur, no_livre, titrecomp) VALUES %1").arg(QString::fromLatin1(l)));
  }
  const char* index = "SELECT group_concat(name) FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'cllau' "
                      "AND name LIKE 'ix_cllau_no_auteur_t%'";
  for (int ouverture = 1; ouverture <= 2; ++ouverture) {
    SCOPED_TRACE(ouverture);
    ASSERT_TRUE(runTrapped([] { OuvrirBase(); }));
    EXPECT_EQ(db().scalar(index).toString(), "ix_cllau_no_auteur_titrecomp_no_livre");
    int n = 0;
    OuvrirLiensAuteur(7, n);
    std::vector<long long> livres;
    for (int i = 0; i < n; ++i) {
      ResultatA.moveTo(i);
      livres.push_back(ResultatA.number("no_livre"));
    }
    // By title key, then in the order the links were made.
    EXPECT_EQ(livres, (std::vector<long long>{2, 9, 3, 1}));
    FermerBase();
  }
}

// The second line says what went wrong in the edition's language; the engine's own text
// only stands for a number the program has no description for.
TEST(ErrorRoutine, MessagesByEdition) {
  struct Case {
    int number;
    const char* langue;
    const char* text;  // the engine's text
    const char* subject;
    const char* message;
  };
  const Case cases[] = {
      {6, "1", "Overflow: Petit", "", "Dépassement de capacité"},
      {7, "3", "", "", "Out of memory"},
      {14, "2", "", "", "dépassement de capacité d'une variable"},
      {61, "4", "database or disk is full", "", "Disk full"},
      {70, "3", "", "", "Share command must be executed before running software"},
      {3343, "1", "file is not a database", "/d/Lexora.mdb",
       "Erreur grave n°  3343\nFichier de base de données non reconnu ou endommagé : /d/Lexora.mdb"},
      {3163, "2", "The field is too small to accept the amount of data: Livre.Titre", "",
       "Erreur grave n°  3163\nChamp trop petit pour la donnée"},
      {3078, "1", "no such table", "cllmr", "Erreur grave n°  3078\nTable absente de la base : cllmr"},
      {3260, "4", "database is locked", "", "Error  3260\nDatabase locked by another user"},
      {3021, "3", "No current record", "", "Error  3021\nNo current record"},
      {3024, "3", "Fichier introuvable", "/d/Lexora.mdb", "Error  3024\nDatabase file not found: /d/Lexora.mdb"},
      {3024, "1", "File not found", "/d/Lexora.mdb",
       "Erreur grave n°  3024\nFichier de base de données introuvable : /d/Lexora.mdb"},
      {3000, "1", "near \"x\": syntax error", "", "Erreur grave n°  3000\nnear \"x\": syntax error"},
      {5, "3", "", "", "Error  5"},
  };
  platform::ui::ScriptedDialogs d;
  platform::ui::setDialogs(&d);
  DemarrageTermine = true;
  for (const Case& c : cases) {
    Langue = c.langue;
    TraiterErreur(platform::RuntimeError(c.number, QString::fromUtf8(c.text), QString::fromUtf8(c.subject)));
    EXPECT_EQ(d.lastMessage(), QString::fromUtf8(c.message)) << c.number;
  }
  platform::ui::setDialogs(nullptr);
  DemarrageTermine = false;
  BaseOuverte.clear();
  ParametresLus.clear();
}

class TrapTest : public testsupport::DbTest {};

// A step's trap means what a handler's does: outside a write its error is said at once; inside
// one (a box left while a save moves the focus) the write is given up, commits nothing, and
// the error is said once the write is over, never over it.
TEST_F(TrapTest, AStepsErrorInsideAWriteGivesTheWriteUpAndIsSaidAfterIt) {
  const auto codes = [] { return db().scalar("SELECT count(*) FROM \"Genre\"").toInt(); };
  EXPECT_FALSE(runTrapped([] { throw platform::RuntimeError(6, {}); }));
  EXPECT_EQ(dialogs.messages(), QStringList{"Overflow"});
  dialogs.clear();

  bool ditPendant = true;
  bool etapeReussie = true;
  // The handler, with its own trap around the write.
  EXPECT_FALSE(runTrapped([&] {
    platform::db::Transaction t(db());
    db().exec("INSERT INTO \"Genre\" (\"codegenre\", \"Libelle\") VALUES ('ROM', 'Romans')");
    etapeReussie = runTrapped([] { throw platform::RuntimeError(6, {}); });
    ditPendant = !dialogs.messages().isEmpty();
    t.commit();
  }));
  EXPECT_FALSE(etapeReussie);
  EXPECT_FALSE(ditPendant);
  EXPECT_EQ(dialogs.messages(), QStringList{"Overflow"});
  EXPECT_FALSE(platform::db::writeTransactionOpen());
  EXPECT_EQ(codes(), 0);
}

class SettingsTest : public testsupport::DbTest {};

TEST_F(SettingsTest, ReadRules) {
  struct Case {
    QVariant nbrechcar;
    int expectedNb;
    QString duree;
    QString expectedDuree;
  };
  const Case cases[] = {{0, 6, "  ", "21"}, {4, 4, " ", " "}, {" ", 6, "14", "14"}};
  for (const Case& c : cases) {
    EcrireParametre("Nbrechcar", c.nbrechcar.toString().trimmed().isEmpty() ? QVariant(0) : c.nbrechcar);
    EcrireParametre("DuréePret1", c.duree);
    Nbrechcar = 0;
    LireParametres();
    EXPECT_EQ(Nbrechcar, c.expectedNb);
    EXPECT_EQ(DureePret1, c.expectedDuree);
  }
  // A value already in memory is not replaced by a later read.
  EcrireParametre("Nbrechcar", 9);
  LireParametres();
  EXPECT_EQ(Nbrechcar, 6);
}

TEST_F(SettingsTest, NullFieldFailsTheRead) {
  db().exec("UPDATE \"Paramètres\" SET \"Modulbib1\" = NULL");
  try {
    LireParametres();
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), 94);
  }
}

TEST_F(SettingsTest, NumbersAreConsecutiveAndGoBackWithTheirRow) {
  {
    platform::db::Transaction t(db());
    EXPECT_EQ(PrendreNumero("live"), 1);
    EXPECT_EQ(PrendreNumero("live"), 2);
    t.commit();
  }
  {
    platform::db::Transaction t(db());
    EXPECT_EQ(PrendreNumero("live"), 3);
    // not committed: the number is given again
  }
  platform::db::Transaction t(db());
  EXPECT_EQ(PrendreNumero("live"), 3);
  EXPECT_EQ(CompteurLivres, 3);
  t.commit();
  EXPECT_THROW(PrendreNumero("live"), std::logic_error);
}

// A batch's block of numbers: each counter read once inside the batch's transaction, counted on
// in memory, stored once when the block is written; a counter set meanwhile is read again; a
// block not written and its transaction rolled back leave the counters as they were.
TEST_F(SettingsTest, ABlockOfNumbersIsStoredOnceAndGoesBackWithItsTransaction) {
  const auto stocke = [](const char* c) {
    return db().scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(QString::fromUtf8(c))).toLongLong();
  };
  EXPECT_THROW(BlocNumeros(), std::logic_error) << "outside a write transaction";
  db().exec("UPDATE \"Paramètres\" SET \"live\" = 10, \"no_auteur\" = 5");
  {
    platform::db::Transaction t(db());
    BlocNumeros bloc;
    EXPECT_THROW(BlocNumeros(), std::logic_error) << "one block at a time";
    EXPECT_EQ(PrendreNumero("LIVE"), 11);
    EXPECT_EQ(PrendreNumero("live"), 12) << "the same counter whatever the case of its name";
    EXPECT_EQ(CompteurLivres, 12);
    EXPECT_EQ(PrendreNumero("no_auteur"), 6);
    EXPECT_EQ(stocke("live"), 10) << "nothing stored before the block is written";
    EcrireParametre("no_auteur", 40);
    EXPECT_EQ(PrendreNumero("no_auteur"), 41);
    {
      platform::db::Transaction interieure(db());
      EXPECT_EQ(PrendreNumero("live"), 13) << "a nested guard takes from the block";
      interieure.commit();
    }
    bloc.ecrire();
    t.commit();
  }
  EXPECT_EQ(stocke("live"), 13);
  EXPECT_EQ(stocke("no_auteur"), 41);
  {
    platform::db::Transaction t(db());
    BlocNumeros bloc;
    EXPECT_EQ(PrendreNumero("live"), 14);
    bloc.ecrire();
    // rolled back
  }
  EXPECT_EQ(stocke("live"), 13);
  platform::db::Transaction t(db());
  EXPECT_EQ(PrendreNumero("live"), 14) << "without a block, one number at a time again";
  EXPECT_EQ(stocke("live"), 14);
  t.commit();
}

TEST_F(SettingsTest, NumberTakingKeepsTheCopiesAndRefusesWhatItCannotNumber) {
  platform::db::Transaction t(db());
  db().exec("UPDATE \"Paramètres\" SET \"Dewey_d\" = 41, \"no_collection\" = 7");
  EXPECT_EQ(PrendreNumero("Dewey_d"), 42);
  EXPECT_EQ(CompteurDeweyD, 42);
  EXPECT_EQ(PrendreNumero("no_collection"), 8);
  TableParametres.moveFirst();
  EXPECT_EQ(TableParametres.number("no_collection"), 8);
  EXPECT_EQ(TableParametres.number("Dewey_d"), 42);
  const auto erreur = [](const QString& compteur) {
    try {
      PrendreNumero(compteur);
    } catch (const platform::RuntimeError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(erreur("pas_un_compteur"), 3265);
  EXPECT_EQ(erreur("live\" = 0, \"Adher"), 3265) << "a counter name is a name, never SQL";
  db().exec("DELETE FROM \"Paramètres\"");
  EXPECT_EQ(erreur("live"), 3021);
}

}  // namespace
