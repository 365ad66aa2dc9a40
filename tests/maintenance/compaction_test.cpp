#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/catalogue_tables.h"
#include "core/database.h"
#include "core/settings.h"
#include "core/temporary_text.h"
#include "fixture.h"
#include "maintenance/compaction.h"
#include "platform/db/database.h"
#include "platform/db/presence.h"
#include "platform/runtime_error.h"

using namespace maintenance;

namespace {

class CompactionTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::RepertoireDonnees = dir.path() + QDir::separator();
    auto& d = core::db();
    platform::db::Transaction tx(d);
    for (int i = 1; i <= 400; ++i)
      d.exec(QStringLiteral("INSERT INTO \"Auteur\" VALUES (?, ?, ?, 'A', ' ')"),
             {i, QStringLiteral("AUTEUR NUMERO %1 ").arg(i).leftJustified(70), QStringLiteral("KEY%1").arg(i, 4, 10, QLatin1Char('0'))});
    tx.commit();
  }
  void TearDown() override {
    CrochetEtape = {};
    core::RepertoireDonnees.clear();
    DbTest::TearDown();
  }

  QString base() const { return dataPath(QStringLiteral("Lexora.mdb")); }

  // Every row of every table, in a stable order.
  static QStringList lignes() {
    QStringList r;
    for (const char* t : core::kTables) {
      auto q = core::db().query(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t)));
      for (int k = 0; k < q.count(); ++k) {
        q.moveTo(k);
        QStringList champs;
        for (int i = 0; i < q.fieldCount(); ++i) champs << q.field(i).toString();
        r << QString::fromUtf8(t) + QLatin1Char('|') + champs.join(QLatin1Char('|'));
      }
    }
    return r;
  }

  // The file's bytes with every row folded into it (the database closed and opened again).
  QByteArray empreinte() {
    core::FermerBase();
    QFile f(base());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray h = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    core::OuvrirBase();
    return h;
  }

  // Scrambles the first bytes of `table`'s root page in the closed file.
  void abimerTable(const QString& table) {
    const long long page =
        core::db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {table}).toLongLong();
    const long long taille = core::db().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    core::FermerBase();
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * taille));
    f.write(QByteArray(8, '\xff'));
    f.close();
    core::OuvrirBase();
  }

  // Leaf pages of a table or an index in key order, with how many entries each holds.
  static QList<QPair<long long, int>> pagesFeuilles(const QString& nom) {
    auto q = core::db().query(
        QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path"), {nom});
    QList<QPair<long long, int>> r;
    for (int k = 0; k < q.count(); ++k) {
      q.moveTo(k);
      r.append({q.field(0).toLongLong(), int(q.field(1).toLongLong())});
    }
    return r;
  }

  // Scrambles the header of each page in the closed file; returns the file's bytes after.
  QByteArray abimerPages(const QList<long long>& pages) {
    const long long taille = core::db().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    core::FermerBase();
    QFile f(base());
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    for (long long page : pages) {
      EXPECT_TRUE(f.seek((page - 1) * taille));
      f.write(QByteArray(16, '\xff'));
    }
    f.close();
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    f.close();
    core::OuvrirBase();
    return octets;
  }

  QByteArray octetsDe(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Changes the key of author 7 in the author-key index only: in the row the key follows
  // the blank-padded name, in the index entry it follows the record header.
  void abimerIndex() {
    core::FermerBase();
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray contenu = f.readAll();
    int at = -1;
    for (int i = contenu.indexOf("KEY0007"); i > 0; i = contenu.indexOf("KEY0007", i + 1))
      if (contenu[i - 1] != ' ') at = i;
    ASSERT_GT(at, 0);
    ASSERT_TRUE(f.seek(at));
    f.write("KEZ0007");
    f.close();
    core::OuvrirBase();
  }
};

TEST_F(CompactionTest, KeepsEveryRowInASmallerFileWithABackupAndThePendingFreeText) {
  core::db().exec(QStringLiteral("DELETE FROM \"Auteur\" WHERE \"No_int_auteur\" > 20"));
  const QStringList avant = lignes();
  empreinte();
  const qint64 tailleAvant = QFileInfo(base()).size();
  const auto droits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
  ASSERT_TRUE(QFile::setPermissions(base(), droits));
  // A new document's free text, still open in the editor.
  QFile texte(core::NomTexteTemporaire());
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.write("{\\rtf1 brouillon}");
  texte.close();

  EXPECT_TRUE(CompacterBase());

  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(lignes(), avant);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
  EXPECT_TRUE(QFileInfo::exists(dataPath(kSauvegarde)));
  EXPECT_EQ(QFile::permissions(base()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), droits);
  ASSERT_TRUE(texte.open(QIODevice::ReadOnly));
  EXPECT_EQ(texte.readAll(), "{\\rtf1 brouillon}");
  // The program goes on working on the new file.
  core::db().exec(QStringLiteral("INSERT INTO \"Auteur\" (\"No_int_auteur\") VALUES (999)"));
  core::FermerBase();
  EXPECT_LT(QFileInfo(base()).size(), tailleAvant);
  EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral("-wal")));
  core::OuvrirBase();
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Auteur\"")).toInt(), 21);
}

TEST_F(CompactionTest, AFailureAtAnyStepLeavesTheDatabaseAsItWasAndSaysWhichStep) {
  const struct {
    Etape etape;
    const char* nom;
  } cas[] = {{Etape::Verrou, "locking the database"},   {Etape::Point, "folding the journal into the database"},
             {Etape::Sauvegarde, "backup copy"},          {Etape::Copie, "work copy"},
             {Etape::Verification, "integrity check"},     {Etape::Remplacement, "replacing the database"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogs.clear();
    const QStringList avant = lignes();
    const QByteArray octets = empreinte();
    CrochetEtape = [&c](Etape e) {
      if (e == c.etape) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("Disk full"));
    };
    EXPECT_FALSE(CompacterBase());
    CrochetEtape = {};

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QStringLiteral("Compaction failed (") + c.nom + "):"))
        << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains("was not changed"));
    EXPECT_EQ(core::BaseOuverte, "O");
    EXPECT_EQ(lignes(), avant);
    EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
    EXPECT_EQ(empreinte(), octets);
  }
}

TEST_F(CompactionTest, AWorkCopyLeftBehindIsReportedAndLeftAlone) {
  QFile reste(dataPath(kCopieTravail));
  ASSERT_TRUE(reste.open(QIODevice::WriteOnly));
  reste.write("only copy of someone's data");
  reste.close();
  const QByteArray octets = empreinte();

  core::Langue = QStringLiteral("1");
  EXPECT_FALSE(CompacterBase());
  core::Langue = QStringLiteral("3");
  EXPECT_FALSE(ReparerBase());
  const QString copie = QFileInfo(dataPath(kCopieTravail)).absoluteFilePath();
  EXPECT_EQ(dialogs.messages(),
            (QStringList{QStringLiteral("Le fichier ") + copie +
                             QStringLiteral(" existe déjà, sans doute laissé par un compactage ou une réparation "
                                            "interrompus : il n'a pas été touché. Déplacez-le ou supprimez-le, puis "
                                            "recommencez."),
                         QStringLiteral("The file ") + copie +
                             QStringLiteral(" already exists, probably left by an interrupted compaction or repair: it "
                                            "was not touched. Move or delete it, then try again.")}));
  ASSERT_TRUE(reste.open(QIODevice::ReadOnly));
  EXPECT_EQ(reste.readAll(), "only copy of someone's data");
  EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(empreinte(), octets);
}

TEST_F(CompactionTest, NothingIsDoneWhenTheOpenFileIsNotTheOneStartUpWouldOpenAgain) {
  QTemporaryDir ailleurs;
  testsupport::makeDatabase(QDir(ailleurs.path()).filePath(QStringLiteral("Lexora.mdb")));
  QDir::setCurrent(ailleurs.path());
  EXPECT_FALSE(CompacterBase());
  EXPECT_FALSE(ReparerBase());
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The open database ") + QFileInfo(base()).absoluteFilePath()))
      << dialogs.messages()[0].toStdString();
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(QFileInfo(core::db().path()).absoluteFilePath(), QFileInfo(base()).absoluteFilePath());
  EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
  QDir::setCurrent(dir.path());
}

TEST_F(CompactionTest, AnotherCopyOfTheProgramOnTheFileStopsBothActions) {
  auto autre = platform::db::Database::open(base());
  EXPECT_EQ(autre->scalar(QStringLiteral("SELECT count(*) FROM \"Auteur\"")).toInt(), 400);

  EXPECT_FALSE(CompacterBase());
  EXPECT_FALSE(ReparerBase());

  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[0], QStringLiteral("The database ") + QFileInfo(base()).absoluteFilePath() +
                                       QStringLiteral(" is open in another copy of the program: compaction is not "
                                                      "possible. Nothing was changed."));
  EXPECT_TRUE(dialogs.messages()[1].contains("repair is not possible"));
  EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Auteur\"")).toInt(), 400);
}

// A copy that starts while the file is being copied and replaced cannot make its presence
// known, so it does not open the file (its open waits, then says the file is in use).
TEST_F(CompactionTest, ACopyStartingMeanwhileFindsTheCatalogueBusy) {
  for (const bool compactage : {true, false}) {
    SCOPED_TRACE(compactage ? "compaction" : "repair");
    int essais = 0;
    CrochetEtape = [&](Etape e) {
      if (e != Etape::Sauvegarde) return;
      ++essais;
      try {
        platform::db::Presence nouvelle(base(), platform::db::Presence::Mode::Partage, 0);
        ADD_FAILURE() << "a new copy made its presence known";
      } catch (const platform::RuntimeError& err) {
        EXPECT_EQ(err.number(), platform::err::Locked);
      }
    };
    EXPECT_TRUE(compactage ? CompacterBase() : ReparerBase());
    CrochetEtape = {};
    EXPECT_EQ(essais, 1);
    // The repair of this sound file says only that it is sound.
    EXPECT_EQ(dialogs.messages().size(), compactage ? 0 : 1) << dialogs.lastMessage().toStdString();
    dialogs.clear();
    // Once it is over, a copy opens the file at once.
    EXPECT_NO_THROW(platform::db::Presence(base(), platform::db::Presence::Mode::Partage, 0));
  }
}

TEST_F(CompactionTest, RepairOfASoundDatabaseChangesNothingAndSaysSo) {
  const QByteArray octets = empreinte();
  core::Langue = QStringLiteral("1");
  // The message is said once the file is let go: a copy starting meanwhile opens it.
  bool libre = false;
  dialogs.onWaiting = [&] {
    try {
      platform::db::Presence nouvelle(base(), platform::db::Presence::Mode::Partage, 0);
      libre = true;
    } catch (const platform::RuntimeError&) {
    }
  };
  EXPECT_TRUE(ReparerBase());
  dialogs.onWaiting = {};
  EXPECT_TRUE(libre);
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("La base ") + QFileInfo(base()).absoluteFilePath() +
                                            QStringLiteral(" est saine : rien n'a été modifié.")});
  EXPECT_TRUE(QFileInfo::exists(dataPath(kSauvegarde)));
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
  EXPECT_EQ(empreinte(), octets);
}

TEST_F(CompactionTest, RepairRebuildsADamagedIndex) {
  const QStringList avant = lignes();
  // An index entry that no longer matches its row.
  abimerIndex();
  ASSERT_NE(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");

  EXPECT_TRUE(ReparerBase());

  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains("was repaired")) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(lignes(), avant);
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" WHERE \"auteurcomp\" = 'KEY0007'")).toInt(), 7);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
}

// Damaged index pages cannot even be emptied; the rows, all readable, go into a fresh
// database whose indexes are built anew.
TEST_F(CompactionTest, DamagedIndexPagesAreRepairedWithEveryRow) {
  const QStringList avant = lignes();
  const auto cles = pagesFeuilles(QStringLiteral("ix_Auteur_auteurcomp_Codauteur_auteur"));
  const auto numeros = pagesFeuilles(QStringLiteral("ix_Auteur_No_int_auteur"));
  ASSERT_GE(cles.size(), 2);
  ASSERT_GE(numeros.size(), 1);
  abimerPages({cles[1].first, numeros[0].first});
  ASSERT_NE(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");

  EXPECT_TRUE(ReparerBase());

  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.lastMessage(),
            QStringLiteral("The database ") + QFileInfo(base()).absoluteFilePath() +
                QStringLiteral(" was repaired: every row was copied into a new database, whose indexes were built "
                               "again. Rows that could not be read: 0.\nPages that could not be read: 2\nThe database "
                               "as it was before is in ") +
                QFileInfo(dataPath(kSauvegarde)).absoluteFilePath());
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(lignes(), avant);
  EXPECT_EQ(core::db()
                .scalar(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" WHERE \"auteurcomp\" = 'KEY0250'"))
                .toInt(),
            250);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
}

// A table page that cannot be read loses its own rows only: every other row is kept, the
// message counts the lost ones by table, names the rebuild to run and the file that keeps
// the damaged one, and so does the backup.
TEST_F(CompactionTest, UnreadableTablePagesLoseOnlyTheirRows) {
  const auto feuilles = pagesFeuilles(QStringLiteral("Auteur"));
  ASSERT_GE(feuilles.size(), 3);
  const auto perdue = feuilles[1];
  QStringList attendues;
  {
    auto q = core::db().query(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" ORDER BY rowid"));
    for (int k = 0; k < q.count(); ++k) {
      q.moveTo(k);
      attendues << q.field(0).toString();
    }
  }
  // The rows of the damaged page are the ones after the first page's, in row order.
  const QStringList gardees =
      attendues.mid(0, feuilles[0].second) + attendues.mid(feuilles[0].second + perdue.second);
  core::Langue = QStringLiteral("1");
  const QByteArray abimee = abimerPages({perdue.first});

  EXPECT_TRUE(ReparerBase());

  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.lastMessage().toStdString(),
            (QStringLiteral("La base ") + QFileInfo(base()).absoluteFilePath() +
                QStringLiteral(" a été réparée : toutes les lignes lisibles ont été recopiées dans une base neuve. "
                               "Lignes illisibles :\n  auteurs : %1\nPages illisibles : 1\nCochez dans l'écran des "
                               "paramètres, pour les reconstruire : Auteur.\nLa base d'avant la réparation est gardée "
                               "dans %2, qu'aucun compactage ni aucune réparation n'écrasera.")
                    .arg(perdue.second)
                    .arg(QFileInfo(dataPath(kPrefixeAvantReparation + QStringLiteral("20260314-103000.bak")))
                             .absoluteFilePath()))
                .toStdString());
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  QStringList restees;
  auto q = core::db().query(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" ORDER BY rowid"));
  for (int k = 0; k < q.count(); ++k) {
    q.moveTo(k);
    restees << q.field(0).toString();
  }
  EXPECT_EQ(restees.join(',').toStdString(), gardees.join(',').toStdString());
  EXPECT_EQ(octetsDe(dataPath(kSauvegarde)), abimee);
  EXPECT_EQ(octetsDe(dataPath(kPrefixeAvantReparation + QStringLiteral("20260314-103000.bak"))), abimee);
}

// A row that can be read but that the fresh database refuses (a second author of one
// number, from a file whose unique index was lost): the first is kept, the other counted and
// named, and the repair goes on.
TEST_F(CompactionTest, ARowTheFreshDatabaseRefusesIsCountedAndTheRepairGoesOn) {
  auto& d = core::db();
  const QStringList avant = lignes();
  d.exec(QStringLiteral("DROP INDEX \"ix_Auteur_No_int_auteur\""));
  d.exec(QStringLiteral("INSERT INTO \"Auteur\" (\"No_int_auteur\") VALUES (7)"));
  d.exec(QStringLiteral("CREATE INDEX \"ix_Auteur_No_int_auteur\" ON \"Auteur\" (\"No_int_auteur\")"));
  abimerIndex();

  EXPECT_TRUE(ReparerBase());

  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains(
      QStringLiteral("\nRows found twice, not copied again (the first is kept): authors 1\n")))
      << dialogs.lastMessage().toStdString();
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(lignes(), avant);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
}

TEST_F(CompactionTest, RepairStepFailuresLeaveTheDamagedFileAsItWas) {
  abimerIndex();
  for (Etape etape : {Etape::Copie, Etape::Reparation, Etape::Remplacement}) {
    dialogs.clear();
    const QByteArray octets = empreinte();
    CrochetEtape = [etape](Etape e) {
      if (e == etape) throw platform::RuntimeError(platform::err::DiskIo, QStringLiteral("Disk I/O error"));
    };
    EXPECT_FALSE(ReparerBase());
    CrochetEtape = {};
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("Repair failed (")) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
    EXPECT_EQ(empreinte(), octets);
  }
}

// A desk's worth of circulation: 600 members over many pages, 60 documents, 30 of them lent,
// 20 reserved (reservation row and queue place), and a history row or two per member.
struct Circulation {
  struct Pret {
    long long document, membre;
  };
  std::vector<Pret> prets, reservations, historique;
};

Circulation remplirCirculation() {
  auto& d = core::db();
  Circulation c;
  platform::db::Transaction tx(d);
  for (int m = 1; m <= 600; ++m)
    d.exec(QStringLiteral("INSERT INTO \"adher\" (\"no_int_adher\", \"Typadher\", \"CodeBarre\", \"NomAdher\", "
                          "\"Prénomadher\", \"NomAdherComp\", \"NbDocEmprunt\", \"NbDocReserv\") VALUES (?, 'A', ?, ?, ?, ?, 0, 0)"),
           {m, QStringLiteral("%1").arg(m, 13, 10, QLatin1Char('0')), QStringLiteral("MEMBRE %1").arg(m).leftJustified(50),
            QStringLiteral("PRENOM").leftJustified(30), QStringLiteral("MEMBRE %1").arg(m).leftJustified(20)});
  for (int l = 1; l <= 60; ++l) {
    const bool prete = l <= 30, reserve = l > 30 && l <= 50;
    const long long emprunteur = prete ? l * 20 - 7 : 0, reservant = reserve ? (l * 23) % 600 + 1 : 0;
    d.exec(QStringLiteral("INSERT INTO \"Livre\" (\"No_int_livre\", \"titre\", \"dispo\", \"Emprunteur\", \"DatePret\", "
                          "\"DuréePret\", \"NbreResa\", \"AdhResa1\", \"DateResa1\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {l, QStringLiteral("TITRE %1").arg(l), prete ? QStringLiteral("2") : QStringLiteral("1"), emprunteur,
            prete ? QVariant(QStringLiteral("2026-03-01 10:00:00")) : QVariant(), prete ? 21 : 0, reserve ? 1 : 0,
            reservant, reserve ? QVariant(QStringLiteral("2026-03-02")) : QVariant()});
    if (prete) {
      d.exec(QStringLiteral("INSERT INTO \"Pret\" VALUES (?, ?, '2026-03-22 10:00:00')"), {l, emprunteur});
      c.prets.push_back({l, emprunteur});
    }
    if (reserve) {
      d.exec(QStringLiteral("INSERT INTO \"reservation\" VALUES (?, ?, '2026-03-02')"), {l, reservant});
      c.reservations.push_back({l, reservant});
    }
  }
  for (int m = 1; m <= 600; ++m)
    for (int k = 0; k < (m % 3 == 0 ? 2 : 1); ++k) {
      const long long l = (m + k * 17) % 60 + 1;
      d.exec(QStringLiteral("INSERT INTO \"AdherDoc\" VALUES (?, ?, '2025-01-01 10:00:00')"), {m, l});
      c.historique.push_back({l, m});
    }
  tx.commit();
  return c;
}

// A page of members lost: the loans, reservations, queue places and history rows that name
// them stay, counted, with what the desk does with them. A page of loans lost: the documents
// marked on loan without a loan are counted, with the rebuild that gives them one again.
TEST_F(CompactionTest, WhatLostMembersAndLoansLeaveBehindIsCountedAndKept) {
  const Circulation avant = remplirCirculation();
  const auto pages = pagesFeuilles(QStringLiteral("adher"));
  ASSERT_GE(pages.size(), 12);
  abimerPages({pages[pages.size() / 2].first});

  EXPECT_TRUE(ReparerBase());

  ASSERT_EQ(dialogs.messages().size(), 1);
  const QString texte = dialogs.lastMessage();
  QSet<long long> restants;
  {
    auto q = core::db().query(QStringLiteral("SELECT \"no_int_adher\" FROM \"adher\""));
    for (int k = 0; k < q.count(); ++k) {
      q.moveTo(k);
      restants.insert(q.field(0).toLongLong());
    }
  }
  ASSERT_LT(restants.size(), 600);
  const auto nommant = [&](const std::vector<Circulation::Pret>& lignes) {
    return std::count_if(lignes.begin(), lignes.end(), [&](const auto& p) { return !restants.contains(p.membre); });
  };
  const long long prets = nommant(avant.prets), reservations = nommant(avant.reservations),
                  historique = nommant(avant.historique);
  ASSERT_GT(prets, 0);
  ASSERT_GT(reservations, 0);
  EXPECT_TRUE(texte.contains(QStringLiteral("\nKept, though they name a member or a document the repair could not "
                                            "bring back (nothing was deleted for them):")))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("\n  loans: %1. The desk takes back a document lent to a member who is "
                                            "gone, naming the borrower by number;")
                                 .arg(prets)))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("\n  reservations: %1. ").arg(reservations)));
  EXPECT_TRUE(texte.contains(QStringLiteral("\n  places in documents' reservation queues: %1. ").arg(reservations)));
  EXPECT_TRUE(texte.contains(QStringLiteral("\n  loan history: %1. The histories name a member or a document that is "
                                            "gone by its number.")
                                 .arg(historique)))
      << texte.toStdString();
  // Nothing was deleted for them.
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"AdherDoc\"")).toLongLong(),
            qint64(avant.historique.size()));
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Pret\"")).toLongLong(), qint64(avant.prets.size()));

  // The loans' only page.
  const auto loans = pagesFeuilles(QStringLiteral("Pret"));
  ASSERT_EQ(loans.size(), 1);
  abimerPages({loans[0].first});
  dialogs.clear();
  dialogs.answer(platform::ui::Answer::Yes);  // every loan is gone: asked first

  EXPECT_TRUE(ReparerBase());

  EXPECT_TRUE(dialogs.lastMessage().contains(
      QStringLiteral("\nDocuments marked on loan that no current loan names: 30. The desk refuses to lend them until "
                     "they are returned, and takes them back as any other; neither their borrowers' loans nor the "
                     "recalls show them until the \"Take out\" rebuild.")))
      << dialogs.lastMessage().toStdString();
}

// Every table the schema makes, the engine's own tables for the word index included, has a
// label in both languages (a repair names any of them), and each rebuild step one link table
// that the schema has.
TEST_F(CompactionTest, EveryTableOfTheCatalogueHasItsLabelInBothLanguages) {
  auto q = core::db().query(
      QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
  ASSERT_GT(q.count(), 31);
  for (int k = 0; k < q.count(); ++k) {
    q.moveTo(k);
    const QString nom = q.field(0).toString();
    const core::TableCatalogue* t = core::TableDuCatalogue(nom);
    ASSERT_NE(t, nullptr) << nom.toStdString();
    EXPECT_GT(std::strlen(t->francais), 0u) << nom.toStdString();
    EXPECT_GT(std::strlen(t->anglais), 0u) << nom.toStdString();
    core::Langue = QStringLiteral("1");
    EXPECT_EQ(core::LibelleTable(nom), QString::fromUtf8(t->francais));
    core::Langue = QStringLiteral("3");
    EXPECT_EQ(core::LibelleTable(nom), QString::fromUtf8(t->anglais));
  }
  for (int etape = 1; etape <= 12; ++etape) {
    const core::TableCatalogue& liens = core::TableLiensEtape(etape);
    ASSERT_NE(liens.colonneDocument, nullptr) << etape;
    EXPECT_TRUE(core::db().hasTable(QString::fromUtf8(liens.nom))) << etape;
  }
}

// The settings screen's repair opens the catalogue again as start-up does: a file that cannot
// be opened afterwards is refused as start-up refuses it, and the repair is not offered again.
TEST_F(CompactionTest, AFailedReopeningAfterTheRepairIsSaidAsStartUpSaysIt) {
  CrochetEtape = [this](Etape e) {
    if (e != Etape::Verification) return;
    // Found sound, then its header is lost before it is opened again.
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(16, 'x'));
  };
  EXPECT_FALSE(ReparerBase());
  CrochetEtape = {};

  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral(" is sound: nothing was changed.")));
  EXPECT_TRUE(dialogs.messages()[1].startsWith(QStringLiteral("The Lexora.mdb file in the directory ") +
                                               QDir::toNativeSeparators(QDir::currentPath()) +
                                               QStringLiteral(" is not a database the program can use.\nError ")))
      << dialogs.messages()[1].toStdString();
  EXPECT_EQ(core::BaseOuverte, "N");
}

}  // namespace
