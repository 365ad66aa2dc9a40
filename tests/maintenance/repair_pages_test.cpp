// The repair on a generated catalogue damaged page by page, as a disk or a crash would:
// every row that lies on a page still readable comes back, and the message counts the rest.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/database.h"
#include "core/schema_text.h"
#include "core/settings.h"
#include "fixture.h"
#include "generator.h"
#include "maintenance/compaction.h"
#include "maintenance/row_copy.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"

using namespace maintenance;

namespace {

using Lignes = QMap<QString, QMap<long long, QString>>;  // table -> row number -> values

constexpr int kDocuments = 3000;

class RepairPagesTest : public testsupport::DbTest {
 protected:
  // One generated catalogue for the whole suite, copied into each test's data directory.
  static QTemporaryDir* modele;

  static void TearDownTestSuite() {
    delete modele;
    modele = nullptr;
  }

  void SetUp() override {
    DbTest::SetUp();
    core::RepertoireDonnees = dir.path() + QDir::separator();
    if (!modele) {
      benchsupport::Generateur g(kDocuments, 0xDA3Aull);
      benchsupport::GenererCatalogue(g, kDocuments, false);
      core::FermerBase();
      modele = new QTemporaryDir;
      ASSERT_TRUE(QFile::copy(base(), modele->filePath(QStringLiteral("Lexora.mdb"))));
      core::OuvrirBase();
    } else {
      restaurer();
    }
  }

  // The generated catalogue, as it was before any damage.
  void restaurer() {
    core::FermerBase();
    for (const QString& f : {base(), dataPath(kCopieTravail)}) QFile::remove(f);
    ASSERT_TRUE(QFile::copy(modele->filePath(QStringLiteral("Lexora.mdb")), base()));
    core::OuvrirBase();
    dialogs.clear();
  }
  void TearDown() override {
    core::RepertoireDonnees.clear();
    DbTest::TearDown();
  }

  QString base() const { return dataPath(QStringLiteral("Lexora.mdb")); }

  static long long nombre(const QString& sql, const QVariantList& p = {}) {
    return core::db().scalar(sql, p).toLongLong();
  }

  // Every row of every table of a database, by row number.
  static Lignes lignesDe(platform::db::Database& d) {
    Lignes r;
    for (const char* t : core::kTables) {
      const QString table = QString::fromUtf8(t);
      auto q = d.query(QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(table));
      for (int k = 0; k < q.count(); ++k) {
        q.moveTo(k);
        QStringList champs;
        for (int i = 1; i < q.fieldCount(); ++i)
          champs << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).toString());
        r[table][q.field(0).toLongLong()] = champs.join(QLatin1Char('|'));
      }
    }
    return r;
  }

  static long long taillePage() { return nombre(QStringLiteral("PRAGMA page_size")); }
  static long long racine(const QString& nom) {
    return nombre(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {nom});
  }
  // A page of a table or an index by its kind ('internal' or 'leaf'), the root left out.
  static long long page(const QString& nom, const QString& sorte, int rang = 0) {
    return nombre(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? AND path <> '/' "
                                 "ORDER BY path LIMIT 1 OFFSET ?"),
                  {nom, sorte, rang});
  }
  // The rows of a table leaf page, by row number (read before it is damaged).
  static QList<long long> numerosSurPage(const QString& table, long long p) {
    QList<long long> r;
    // dbstat gives no row numbers: the leaf's rows are the ones a read in row order meets
    // between the leaves before it and the ones after.
    long long avant = nombre(QStringLiteral("SELECT coalesce(sum(ncell), 0) FROM (SELECT ncell, path FROM dbstat "
                                            "WHERE name = ? AND pagetype = 'leaf' ORDER BY path) WHERE path < "
                                            "(SELECT path FROM dbstat WHERE name = ? AND pageno = ?)"),
                             {table, table, p});
    const long long n = nombre(QStringLiteral("SELECT ncell FROM dbstat WHERE name = ? AND pageno = ?"), {table, p});
    auto rangees = core::db().query(QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid LIMIT ? OFFSET ?").arg(table),
                                    {n, avant});
    for (int k = 0; k < rangees.count(); ++k) {
      rangees.moveTo(k);
      r << rangees.field(0).toLongLong();
    }
    return r;
  }

  // Writes over each page of the closed file (from `decalage` in the page), then opens it
  // again when `rouvrir`.
  void ecraser(const QList<long long>& pages, int decalage = 0, bool rouvrir = true) {
    const long long taille = taillePage();
    core::FermerBase();
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    for (long long p : pages) {
      ASSERT_TRUE(f.seek((p - 1) * taille + decalage));
      f.write(QByteArray(int(taille) - decalage, '\xA5'));
    }
    f.close();
    if (rouvrir) core::OuvrirBase();
  }

  // The rows of the repaired database against the ones before: each row kept as it was,
  // and the rows of `perdues` gone (table -> row numbers); a table of `partielles` may have
  // lost any of its rows, but holds no other.
  static void comparer(const Lignes& avant, const Lignes& apres, const QMap<QString, QList<long long>>& perdues,
                       const QStringList& partielles = {}) {
    for (auto t = avant.begin(); t != avant.end(); ++t) {
      QMap<long long, QString> attendues = t.value();
      for (long long n : perdues.value(t.key())) attendues.remove(n);
      const QMap<long long, QString> obtenues = apres.value(t.key());
      if (!partielles.contains(t.key())) {
        EXPECT_EQ(obtenues.size(), attendues.size()) << t.key().toStdString();
      }
      long long differentes = 0;
      for (auto l = obtenues.begin(); l != obtenues.end(); ++l) differentes += attendues.value(l.key()) != l.value();
      EXPECT_EQ(differentes, 0) << t.key().toStdString();
    }
  }

  // The repair's message; a repair that could not copy every row keeps the file as it was
  // under a name of its own, dated by the fixture's clock.
  QString message(const QString& perdues, bool gardee = false) const {
    const QString debut = QStringLiteral("The database ") + QFileInfo(base()).absoluteFilePath() + perdues;
    if (!gardee)
      return debut + QStringLiteral("\nThe database as it was before is in ") +
             QFileInfo(dataPath(kSauvegarde)).absoluteFilePath();
    return debut + QStringLiteral("\nThe database as it was before is kept in ") +
           QFileInfo(dataPath(kPrefixeAvantReparation + QStringLiteral("20260314-103000.bak"))).absoluteFilePath() +
           QStringLiteral(", which no later compaction or repair writes over.");
  }

  // The copy of a file the program could not open, made as the repair makes it.
  struct CopieDirecte {
    Recopie recopie;
    std::unique_ptr<platform::db::Database> copie;
  };
  CopieDirecte recopierDirectement() {
    core::FermerBase();
    const QString chemin = dataPath(kCopieTravail);
    platform::db::Database::create(chemin, core::TexteSchema()).reset();
    sqlite3 *source = nullptr, *copie = nullptr;
    EXPECT_EQ(sqlite3_open_v2(base().toUtf8().constData(), &source, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_open_v2(chemin.toUtf8().constData(), &copie, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    platform::db::registerCollation(copie);
    CopieDirecte r;
    r.recopie = RecopierLignes(source, copie);
    sqlite3_close(source);
    sqlite3_close(copie);
    r.copie = platform::db::Database::open(chemin);
    return r;
  }
};

QTemporaryDir* RepairPagesTest::modele = nullptr;

// The damage that hits pages holding no row (a root or an inner page) loses nothing; a leaf
// loses its own rows, counted by the indexes of its table.
TEST_F(RepairPagesTest, EveryRowOnAnIntactPageIsBack) {
  const long long livres = nombre(QStringLiteral("SELECT count(*) FROM Livre"));
  ASSERT_EQ(livres, kDocuments);
  const Lignes avant = lignesDe(core::db());
  const long long interieure = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  ASSERT_GT(interieure, 0) << "the document tree has three levels";
  const long long feuille = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  const QList<long long> surFeuille = numerosSurPage(QStringLiteral("Livre"), feuille);
  ASSERT_GT(surFeuille.size(), 0);
  const long long cllma = racine(QStringLiteral("cllma"));
  ASSERT_GT(nombre(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = 'cllma' AND pagetype = 'leaf'")), 1);

  const struct {
    const char* nom;
    QList<long long> pages;
    QMap<QString, QList<long long>> perdues;
    QString texte;
  } cas[] = {
      {"the Livre root page", {racine(QStringLiteral("Livre"))}, {}, QStringLiteral(
          " was repaired: every row was copied into a new database, whose indexes were built again. Rows that could "
          "not be read: 0.")},
      {"an inner page of Livre", {interieure}, {}, QStringLiteral(
          " was repaired: every row was copied into a new database, whose indexes were built again. Rows that could "
          "not be read: 0.")},
      {"the root and a leaf of Livre", {racine(QStringLiteral("Livre")), feuille}, {{QStringLiteral("Livre"), surFeuille}},
       QStringLiteral(" was repaired: every row that could be read was copied into a new database. Rows that could "
                      "not be read:\n  Livre: %1\nTick on the settings screen, to rebuild them: Title, Author, "
                      "Publisher, Collection, Subject, Classification, Cln par Book Dewey, Stock Place.")
           .arg(surFeuille.size())},
      // A link table's pages fit the columns of four other link tables: the trees of those,
      // read whole, own every page of theirs.
      {"the cllma root page", {cllma}, {}, QStringLiteral(
          " was repaired: every row was copied into a new database, whose indexes were built again. Rows that could "
          "not be read: 0.")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    ecraser(c.pages);

    EXPECT_TRUE(ReparerBase());

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage().toStdString(), message(c.texte, !c.perdues.isEmpty()).toStdString());
    EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(core::db()), c.perdues);
  }
}

// Child numbers damaged into the number of another table's leaf, one way and the other (the
// document tree into a link table's last leaf, the link table's into a document leaf): a
// leaf whose row numbers do not lie where the tree would have them stays its own table's,
// and each leaf no longer named comes back from its columns.
TEST_F(RepairPagesTest, AChildNumberDamagedIntoAnotherTablesPageIsNotFollowed) {
  const Lignes avant = lignesDe(core::db());
  const long long taille = taillePage();
  const long long livre = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  const long long cllma = racine(QStringLiteral("cllma"));
  const long long derniereCllma = nombre(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'cllma' AND pagetype "
                                                        "= 'leaf' ORDER BY path DESC LIMIT 1"));
  ASSERT_GT(numerosSurPage(QStringLiteral("cllma"), derniereCllma).first(), kDocuments);
  const long long feuilleLivre = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  core::FermerBase();
  QFile f(base());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // The child number of cell `rang` of an inner page (its pointers after a 12-byte header).
  const auto rediriger = [&](long long interieure, int rang, long long vers) {
    const long long debut = (interieure - 1) * taille;
    ASSERT_TRUE(f.seek(debut + 3));
    const QByteArray n = f.read(2);
    const int cellules = (uchar(n[0]) << 8) | uchar(n[1]);
    ASSERT_TRUE(f.seek(debut + 12 + 2 * (rang < 0 ? cellules - 1 : rang)));
    const QByteArray pointeur = f.read(2);
    ASSERT_TRUE(f.seek(debut + ((uchar(pointeur[0]) << 8) | uchar(pointeur[1]))));
    const char numero[4] = {char(vers >> 24), char(vers >> 16), char(vers >> 8), char(vers)};
    f.write(numero, 4);
  };
  rediriger(livre, 0, derniereCllma);
  rediriger(cllma, -1, feuilleLivre);
  f.close();
  core::OuvrirBase();

  EXPECT_TRUE(ReparerBase());

  EXPECT_EQ(dialogs.lastMessage().toStdString(),
            message(QStringLiteral(" was repaired: every row was copied into a new database, whose indexes were built "
                                   "again. Rows that could not be read: 0."))
                .toStdString());
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(core::db()), {});
}

// Rows deleted before the damage lie on pages of the free list, or in a page's free space
// that no cell pointer names: with the tree and the indexes of the table gone, they stay
// deleted.
TEST_F(RepairPagesTest, DeletedRowsDoNotComeBack) {
  auto& d = core::db();
  // The deleted rows' bytes stay where they were, as on an engine built without secure delete.
  d.exec(QStringLiteral("PRAGMA secure_delete = OFF"));
  d.exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre <= 400 OR No_int_livre % 7 = 0"));
  const Lignes avant = lignesDe(d);
  ASSERT_GT(nombre(QStringLiteral("PRAGMA freelist_count")), 0);
  ecraser({racine(QStringLiteral("Livre")), racine(QStringLiteral("ix_Livre_No_int_livre")),
           racine(QStringLiteral("ix_Livre_codbarre"))});

  EXPECT_TRUE(ReparerBase());

  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("\n  Livre: unknown number")))
      << dialogs.lastMessage().toStdString();
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(core::db()), {});
}

// The rows of two tables of the same columns whose trees are both gone could belong to
// either: left out and counted, never put in the other table.
TEST_F(RepairPagesTest, RowsThatFitTwoTablesAreLeftOutAndCounted) {
  const Lignes avant = lignesDe(core::db());
  ecraser({racine(QStringLiteral("cllma")), racine(QStringLiteral("clled"))});
  // Every row of one of them may be among those left out: the copy is put in place on Yes.
  dialogs.answer(platform::ui::Answer::Yes);

  EXPECT_TRUE(ReparerBase());

  const Lignes apres = lignesDe(core::db());
  const QString texte = dialogs.lastMessage();
  long long laissees = 0;
  for (const char* t : {"cllma", "clled"}) {
    const QString table = QString::fromUtf8(t);
    const long long perdues = avant[table].size() - apres[table].size();
    EXPECT_GT(perdues, 0) << t;
    laissees += perdues;
    EXPECT_TRUE(texte.contains(QStringLiteral("\n  %1: %2").arg(table).arg(perdues))) << texte.toStdString();
  }
  EXPECT_TRUE(texte.contains(QStringLiteral("Rows read that could belong to more than one table (clled, cllma), left "
                                            "out: %1").arg(laissees)))
      << texte.toStdString();
  comparer(avant, apres, {}, {QStringLiteral("cllma"), QStringLiteral("clled")});
}

// A file whose schema pages, settings page or end are gone cannot be opened by the program;
// its rows are read from the file itself. The settings row, which no index follows, is lost
// in a number no one can tell.
TEST_F(RepairPagesTest, TheFirstPagePastItsHeaderTheSettingsPageAndACutEndLoseOnlyTheirRows) {
  const Lignes avant = lignesDe(core::db());
  ASSERT_GT(nombre(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = 'sqlite_schema'")), 1)
      << "the first page holds no schema row of its own";
  const long long taille = taillePage();
  const long long pages = nombre(QStringLiteral("PRAGMA page_count"));
  const QString derniere =
      core::db().scalar(QStringLiteral("SELECT name FROM dbstat WHERE pageno = ?"), {pages}).toString();
  const QString sorte =
      core::db().scalar(QStringLiteral("SELECT pagetype FROM dbstat WHERE pageno = ?"), {pages}).toString();
  QMap<QString, QList<long long>> surLaDerniere;
  if (sorte == QLatin1String("leaf") && avant.contains(derniere))
    surLaDerniere[derniere] = numerosSurPage(derniere, pages);
  const long long parametres = racine(QStringLiteral("Paramètres"));

  const struct {
    const char* nom;
    std::function<void()> abimer;
    QMap<QString, QList<long long>> perdues;
    QMap<QString, long long> compte;  // the counts of the message
  } cas[] = {
      {"first page past its header", [&] { ecraser({1}, 100, false); }, {}, {}},
      {"settings page", [&] { ecraser({parametres}, 0, false); }, {{QStringLiteral("Paramètres"), {1}}},
       {{QStringLiteral("Paramètres"), -1}}},
      {"cut by one page",
       [&] {
         core::FermerBase();
         ASSERT_TRUE(QFile::resize(base(), QFileInfo(base()).size() - taille));
       },
       surLaDerniere,
       {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.nom) + " (last page: " + derniere.toStdString() + " " + sorte.toStdString() + ")");
    restaurer();
    c.abimer();
    const CopieDirecte r = recopierDirectement();
    QMap<QString, long long> compte = c.compte;
    for (auto t = c.perdues.begin(); t != c.perdues.end(); ++t)
      if (!compte.contains(t.key())) compte[t.key()] = t.value().size();
    QMap<QString, long long> dit;
    for (const LignesPerdues& p : r.recopie.perdues) dit[p.table] = p.nombre;
    EXPECT_EQ(dit, compte);
    EXPECT_EQ(r.copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(*r.copie), c.perdues);
  }
}

// A row longer than a page lies partly on its overflow pages, read with it; a chain that
// comes back to its own page loses its row only, counted.
TEST_F(RepairPagesTest, ALongRowComesBackWithItsOverflowPagesAndALoopingChainLosesItsRowOnly) {
  const QString longueA(9000, QLatin1Char('a')), longueB(9000, QLatin1Char('b'));
  core::db().exec(QStringLiteral("UPDATE Livre SET Notes = ? WHERE No_int_livre = 10"), {longueA});
  core::db().exec(QStringLiteral("UPDATE Livre SET Notes = ? WHERE No_int_livre = 20"), {longueB});
  const Lignes avant = lignesDe(core::db());
  const long long taille = taillePage(), livre = racine(QStringLiteral("Livre"));
  const long long rowid20 = nombre(QStringLiteral("SELECT rowid FROM Livre WHERE No_int_livre = 20"));
  ecraser({livre}, 0, false);
  // Every overflow page of document 20 names itself as the next one.
  QFile f(base());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QByteArray octets = f.readAll();
  int bouclees = 0;
  for (long long p = 2; p * taille <= octets.size(); ++p) {
    if (octets.mid(int((p - 1) * taille + 4), 64) != QByteArray(64, 'b')) continue;
    const char suivante[4] = {char(p >> 24), char(p >> 16), char(p >> 8), char(p)};
    ASSERT_TRUE(f.seek((p - 1) * taille));
    f.write(suivante, 4);
    ++bouclees;
  }
  f.close();
  ASSERT_GE(bouclees, 2);

  const CopieDirecte r = recopierDirectement();

  ASSERT_EQ(r.recopie.perdues.size(), 1u);
  EXPECT_EQ(r.recopie.perdues[0].table, QStringLiteral("Livre"));
  EXPECT_EQ(r.recopie.perdues[0].nombre, 1);
  EXPECT_EQ(r.copie->scalar(QStringLiteral("SELECT Notes FROM Livre WHERE No_int_livre = 10")).toString(), longueA);
  EXPECT_EQ(r.copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(*r.copie), {{QStringLiteral("Livre"), {rowid20}}});
}

// Bytes scrambled anywhere in the file (page headers, cell pointers, record headers, child
// and overflow page numbers): the copy never reads out of its page, never loops, and is sound.
TEST_F(RepairPagesTest, ScrambledBytesAnywhereGiveASoundCopy) {
  for (quint32 graine = 1; graine <= 8; ++graine) {
    SCOPED_TRACE(graine);
    restaurer();
    const long long taille = taillePage(), pages = nombre(QStringLiteral("PRAGMA page_count"));
    core::FermerBase();
    QRandomGenerator alea(graine);
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    for (int i = 0; i < 40; ++i) {
      const long long p = 1 + alea.bounded(int(pages));
      const int debut = p == 1 ? 100 : 0;
      ASSERT_TRUE(f.seek((p - 1) * taille + debut + alea.bounded(int(taille) - debut - 64)));
      QByteArray bruit(1 + alea.bounded(64), Qt::Uninitialized);
      for (char& c : bruit) c = char(alea.bounded(256));
      f.write(bruit);
    }
    f.close();

    const CopieDirecte r = recopierDirectement();

    EXPECT_EQ(r.copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_GT(r.recopie.lignes, 0);
  }
}

// The copy carries the key version of the rows it holds: an older catalogue stays older,
// and has its keys made again at its next open.
TEST_F(RepairPagesTest, TheKeyVersionGoesWithTheRows) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    restaurer();
    core::db().exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    ecraser({racine(QStringLiteral("Livre"))});
    EXPECT_TRUE(ReparerBase());
    EXPECT_EQ(nombre(QStringLiteral("PRAGMA user_version")), version);
  }
}

// A file from before the one-loan rule: of two current loans of a document, the one lent
// first is kept (by the history's loan date, then by row number), the other is counted and
// the loans group is named for the rebuild.
TEST_F(RepairPagesTest, ADocumentLentTwiceKeepsItsEarliestLoan) {
  auto& d = core::db();
  d.exec(QStringLiteral("DROP INDEX ux_Pret_no_livre"));
  for (const char* sql : {
           // Document 5: member 2's loan, the later row, was made first.
           "INSERT INTO Pret (rowid, no_livre, No_adher, date_retour) VALUES (1, 5, 1, '2026-03-01')",
           "INSERT INTO Pret (rowid, no_livre, No_adher, date_retour) VALUES (2, 5, 2, '2026-03-20')",
           "INSERT INTO AdherDoc VALUES (1, 5, '2026-02-10 09:00:00')",
           "INSERT INTO AdherDoc VALUES (2, 5, '2025-11-02 09:00:00')",
           "INSERT INTO AdherDoc VALUES (2, 5, '2026-01-08 09:00:00')",
           // Document 9: no history, the first row is kept.
           "INSERT INTO Pret (rowid, no_livre, No_adher, date_retour) VALUES (3, 9, 3, '2026-03-05')",
           "INSERT INTO Pret (rowid, no_livre, No_adher, date_retour) VALUES (4, 9, 4, '2026-03-02')",
           "INSERT INTO Pret (rowid, no_livre, No_adher, date_retour) VALUES (5, 12, 4, '2026-03-02')",
       })
    d.exec(QString::fromUtf8(sql));
  ecraser({racine(QStringLiteral("Livre"))});

  EXPECT_TRUE(ReparerBase());

  EXPECT_EQ(dialogs.lastMessage().toStdString(),
            message(QStringLiteral(" was repaired: every row that could be read was copied into a new database. Rows "
                                   "that could not be read: 0.\nSecond current loans of one document, not copied (the "
                                   "earliest is kept): 2\nTick on the settings screen, to rebuild them: Take out."),
                    true)
                .toStdString());
  auto q = core::db().query(QStringLiteral("SELECT rowid FROM Pret ORDER BY rowid"));
  QList<long long> gardes;
  for (int k = 0; k < q.count(); ++k) {
    q.moveTo(k);
    gardes << q.field(0).toLongLong();
  }
  EXPECT_EQ(gardes, (QList<long long>{2, 3, 5}));
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

}  // namespace
