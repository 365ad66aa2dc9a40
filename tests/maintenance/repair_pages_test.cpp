// The repair on a generated catalogue damaged page by page, as a disk, a crash or a
// misdirected write would: every row that lies on a page still readable comes back, in the
// table it belongs to and none made up, and the message counts the rest.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/catalogue_tables.h"
#include "core/database.h"
#include "core/schema_text.h"
#include "core/settings.h"
#include "fixture.h"
#include "generator.h"
#include "maintenance/compaction.h"
#include "maintenance/row_copy.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

using namespace maintenance;

namespace {

using Lignes = QMap<QString, QMap<long long, QString>>;  // table -> row number -> values

constexpr int kDocuments = 3000;
// The desk's tables, filled beside the documents.
constexpr int kMembres = 600, kPrets = 193, kHistorique = 3793, kReservations = 40;

// Members, their loans, the loan history and reservations, with the counters the desk keeps
// (holdings and members in stat_fonds, documents out in the all-time statistics row).
void ajouterCirculation() {
  auto& d = core::db();
  platform::db::Transaction tx(d);
  for (int i = 1; i <= kMembres; ++i) {
    const QString nom = QStringLiteral("MEMBRE%1").arg(i, 4, 10, QLatin1Char('0'));
    d.exec(
        QStringLiteral("INSERT INTO adher (no_int_adher, Typadher, CodeBarre, NomAdher, \"Prénomadher\", "
                       "NomAdherComp, \"Prénom_Comp\", Adresse1, CodePostal, Ville, \"DateCréat\", NbDocEmprunt, "
                       "NbDocReserv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2024-09-02', 0, 0)"),
        {i, i % 3 ? QStringLiteral("A") : QStringLiteral("J"), QStringLiteral("9%1").arg(i, 12, 10, QLatin1Char('0')),
         nom.leftJustified(50), QStringLiteral("Prénom %1").arg(i).leftJustified(30), nom.leftJustified(20),
         QStringLiteral("PRENOM").leftJustified(10), QStringLiteral("%1 rue des Lilas").arg(i).leftJustified(30),
         QStringLiteral("75011").leftJustified(15), QStringLiteral("Paris").leftJustified(30)});
  }
  for (int i = 0; i < kHistorique; ++i)
    d.exec(QStringLiteral("INSERT INTO AdherDoc VALUES (?, ?, ?)"), {1 + i % kMembres, 1 + (i * 7) % kDocuments,
                                                                     QStringLiteral("2025-%1-%2 10:00:00")
                                                                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                                                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))});
  for (int i = 0; i < kPrets; ++i) {
    const int document = 1 + i * 13, membre = 1 + (i * 3) % kMembres;
    d.exec(QStringLiteral("INSERT INTO Pret VALUES (?, ?, '2026-04-01')"), {document, membre});
    d.exec(QStringLiteral("UPDATE Livre SET Emprunteur = ?, dispo = 'N' WHERE No_int_livre = ?"), {membre, document});
  }
  for (int i = 0; i < kReservations; ++i)
    d.exec(QStringLiteral("INSERT INTO reservation VALUES (?, ?, '2026-03-10')"), {1 + i * 13, 1 + (i * 5) % kMembres});
  d.exec(
      QStringLiteral("INSERT INTO stat_fonds SELECT support, sum(coalesce(Section, '') = 'J'), "
                     "sum(coalesce(Section, '') <> 'J') "
                     "FROM Livre GROUP BY support"));
  d.exec(QStringLiteral("INSERT INTO stat_fonds SELECT '0', sum(Typadher = 'J'), sum(Typadher <> 'J') FROM adher"));
  d.exec(QStringLiteral("INSERT INTO statistiques VALUES ('TTTT', '00', 'L', ' ', 'TTT', ?, 0, ?, 0)"),
         {kPrets, kPrets});
  tx.commit();
}

class RepairPagesTest : public testsupport::DbTest {
 protected:
  // One generated catalogue for the whole suite, copied into each test's data directory.
  static QTemporaryDir* modele;
  // Its first page as it was written before the desk's tables were filled.
  static QByteArray premierePageAncienne;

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
      ASSERT_EQ(taillePage(), 4096) << "the page helpers read pages of 4096 bytes";
      core::FermerBase();
      premierePageAncienne = lirePage(1);
      core::OuvrirBase();
      ajouterCirculation();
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

  // The first column of every row of a query.
  static QList<long long> nombres(const QString& sql) {
    QList<long long> r;
    auto q = core::db().query(sql);
    for (int k = 0; k < q.count(); ++k) {
      q.moveTo(k);
      r << q.field(0).toLongLong();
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

  // A page of the closed file, and the same written back.
  QByteArray lirePage(long long p) const {
    QFile f(base());
    if (!f.open(QIODevice::ReadOnly) || !f.seek((p - 1) * 4096)) return {};
    return f.read(4096);
  }
  void ecrire(long long position, const QByteArray& octets) const {
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(position));
    ASSERT_EQ(f.write(octets), octets.size());
  }
  void ecrirePage(long long p, const QByteArray& octets) const { ecrire((p - 1) * 4096, octets); }
  // Two pages of the closed file, each written where the other was.
  void echanger(long long a, long long b) const {
    const QByteArray pa = lirePage(a), pb = lirePage(b);
    ecrirePage(a, pb);
    ecrirePage(b, pa);
  }
  static QByteArray be32(long long n) {
    const char o[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return QByteArray(o, 4);
  }
  // The child number of cell `rang` of an inner table page (the right-most child for -1).
  void rediriger(long long interieure, int rang, long long vers) const {
    const QByteArray b = lirePage(interieure);
    const int cellules = (uchar(b[3]) << 8) | uchar(b[4]);
    if (rang < 0) {
      ecrire((interieure - 1) * 4096 + 8, be32(vers));
      return;
    }
    ASSERT_LT(rang, cellules);
    const int pointeur = (uchar(b[12 + 2 * rang]) << 8) | uchar(b[13 + 2 * rang]);
    ecrire((interieure - 1) * 4096 + pointeur, be32(vers));
  }

  // One value of the closed file's table list: the root page it gives `nom`.
  void nommerRacine(const QString& nom, long long page) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(base().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray sql =
        QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = %1 WHERE name = '%2';")
            .arg(page)
            .arg(nom)
            .toUtf8();
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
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

  // The repair of the closed file, which loses no row: the message says so, and every row is
  // back as it was.
  void reparerSansRienPerdre(const Lignes& avant) {
    EXPECT_TRUE(ReparerFichier(base()));
    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("Rows that could not be read: 0.")))
        << dialogs.lastMessage().toStdString();
    core::OuvrirBase();
    comparer(avant, lignesDe(core::db()), {});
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
QByteArray RepairPagesTest::premierePageAncienne;

// The damage that hits pages holding no row (a root or an inner page) loses nothing; a leaf
// loses its own rows, counted by the indexes of its table. The page overwritten is said.
TEST_F(RepairPagesTest, EveryRowOnAnIntactPageIsBack) {
  const long long livres = nombre(QStringLiteral("SELECT count(*) FROM Livre"));
  ASSERT_EQ(livres, kDocuments);
  const Lignes avant = lignesDe(core::db());
  const long long interieure = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  ASSERT_GT(interieure, 0) << "the document tree has three levels";
  const long long feuille = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  const QList<long long> surFeuille = numerosSurPage(QStringLiteral("Livre"), feuille);
  ASSERT_GT(surFeuille.size(), 0);
  // The history rows of the documents lost are kept, and said.
  QStringList numeros;
  for (const long long n : surFeuille) numeros << QString::number(n);
  const long long historique =
      nombre(QStringLiteral("SELECT count(*) FROM AdherDoc WHERE no_livre IN (%1)").arg(numeros.join(QLatin1Char(','))));
  ASSERT_EQ(nombre(QStringLiteral("SELECT count(*) FROM Pret WHERE no_livre IN (%1)").arg(numeros.join(QLatin1Char(',')))) +
                nombre(QStringLiteral("SELECT count(*) FROM reservation WHERE no_livre IN (%1)")
                           .arg(numeros.join(QLatin1Char(',')))),
            0);
  const long long cllma = racine(QStringLiteral("cllma"));
  ASSERT_GT(nombre(QStringLiteral("SELECT count(*) FROM dbstat WHERE name = 'cllma' AND pagetype = 'leaf'")), 1);

  const QString toutes = QStringLiteral(
      " was repaired: every row was copied into a new database, whose indexes were built again. Rows that could not "
      "be read: 0.\nPages that could not be read: 1");
  const struct {
    const char* nom;
    QList<long long> pages;
    QMap<QString, QList<long long>> perdues;
    QString texte;
  } cas[] = {
      {"the Livre root page", {racine(QStringLiteral("Livre"))}, {}, toutes},
      {"an inner page of Livre", {interieure}, {}, toutes},
      {"the root and a leaf of Livre",
       {racine(QStringLiteral("Livre")), feuille},
       {{QStringLiteral("Livre"), surFeuille}},
       QStringLiteral(" was repaired: every row that could be read was copied into a new database. Rows that could "
                      "not be read:\n  documents: %1\nPages that could not be read: 2%2\nTick on the settings screen, "
                      "to rebuild them: Title, Author, Publisher, Collection, Subject, Classification, Cln par Book "
                      "Dewey, Stock Place.")
           .arg(surFeuille.size())
           .arg(historique == 0 ? QString()
                                : QStringLiteral("\nKept, though they name a member or a document the repair could "
                                                 "not bring back (nothing was deleted for them):\n  loan history: "
                                                 "%1. The histories name a member or a document that is gone by its "
                                                 "number.")
                                      .arg(historique))},
      // A link table's pages fit the columns of four other link tables: the trees of those,
      // read whole, own every page of theirs.
      {"the cllma root page", {cllma}, {}, toutes},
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
  const long long livre = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  const long long cllma = racine(QStringLiteral("cllma"));
  const long long derniereCllma = nombre(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'cllma' AND pagetype "
                                                        "= 'leaf' ORDER BY path DESC LIMIT 1"));
  ASSERT_GT(numerosSurPage(QStringLiteral("cllma"), derniereCllma).first(), kDocuments);
  const long long feuilleLivre = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  core::FermerBase();
  rediriger(livre, 0, derniereCllma);
  const QByteArray racineCllma = lirePage(cllma);
  rediriger(cllma, ((uchar(racineCllma[3]) << 8) | uchar(racineCllma[4])) - 1, feuilleLivre);
  core::OuvrirBase();

  EXPECT_TRUE(ReparerBase());

  EXPECT_EQ(dialogs.lastMessage().toStdString(),
            message(QStringLiteral(" was repaired: every row was copied into a new database, whose indexes were built "
                                   "again. Rows that could not be read: 0."))
                .toStdString());
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(core::db()), {});
}

// Pages a misdirected write put where another table's tree reaches them: a row goes to a
// table only when it fits its columns and its indexes name it with its values, so no row of
// any table differs from the catalogue before the damage and none is made up. Swapped
// roots, an inner page swapped with another table's root, and right-most child numbers sent
// to a leaf whose row numbers lie past the parent's keys (the documents' to the loan
// history's last leaf, the authors' to the documents' last leaf, the publisher links' to the
// last leaf of the subject links, whose columns are the same).
TEST_F(RepairPagesTest, ARowGoesOnlyToTheTableItBelongsTo) {
  const Lignes avant = lignesDe(core::db());
  const long long livre = racine(QStringLiteral("Livre")), auteur = racine(QStringLiteral("Auteur"));
  const long long interieure = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  const auto derniereFeuille = [](const char* table) {
    return nombre(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path DESC "
                                 "LIMIT 1"),
                  {QString::fromUtf8(table)});
  };
  const long long historique = derniereFeuille("AdherDoc"), documents = derniereFeuille("Livre");
  const long long sujets = derniereFeuille("cllma"), editeurs = racine(QStringLiteral("clled"));
  ASSERT_EQ(nombre(QStringLiteral("SELECT pagetype FROM dbstat WHERE name = 'Auteur' AND path = '/'")), 0)
      << "the author tree has inner pages";
  const long long dernierAuteur = nombre(QStringLiteral("SELECT max(rowid) FROM Auteur"));
  ASSERT_GT(numerosSurPage(QStringLiteral("Livre"), documents).first(), dernierAuteur);
  ASSERT_GT(numerosSurPage(QStringLiteral("AdherDoc"), historique).first(), kDocuments);
  ASSERT_GT(numerosSurPage(QStringLiteral("cllma"), sujets).first(),
            nombre(QStringLiteral("SELECT max(rowid) FROM clled")));

  const struct {
    const char* nom;
    std::function<void()> abimer;
  } cas[] = {
      {"the roots of Livre and Auteur swapped", [&] { echanger(livre, auteur); }},
      {"an inner page of Livre swapped with the root of Auteur", [&] { echanger(interieure, auteur); }},
      {"the right-most child of the Livre root sent to the last AdherDoc leaf",
       [&] { rediriger(livre, -1, historique); }},
      {"the right-most child of the Auteur root sent to the last Livre leaf",
       [&] { rediriger(auteur, -1, documents); }},
      // Two tables of the same columns: their indexes tell their rows apart.
      {"the right-most child of the clled root sent to the last cllma leaf",
       [&] { rediriger(editeurs, -1, sujets); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    core::FermerBase();
    c.abimer();

    EXPECT_TRUE(ReparerFichier(base()));

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("Rows that could not be read: 0.")))
        << dialogs.lastMessage().toStdString();
    core::OuvrirBase();
    EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(core::db()), {});
  }
}

// The header's page count is a witness: a count halved by damage, or a first page left by an
// older write of the file (its header counts the pages of then), loses no page the file holds.
TEST_F(RepairPagesTest, EveryPageTheFileHoldsIsRead) {
  const Lignes avant = lignesDe(core::db());
  const long long pages = nombre(QStringLiteral("PRAGMA page_count"));
  const auto compte = [](const QByteArray& p) {
    return (qint64(uchar(p[28])) << 24) | (uchar(p[29]) << 16) | (uchar(p[30]) << 8) | uchar(p[31]);
  };
  ASSERT_LT(compte(premierePageAncienne), nombre(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = 'adher' "
                                                                "AND pagetype = 'leaf'")))
      << "the members lie past the pages the older first page counts";
  const struct {
    const char* nom;
    std::function<void()> abimer;
  } cas[] = {
      {"the count halved", [&] { ecrire(28, be32(pages / 2)); }},
      {"a first page from an older write", [&] { ecrirePage(1, premierePageAncienne); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    core::FermerBase();
    c.abimer();

    EXPECT_TRUE(ReparerFichier(base()));

    EXPECT_EQ(dialogs.lastMessage().toStdString(),
              message(QStringLiteral(" was repaired: every row was copied into a new database, whose indexes were "
                                     "built again. Rows that could not be read: 0."))
                  .toStdString());
    core::OuvrirBase();
    comparer(avant, lignesDe(core::db()), {});
  }
}

// The header's page size and page count are witnesses too: a size doubled (every block of the
// size it says still starts with a page) or a count no file could hold loses no row, says no
// page missing, and asks nothing.
TEST_F(RepairPagesTest, AHeaderLyingAboutThePageSizeOrThePageCountCostsNothing) {
  const Lignes avant = lignesDe(core::db());
  const struct {
    const char* nom;
    long long position;
    QByteArray octets;
    const char* illisibles;
  } cas[] = {
      {"a page size of 8192", 16, QByteArray::fromHex("2000"), ""},
      {"a page size of 1024", 16, QByteArray::fromHex("0400"), ""},
      {"a page count of 2250447550", 28, be32(2250447550), "\nPages that could not be read: 1"},
  };
  const long long racineLivre = racine(QStringLiteral("Livre"));
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    core::FermerBase();
    ecrire(c.position, c.octets);
    // The repair's connection takes a count past the end for the file's size; the count alone
    // is not damage it sees, and the documents' root is damaged beside it.
    if (c.position == 28) ecrirePage(racineLivre, QByteArray(4096, '\xA5'));

    EXPECT_TRUE(ReparerFichier(base()));

    EXPECT_EQ(dialogs.messages().join(QStringLiteral("\n--\n")).toStdString(),
              message(QStringLiteral(" was repaired: every row was copied into a new database, whose indexes were "
                                     "built again. Rows that could not be read: 0.") +
                      QString::fromUtf8(c.illisibles))
                  .toStdString());
    core::OuvrirBase();
    comparer(avant, lignesDe(core::db()), {});
  }
}

// A copy cut short in its last page leaves a file no page size divides: the pages still give
// their size, whatever the header says of it (a multiple, a fraction, nothing) or with the
// header gone, and the repair runs through. Only the torn page's rows are lost, counted, and
// the one page missing is said where the header counts it.
TEST_F(RepairPagesTest, ATornLastPageDoesNotHideThePageSize) {
  const Lignes avant = lignesDe(core::db());
  const long long pages = nombre(QStringLiteral("PRAGMA page_count"));
  const QString derniere =
      core::db().scalar(QStringLiteral("SELECT name FROM dbstat WHERE pageno = ?"), {pages}).toString();
  QMap<QString, QList<long long>> surLaDerniere;
  if (core::db().scalar(QStringLiteral("SELECT pagetype FROM dbstat WHERE pageno = ?"), {pages}).toString() ==
          QLatin1String("leaf") &&
      avant.contains(derniere))
    surLaDerniere[derniere] = numerosSurPage(derniere, pages);
  QString perdues;
  for (auto t = surLaDerniere.begin(); t != surLaDerniere.end(); ++t)
    perdues += QStringLiteral("\n  %1: %2").arg(core::LibelleTable(t.key())).arg(t.value().size());
  const QString manquante = QStringLiteral("\nPages missing at the end of the file, by the count in its header: 1");
  const struct {
    const char* nom;
    std::function<void()> abimer;
    bool compteeParLEntete;
  } cas[] = {
      {"a page size of 8192", [&] { ecrire(16, QByteArray::fromHex("2000")); }, true},
      {"a page size of 2048", [&] { ecrire(16, QByteArray::fromHex("0800")); }, true},
      {"a page size of 1024", [&] { ecrire(16, QByteArray::fromHex("0400")); }, true},
      {"a page size of 0", [&] { ecrire(16, QByteArray::fromHex("0000")); }, true},
      {"the first page zeroed", [&] { ecrirePage(1, QByteArray(4096, '\0')); }, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.nom) + " (last page: " + derniere.toStdString() + ")");
    restaurer();
    core::FermerBase();
    c.abimer();
    ASSERT_TRUE(QFile::resize(base(), pages * 4096 - 2048));

    EXPECT_TRUE(ReparerFichier(base()));

    const QString texte = dialogs.lastMessage();
    EXPECT_TRUE(texte.contains(QStringLiteral(" was repaired: ")) && texte.contains(perdues + QLatin1Char('\n')))
        << texte.toStdString();
    EXPECT_EQ(texte.contains(manquante), c.compteeParLEntete) << texte.toStdString();
    core::OuvrirBase();
    EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(core::db()), surLaDerniere);
  }
}

// With the header gone, the pages give their size where three in four of those the rule reads
// (pages 2 to 65) are tree pages: index pages zeroed, which hold no row, a quarter of them
// still leaves a file read at its own size, every row back; one more, and nothing says the
// file is made of database pages: the repair refuses it and leaves it as it was.
TEST_F(RepairPagesTest, WithoutItsHeaderAFileIsReadWhereThreeInFourOfItsPagesAreTreePages) {
  const Lignes avant = lignesDe(core::db());
  ASSERT_EQ(nombre(QStringLiteral("SELECT count(DISTINCT pageno) FROM dbstat WHERE pageno BETWEEN 2 AND 65 AND "
                                  "pagetype IN ('internal', 'leaf')")),
            64)
      << "every page the rule reads is a tree page";
  const QList<long long> index = nombres(
      QStringLiteral("SELECT DISTINCT pageno FROM dbstat WHERE pageno BETWEEN 2 AND 65 AND name IN (SELECT name "
                     "FROM sqlite_schema WHERE type = 'index') ORDER BY pageno DESC LIMIT 17"));
  ASSERT_EQ(index.size(), 17) << "seventeen index pages among the pages the rule reads";
  for (const int zeroes : {16, 17}) {
    SCOPED_TRACE(std::to_string(zeroes) + " index pages zeroed");
    restaurer();
    core::FermerBase();
    ecrirePage(1, QByteArray(4096, '\0'));
    for (const long long p : index.mid(0, zeroes)) ecrirePage(p, QByteArray(4096, '\0'));
    const QByteArray abimee = lirePage(1) + lirePage(index.first());

    const bool reparee = ReparerFichier(base());

    if (zeroes == 16) {
      EXPECT_TRUE(reparee);
      core::OuvrirBase();
      comparer(avant, lignesDe(core::db()), {});
      continue;
    }
    EXPECT_FALSE(reparee);
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QStringLiteral("Repair failed (the header of the file is destroyed")))
        << dialogs.lastMessage().toStdString();
    EXPECT_EQ(lirePage(1) + lirePage(index.first()), abimee);
  }
}

// A document leaf written over the page of the table list that names the documents, or the
// members: the file is still the program's, read with its own schema, each table the list no
// longer names found by its tree, and every row of every table comes back. Nothing checks a
// table found so (its indexes were named on the same page): the message never says every row
// was copied, nor an exact count for it. The page that names the members names the media and
// the free texts too, which have no row: with their table list's rows gone, an empty tree
// could be either's and nothing says they had none, so the copy is put in place on Yes.
TEST_F(RepairPagesTest, ADamagedTableListIsReadWithTheProgramsSchema) {
  const Lignes avant = lignesDe(core::db());
  const long long feuille = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  const QList<long long> listes =
      nombres(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf'"));
  for (const char* table : {"Livre", "adher"}) {
    SCOPED_TRACE(table);
    restaurer();
    core::FermerBase();
    if (table == std::string("adher")) dialogs.answer(platform::ui::Answer::Yes);
    const QByteArray nom = QByteArray("table") + table + table;
    long long liste = 0;
    for (long long p : listes)
      if (lirePage(p).contains(nom)) liste = p;
    ASSERT_GT(liste, 0);
    ecrirePage(liste, lirePage(feuille));

    EXPECT_TRUE(ReparerFichier(base()));

    EXPECT_TRUE(dialogs.allAnswered());
    const QString texte = dialogs.lastMessage();
    EXPECT_FALSE(texte.contains(QStringLiteral("every row was copied"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("\n  %1: unknown number\n")
                                   .arg(table == std::string("Livre") ? "documents" : "members")))
        << texte.toStdString();
    EXPECT_FALSE(texte.contains(QRegularExpression(QStringLiteral("\n  [a-z ]+: [0-9]")))) << texte.toStdString();
    for (const char* vide : {"media", "free texts"})
      EXPECT_EQ(texte.contains(QStringLiteral("\n  %1: ").arg(QString::fromUtf8(vide))), table != std::string("Livre"))
          << texte.toStdString();
    core::OuvrirBase();
    EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(core::db()), {});
  }
}

// An index entry that no longer matches its row (the member number of one entry of the
// members' number index changed) costs the row nothing: the member's page is the members'
// by its other rows, and the index is built anew.
TEST_F(RepairPagesTest, AnIndexEntryThatNoLongerMatchesItsRowCostsTheRowNothing) {
  const Lignes avant = lignesDe(core::db());
  ASSERT_EQ(nombre(QStringLiteral("SELECT rowid FROM adher WHERE no_int_adher = 42")), 42);
  const long long feuille =
      nombre(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'ix_adher_no_int_adher' AND pagetype = 'leaf' "
                            "ORDER BY path LIMIT 1"));
  core::FermerBase();
  // The entry (42, row 42): payload of 5 bytes, a header of 3 bytes, two one-byte integers.
  const QByteArray entree("\x05\x03\x01\x01\x2a\x2a", 6);
  const qsizetype k = lirePage(feuille).indexOf(entree);
  ASSERT_GT(k, 0);
  ecrire((feuille - 1) * 4096 + k + 4, QByteArray(1, '\x2b'));

  reparerSansRienPerdre(avant);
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
  // The holdings count, not kept by the deletion above, would have every deleted document
  // counted as lost: the copy is put in place on Yes.
  dialogs.answer(platform::ui::Answer::Yes);

  EXPECT_TRUE(ReparerBase());

  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("\n  documents: "))) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(core::db()), {});
}

// Two tables of the same columns whose trees are both gone: their indexes, which name each
// row with its values, give every row back to its own table. With the indexes gone too, the
// rows could belong to either: left out and counted, never put in the other table.
TEST_F(RepairPagesTest, RowsThatFitTwoTablesGoWhereTheirIndexesNameThemOrAreLeftOut) {
  const Lignes avant = lignesDe(core::db());
  QList<long long> racines{racine(QStringLiteral("cllma")), racine(QStringLiteral("clled"))};
  ecraser(racines);
  EXPECT_TRUE(ReparerBase());
  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("Rows that could not be read: 0.")))
      << dialogs.lastMessage().toStdString();
  comparer(avant, lignesDe(core::db()), {});

  restaurer();
  for (const char* i : {"ix_cllma_no_mat_auteurcomp_titre", "ix_cllma_no_mat_no_livre", "ix_cllma_no_livre",
                        "ix_clled_No_editeur_auteurcomp_titre", "ix_clled_No_editeur_no_livre", "ix_clled_no_livre"})
    racines << racine(QString::fromUtf8(i));
  ecraser(racines);
  // Every row of one of them may be among those left out: the copy is put in place on Yes.
  dialogs.answer(platform::ui::Answer::Yes);

  EXPECT_TRUE(ReparerBase());

  const Lignes apres = lignesDe(core::db());
  const QString texte = dialogs.lastMessage();
  for (const char* t : {"cllma", "clled"}) {
    const QString table = QString::fromUtf8(t);
    EXPECT_GT(avant[table].size() - apres[table].size(), 0) << t;
  }
  EXPECT_TRUE(texte.contains(QStringLiteral("\n  subject links: all its rows\n  publisher links: all its rows")))
      << texte.toStdString();
  EXPECT_TRUE(
      texte.contains(QStringLiteral("Rows read that could belong to more than one table (publisher links, "
                                    "subject links), left out: ")))
      << texte.toStdString();
  comparer(avant, apres, {}, {QStringLiteral("cllma"), QStringLiteral("clled")});
}

// Publishers and series have the same columns, and so, for short labels, have the Dewey
// entries; in each of them a heading's number is its row number, so the number's index of
// one names the rows of the others. Their heading indexes tell them apart: the roots of
// publishers and series swapped, a publisher leaf swapped with a series leaf, and Dewey
// entries whose tree and indexes are gone beside publishers or series whose tree is gone
// (as many series as Dewey entries, so that the series' numbers name them all), every row
// comes back to its own table and to no other.
TEST_F(RepairPagesTest, PublishersSeriesAndDeweyEntriesNeverTakeEachOthersRows) {
  const long long editeur = racine(QStringLiteral("Editeur")), collection = racine(QStringLiteral("Collection"));
  ASSERT_GT(page(QStringLiteral("Editeur"), QStringLiteral("leaf"), 1), 0) << "publishers fill several pages";
  ASSERT_GT(page(QStringLiteral("Collection"), QStringLiteral("leaf"), 1), 0) << "series fill several pages";
  ASSERT_EQ(nombre(QStringLiteral("SELECT count(*) FROM classif WHERE length(Libelle) > 20")), 0)
      << "the Dewey entries fit the publishers' columns";
  // A heading's number is its row number.
  for (const char* numero : {"No_int_editeur AS n FROM Editeur", "No_int_collec AS n FROM Collection",
                             "No_int_dewey AS n FROM classif"})
    ASSERT_EQ(nombre(QStringLiteral("SELECT count(*) FROM (SELECT rowid AS r, %1) WHERE r <> n")
                         .arg(QString::fromUtf8(numero))),
              0)
        << numero;
  const long long feuilleEditeur = page(QStringLiteral("Editeur"), QStringLiteral("leaf")),
                  feuilleCollection = page(QStringLiteral("Collection"), QStringLiteral("leaf"));
  const QList<long long> dewey{racine(QStringLiteral("classif")), racine(QStringLiteral("ix_classif_Dewey")),
                               racine(QStringLiteral("ix_classif_No_int_dewey"))};
  const auto effacer = [this](const QList<long long>& pages) {
    for (const long long p : pages) ecrirePage(p, QByteArray(4096, '\xA5'));
  };
  const auto autantDeSeries = [] {
    core::db().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT (SELECT max(rowid) FROM Collection) + 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < (SELECT max(rowid) FROM classif)) INSERT INTO Collection (rowid, No_int_collec, Collection, "
        "collec_comp) SELECT i, i, printf('%-70s', 'Serie ' || i), printf('%-20s', 'SERIE ' || i) FROM n"));
  };
  const struct {
    const char* nom;
    std::function<void()> preparer;
    std::function<void()> abimer;
  } cas[] = {
      {"the roots of Editeur and Collection swapped", {}, [&] { echanger(editeur, collection); }},
      {"the first leaves of Editeur and Collection swapped", {},
       [&] { echanger(feuilleEditeur, feuilleCollection); }},
      {"the Editeur tree gone with the classif tree and indexes", {}, [&] { effacer(dewey + QList{editeur}); }},
      {"the Collection tree gone with the classif tree and indexes", autantDeSeries,
       [&] { effacer(dewey + QList{collection}); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    if (c.preparer) c.preparer();
    const Lignes avant = lignesDe(core::db());
    core::FermerBase();
    c.abimer();

    const CopieDirecte r = recopierDirectement();

    EXPECT_EQ(r.recopie.ambigues, 0);
    EXPECT_EQ(r.copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(*r.copie), {});
  }
}

// The same roots swapped with the heading indexes of both gone: only the number's indexes
// are left, and they name the rows of either table. Those rows are left out and counted as
// lost for both, never given to one.
TEST_F(RepairPagesTest, RowsNoIndexCanTellBetweenTwoTablesGoToNeither) {
  const Lignes avant = lignesDe(core::db());
  const long long editeur = racine(QStringLiteral("Editeur")), collection = racine(QStringLiteral("Collection"));
  const long long titres = racine(QStringLiteral("ix_Editeur_editeurcomp_editeur")),
                  series = racine(QStringLiteral("ix_Collection_collec_comp_Collection"));
  core::FermerBase();
  echanger(editeur, collection);
  for (const long long p : {titres, series}) ecrirePage(p, QByteArray(4096, '\xA5'));

  const CopieDirecte r = recopierDirectement();

  const Lignes apres = lignesDe(*r.copie);
  EXPECT_GT(r.recopie.ambigues, 0);
  EXPECT_EQ(r.recopie.tablesAmbigues, (QStringList{QStringLiteral("Collection"), QStringLiteral("Editeur")}));
  QMap<QString, long long> perdues;
  for (const LignesPerdues& p : r.recopie.perdues) {
    EXPECT_EQ(p.compte, Compte::Exact) << p.table.toStdString();
    perdues[p.table] = p.nombre;
  }
  for (const char* t : {"Editeur", "Collection"}) {
    const QString table = QString::fromUtf8(t);
    EXPECT_GT(avant[table].size() - apres[table].size(), 0) << t;
    EXPECT_EQ(perdues.value(table), avant[table].size() - apres[table].size()) << t;
  }
  comparer(avant, apres, {}, {QStringLiteral("Editeur"), QStringLiteral("Collection")});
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
    QMap<QString, long long> compte;  // the counts of the message, -1 for an unknown number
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
    for (const LignesPerdues& p : r.recopie.perdues) dit[p.table] = p.compte == Compte::Inconnu ? -1 : p.nombre;
    EXPECT_EQ(dit, compte);
    EXPECT_EQ(r.copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    comparer(avant, lignesDe(*r.copie), c.perdues);
  }
}

// A row longer than a page lies partly on its overflow pages, read with it. A chain runs
// only over pages nothing else claims, each once, as many as the value needs: one that comes
// back to its own page, runs into the first page or another table's page, or into another
// chain's pages, loses its row (both rows for two chains that meet), counted, never copied
// with other bytes.
TEST_F(RepairPagesTest, OverflowChainsRunOnlyOverPagesNothingElseClaims) {
  auto& d = core::db();
  const int documents[] = {10, 20, 30, 40, 50, 60};
  for (int i = 0; i < 6; ++i)
    d.exec(QStringLiteral("UPDATE Livre SET Ext_collec = ? WHERE No_int_livre = ?"),
           {QString(9000, QLatin1Char(char('a' + i))), documents[i]});
  const Lignes avant = lignesDe(d);
  QList<long long> rowids;
  for (const int n : documents) rowids << nombre(QStringLiteral("SELECT rowid FROM Livre WHERE No_int_livre = ?"), {n});
  const long long membres = page(QStringLiteral("adher"), QStringLiteral("leaf"));
  core::FermerBase();
  QByteArray octets;
  {
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    octets = f.readAll();
  }
  // The overflow pages of document i, and the position of the number of its first one: the
  // last four bytes of the value's part on its leaf.
  const auto chaine = [&](int i) {
    QList<long long> r;
    for (long long p = 2; p * 4096 <= octets.size(); ++p)
      if (octets.mid(int((p - 1) * 4096 + 4), 64) == QByteArray(64, char('a' + i))) r << p;
    return r;
  };
  const auto premiere = [&](int i) -> std::pair<long long, long long> {
    for (long long p : chaine(i)) {
      const qsizetype k = octets.indexOf(QByteArray(16, char('a' + i)) + be32(p));
      if (k >= 0) return {k + 16, p};
    }
    return {-1, 0};
  };
  for (int i = 0; i < 6; ++i) ASSERT_GE(premiere(i).first, 0) << i;
  const auto boucler = [&](int i) {
    for (long long p : chaine(i)) ecrire((p - 1) * 4096, be32(p));
  };
  ecrire(premiere(0).first, be32(1));                   // into the first page
  ecrire(premiere(1).first, be32(membres));             // into the members' page
  ecrire(premiere(2).first, be32(premiere(3).second));  // into the next document's chain
  boucler(4);                                           // each page names itself
  // Document 60's value is whole: its row comes back.
  const QMap<QString, QList<long long>> perdues{{QStringLiteral("Livre"), rowids.mid(0, 5)}};

  const CopieDirecte r = recopierDirectement();

  ASSERT_EQ(r.recopie.perdues.size(), 1u);
  EXPECT_EQ(r.recopie.perdues[0].table, QStringLiteral("Livre"));
  EXPECT_EQ(r.recopie.perdues[0].nombre, 5);
  EXPECT_EQ(r.recopie.perdues[0].compte, Compte::Exact);
  EXPECT_EQ(r.copie->scalar(QStringLiteral("SELECT Ext_collec FROM Livre WHERE No_int_livre = 60")).toString(),
            QString(9000, QLatin1Char('f')));
  EXPECT_EQ(r.copie->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(*r.copie), perdues);
}

// A cell whose payload claims 2^63-1 bytes, with an overflow page number where its first part
// would end: its row alone is lost, counted by the indexes; no length made from it overflows.
TEST_F(RepairPagesTest, ACellClaimingAPayloadNoFileCouldHoldLosesOnlyItsRow) {
  const Lignes avant = lignesDe(core::db());
  const long long feuille = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  core::FermerBase();
  const QByteArray b = lirePage(feuille);
  // The cell nearest the page's start, whose first part has room to lie on the page.
  const int cellules = (uchar(b[3]) << 8) | uchar(b[4]);
  int cellule = 4096;
  for (int i = 0; i < cellules; ++i) cellule = std::min(cellule, (uchar(b[8 + 2 * i]) << 8) | uchar(b[9 + 2 * i]));
  int k = 0;
  while (uchar(b[cellule + k]) & 0x80) ++k;  // past the payload's length
  const int numero = cellule + k + 1;
  long long rowid = 0;
  int n = 0;
  do rowid = (rowid << 7) | (uchar(b[numero + n]) & 0x7f);
  while (uchar(b[numero + n++]) & 0x80);
  // The length on 9 bytes, the row number as it was; 2^63-1 bytes keep 489 of them on a page
  // of 4096, followed by the first overflow page's number.
  const int premierePartie = cellule + 9 + n;
  ASSERT_LT(premierePartie + 489 + 4, 4096);
  ecrire((feuille - 1) * 4096 + cellule, QByteArray::fromHex("bfffffffffffffffff") + b.mid(numero, n));
  ecrire((feuille - 1) * 4096 + premierePartie + 489, be32(feuille));

  const CopieDirecte r = recopierDirectement();

  ASSERT_EQ(r.recopie.perdues.size(), 1u);
  EXPECT_EQ(r.recopie.perdues[0].table, QStringLiteral("Livre"));
  EXPECT_EQ(r.recopie.perdues[0].nombre, 1);
  EXPECT_EQ(r.recopie.perdues[0].compte, Compte::Exact);
  comparer(avant, lignesDe(*r.copie), {{QStringLiteral("Livre"), {rowid}}});
}

// A file cut to a tenth of its pages, indexes and counters' pages mostly gone with the rows:
// the loss is said as at least what the file's counters and surviving indexes say, in words
// a librarian knows, with the pages missing against the header's count, and the copy is put
// in place only when she says so (No leaves the file as it is).
TEST_F(RepairPagesTest, AFileCutToATenthSaysAtLeastWhatItLostAndAsks) {
  const long long pages = nombre(QStringLiteral("PRAGMA page_count"));
  core::FermerBase();
  ASSERT_TRUE(QFile::resize(base(), pages / 10 * 4096));
  const QByteArray coupee = lirePage(1);
  const auto interne =
      QRegularExpression(QStringLiteral("\\b(Livre|adher|AdherDoc|Pret|reservation|cll[a-z]+|"
                                        "Auteur|Editeur|Matière|Paramètres|stat_fonds)\\b"));
  for (const auto reponse : {platform::ui::Answer::No, platform::ui::Answer::Yes}) {
    SCOPED_TRACE(reponse == platform::ui::Answer::Yes ? "Yes" : "No");
    dialogs.clear();
    dialogs.answer(reponse);

    EXPECT_EQ(ReparerFichier(base()), reponse == platform::ui::Answer::Yes);

    ASSERT_FALSE(dialogs.log.isEmpty());
    const auto& question = dialogs.log.first();
    EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNo);
    EXPECT_FALSE(question.text.contains(interne)) << question.text.toStdString();
    for (const char* nom : {"documents", "members", "loans"})
      EXPECT_TRUE(question.text.contains(
          QRegularExpression(QStringLiteral("\n  %1: \\d+ of \\d+\n").arg(QString::fromUtf8(nom)))))
          << question.text.toStdString();
    if (reponse == platform::ui::Answer::No) {
      EXPECT_EQ(dialogs.log.size(), 1);
      EXPECT_EQ(lirePage(1), coupee);
      continue;
    }
    const QString texte = dialogs.lastMessage();
    EXPECT_FALSE(texte.contains(interne)) << texte.toStdString();
    core::OuvrirBase();
    const struct {
      const char* nom;
      const char* table;
      long long avant;
    } effectifs[] = {{"documents", "Livre", kDocuments}, {"members", "adher", kMembres}, {"loans", "Pret", kPrets}};
    for (const auto& e : effectifs) {
      const long long restent = nombre(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(e.table)));
      EXPECT_LT(restent * 10, e.avant * 9) << e.nom;
      // Exact where an index that survived whole names every row; else a floor.
      EXPECT_TRUE(texte.contains(QRegularExpression(
          QStringLiteral("\n  %1: (at least )?%2\n").arg(QString::fromUtf8(e.nom)).arg(e.avant - restent))))
          << e.nom << "\n"
          << texte.toStdString();
    }
    EXPECT_TRUE(
        texte.contains(QStringLiteral("\nPages missing at the end of the file, by the count in its header: %1\n")
                           .arg(pages - pages / 10)))
        << texte.toStdString();
  }
}

// The question before a copy that lost documents comes from a tenth of them lost on: a
// twentieth lost is said in the message alone, a quarter is asked first (No leaves the file
// as it is).
TEST_F(RepairPagesTest, TheQuestionComesWhenATenthOfTheDocumentsOrMoreIsLost) {
  const QList<long long> feuilles =
      nombres(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Livre' AND pagetype = 'leaf' ORDER BY path"));
  ASSERT_EQ(feuilles.size(), kDocuments / 3) << "three documents a leaf";
  const struct {
    const char* nom;
    int uneFeuilleSur;
    bool question;
  } cas[] = {{"a twentieth lost", 20, false}, {"a quarter lost", 4, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    QList<long long> pages;
    for (qsizetype k = 0; k < feuilles.size(); k += c.uneFeuilleSur) pages << feuilles[k];
    ecraser(pages, 0, false);
    const QByteArray abimee = lirePage(1);
    if (c.question) dialogs.answer(platform::ui::Answer::No);

    EXPECT_EQ(ReparerFichier(base()), !c.question);

    ASSERT_FALSE(dialogs.log.isEmpty());
    const auto& premier = dialogs.log.first();
    EXPECT_EQ(premier.buttons == platform::ui::Buttons::YesNo, c.question) << premier.text.toStdString();
    if (c.question) {
      EXPECT_TRUE(premier.text.contains(QStringLiteral("\n  documents: %1 of %2\n")
                                            .arg(kDocuments - 3 * pages.size())
                                            .arg(kDocuments)))
          << premier.text.toStdString();
      EXPECT_EQ(lirePage(1), abimee);
    } else {
      EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("\n  documents: %1\n").arg(3 * pages.size())))
          << dialogs.lastMessage().toStdString();
    }
  }
}

// Rows whose values cannot be what their columns hold, as a torn write leaves them (text
// that is not UTF-8, a NUL in a text, a loan-history row of Nulls): counted, named, not
// copied; the other rows of their pages come back.
TEST_F(RepairPagesTest, RowsWhoseValuesCannotBeTheirColumnsAreCountedAndNamed) {
  auto& d = core::db();
  d.exec(QStringLiteral("UPDATE Livre SET titre = ? WHERE No_int_livre = 77"),
         {QStringLiteral("TITRE-A-ABIMER").leftJustified(60)});
  d.exec(QStringLiteral("INSERT INTO AdherDoc VALUES (NULL, NULL, NULL)"));
  const Lignes avant = lignesDe(d);
  const long long document = nombre(QStringLiteral("SELECT rowid FROM Livre WHERE No_int_livre = 77"));
  const long long membre = nombre(QStringLiteral("SELECT rowid FROM adher WHERE no_int_adher = 42"));
  const long long historique = nombre(QStringLiteral("SELECT max(rowid) FROM AdherDoc"));
  ecraser({racine(QStringLiteral("Livre"))}, 0, false);
  QByteArray octets;
  {
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    octets = f.readAll();
  }
  const qsizetype titre = octets.indexOf("TITRE-A-ABIMER"), nom = octets.indexOf("MEMBRE0042");
  ASSERT_GT(titre, 0);
  ASSERT_GT(nom, 0);
  ecrire(titre + 5, QByteArray(1, '\0'));
  ecrire(nom + 2, QByteArray(1, '\xff'));

  EXPECT_TRUE(ReparerFichier(base()));

  EXPECT_TRUE(dialogs.lastMessage().contains(
      QStringLiteral("\nRows whose values were damaged, not copied: documents 1, members 1, loan history 1\n")))
      << dialogs.lastMessage().toStdString();
  core::OuvrirBase();
  comparer(avant, lignesDe(core::db()),
           {{QStringLiteral("Livre"), {document}},
            {QStringLiteral("adher"), {membre}},
            {QStringLiteral("AdherDoc"), {historique}}});
}

// Header fields are witnesses. The free-list trunk and the pointer maps it names are believed
// only where their own pages agree with it: a damaged free-list field naming a document leaf,
// or pointer-map bytes on a file that has none, drop no row. The program writes its files with
// no bytes reserved at the end of a page and its texts in UTF-8: a header that says otherwise
// (32 bytes reserved, text in UTF-16) is damaged there, and the pages are read as the program
// wrote them. Nothing is asked, and every row is copied.
TEST_F(RepairPagesTest, HeaderFieldsAreBelievedOnlyAsTheProgramWritesThemAndWhereThePagesAgree) {
  const Lignes avant = lignesDe(core::db());
  const long long feuille = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  ASSERT_EQ(nombre(QStringLiteral("PRAGMA freelist_count")), 0);
  const struct {
    const char* nom;
    long long position;
    QByteArray octets;
  } cas[] = {
      {"a free-list trunk that is a document leaf", 32, be32(feuille) + be32(1)},
      {"pointer maps named on a file without any", 52, be32(3)},
      {"32 bytes reserved per page", 20, QByteArray(1, '\x20')},
      {"texts in UTF-16le", 56, be32(2)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    core::FermerBase();
    ecrire(c.position, c.octets);

    EXPECT_TRUE(ReparerFichier(base()));

    ASSERT_EQ(dialogs.log.size(), 1) << dialogs.messages().join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral(" was repaired: every row was copied into a new "
                                                              "database, whose indexes were built again. Rows that "
                                                              "could not be read: 0.")))
        << dialogs.lastMessage().toStdString();
    core::OuvrirBase();
    comparer(avant, lignesDe(core::db()), {});
  }
}

// Free-list entries damaged into the numbers of live pages (one document leaf, ten of them,
// an inner page of the documents): a page the documents' tree reaches and whose rows their
// indexes name is theirs, whatever the free list says. A child number damaged into a page
// truly free brings back neither the documents deleted from it nor an older copy of the
// documents of the leaf it named.
TEST_F(RepairPagesTest, AFreeListEntryNeverFreesALivePage) {
  const auto preparer = [&] {
    auto& d = core::db();
    // The deleted rows' bytes stay where they were, as on an engine built without secure delete.
    d.exec(QStringLiteral("PRAGMA secure_delete = OFF"));
    d.exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre > ?"), {kDocuments - 90});
    // The holdings counters follow, as the deletion of documents keeps them.
    d.exec(QStringLiteral("DELETE FROM stat_fonds WHERE support <> '0'"));
    d.exec(
        QStringLiteral("INSERT INTO stat_fonds SELECT support, sum(coalesce(Section, '') = 'J'), "
                       "sum(coalesce(Section, '') <> 'J') FROM Livre GROUP BY support"));
  };
  preparer();
  const Lignes avant = lignesDe(core::db());
  const QList<long long> feuilles =
      nombres(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Livre' AND pagetype = 'leaf' ORDER BY path"));
  const long long interieure = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  ASSERT_GT(interieure, 0);
  QList<long long> dixFeuilles;
  for (int k = 0; k < 10; ++k) dixFeuilles << feuilles[40 + 50 * k];
  core::FermerBase();
  const QByteArray entete = lirePage(1);
  const long long tronc = qFromBigEndian<quint32>(entete.constData() + 32);
  ASSERT_GT(tronc, 0);
  const QByteArray b = lirePage(tronc);
  ASSERT_EQ(qFromBigEndian<quint32>(b.constData()), 0u) << "one trunk";
  const long long entrees = qFromBigEndian<quint32>(b.constData() + 4);
  ASSERT_GE(entrees, 10);
  // A free leaf that held deleted documents.
  long long libre = 0;
  for (long long k = 0; k < entrees && !libre; ++k) {
    const long long p = qFromBigEndian<quint32>(b.constData() + 8 + 4 * k);
    if (lirePage(p).at(0) == '\x0d') libre = p;
  }
  ASSERT_GT(libre, 0);
  // The leaf the inner page's first child number names, and an older copy of it, one title as
  // it was before it was corrected.
  const QByteArray interne = lirePage(interieure);
  const long long premiere =
      qFromBigEndian<quint32>(interne.constData() + ((uchar(interne[12]) << 8) | uchar(interne[13])));
  core::OuvrirBase();
  const QByteArray titre = core::db()
                               .scalar(QStringLiteral("SELECT titre FROM Livre WHERE rowid = ?"),
                                       {numerosSurPage(QStringLiteral("Livre"), premiere).first()})
                               .toString()
                               .toUtf8();
  core::FermerBase();
  QByteArray ancienne = lirePage(premiere);
  const qsizetype k = ancienne.indexOf(titre);
  ASSERT_GT(k, 0);
  ancienne[k] = ancienne[k] == 'Z' ? 'Y' : 'Z';
  const struct {
    const char* nom;
    std::function<void()> abimer;
  } cas[] = {
      {"an entry naming a document leaf", [&] { ecrire((tronc - 1) * 4096 + 8, be32(feuilles[40])); }},
      {"ten entries naming document leaves",
       [&] {
         for (int k = 0; k < 10; ++k) ecrire((tronc - 1) * 4096 + 8 + 4 * k, be32(dixFeuilles[k]));
       }},
      {"an entry naming an inner page of the documents", [&] { ecrire((tronc - 1) * 4096 + 8, be32(interieure)); }},
      {"a child number of the documents naming a free leaf", [&] { rediriger(interieure, 0, libre); }},
      {"a child number naming a free page that holds an older copy of the leaf it named",
       [&] {
         ecrirePage(libre, ancienne);
         rediriger(interieure, 0, libre);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    restaurer();
    preparer();
    core::FermerBase();
    c.abimer();

    EXPECT_TRUE(ReparerFichier(base()));

    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("Rows that could not be read: 0.")))
        << dialogs.lastMessage().toStdString();
    core::OuvrirBase();
    comparer(avant, lignesDe(core::db()), {});
  }
}

// A row found twice does not stop the repair: a page no tree reaches that holds again the
// rows of another (a copy of a document leaf written past the end of the file), or a second
// document of one number (the file without its unique index): the first is kept, the other
// counted.
TEST_F(RepairPagesTest, ARowFoundTwiceIsKeptOnceAndCounted) {
  const Lignes avant = lignesDe(core::db());
  const long long feuille = page(QStringLiteral("Livre"), QStringLiteral("leaf"), 40);
  const long long pages = nombre(QStringLiteral("PRAGMA page_count"));
  const qsizetype surFeuille = numerosSurPage(QStringLiteral("Livre"), feuille).size();
  core::FermerBase();
  ecrirePage(pages + 1, lirePage(feuille));
  core::OuvrirBase();
  ecraser({racine(QStringLiteral("Livre"))}, 0, false);

  EXPECT_TRUE(ReparerFichier(base()));

  EXPECT_TRUE(dialogs.lastMessage().contains(
      QStringLiteral("\nRows found twice, not copied again (the first is kept): documents %1\n").arg(surFeuille)))
      << dialogs.lastMessage().toStdString();
  core::OuvrirBase();
  comparer(avant, lignesDe(core::db()), {});

  restaurer();
  auto& d = core::db();
  d.exec(QStringLiteral("DROP INDEX ix_Livre_No_int_livre"));
  d.exec(QStringLiteral("UPDATE Livre SET No_int_livre = 5 WHERE No_int_livre = 6"));
  const Lignes doubles = lignesDe(d);
  const long long sixieme = nombre(QStringLiteral("SELECT max(rowid) FROM Livre WHERE No_int_livre = 5"));
  ecraser({racine(QStringLiteral("Livre"))}, 0, false);

  EXPECT_TRUE(ReparerFichier(base()));

  EXPECT_TRUE(dialogs.lastMessage().contains(
      QStringLiteral("\nRows found twice, not copied again (the first is kept): documents 1\n")))
      << dialogs.lastMessage().toStdString();
  core::OuvrirBase();
  comparer(doubles, lignesDe(core::db()), {{QStringLiteral("Livre"), {sixieme}}});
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
           "DELETE FROM Pret",
           "UPDATE Livre SET Emprunteur = 0, dispo = '1'",
           "UPDATE statistiques SET Nb_Livre = 5, Nb_adh_adult = 5",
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
                                   "that could not be read: 0.\nPages that could not be read: 1\nSecond current loans "
                                   "of one document, not copied (the earliest is kept): 2\nTick on the settings "
                                   "screen, to rebuild them: Take out."),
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

// A root page swapped with one of its own leaves (one misdirected write): the tree from the
// root reads whole, but reaches one leaf where the table's indexes name every row. The leaves
// it no longer reaches are heard, and every row comes back.
TEST_F(RepairPagesTest, ATreeThatReadsWholeIsNotTheWholeTableWhereItsIndexesNameMore) {
  const Lignes avant = lignesDe(core::db());
  for (const char* table : {"Auteur", "AdherDoc"}) {
    SCOPED_TRACE(table);
    restaurer();
    const QString nom = QString::fromUtf8(table);
    const long long racineTable = racine(nom), feuille = page(nom, QStringLiteral("leaf"));
    ASSERT_GT(feuille, 0);
    core::FermerBase();
    echanger(racineTable, feuille);

    reparerSansRienPerdre(avant);
  }
}

// The page of the table list that names the documents written over, and one child number of
// an inner page of the documents sent past the end of the file: the leaf no page names any
// more is a tree that reads whole and fits the documents alone, but the root found among the
// pages is the one that reaches most rows, and the table still hears every page no tree
// reaches.
TEST_F(RepairPagesTest, ARootFoundBySearchIsNeverTheWholeTable) {
  const Lignes avant = lignesDe(core::db());
  const long long interieure = page(QStringLiteral("Livre"), QStringLiteral("internal"));
  const long long pages = nombre(QStringLiteral("PRAGMA page_count"));
  long long liste = 0;
  for (const long long p :
       nombres(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf'")))
    if (lirePage(p).contains("tableLivreLivre")) liste = p;
  ASSERT_GT(liste, 0);
  core::FermerBase();
  ecrirePage(liste, QByteArray(4096, '\xA5'));
  rediriger(interieure, 0, pages + 100);
  dialogs.answer(platform::ui::Answer::Yes);  // tables named on that page with no row may be asked for

  EXPECT_TRUE(ReparerFichier(base()));

  // Its indexes were named on the page lost: nothing checks the documents found.
  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("\n  documents: unknown number\n")))
      << dialogs.lastMessage().toStdString();
  core::OuvrirBase();
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  comparer(avant, lignesDe(core::db()), {});
}

// One root number of the table list changed to another table's index: the media's only index
// to the class codes' code index (a table of the same columns, whose rows it names with their
// values), the holdings counters' only index to the documents' bar codes; or the media's index
// page swapped with the class codes' label index. The index that names none of the rows of
// its table's whole tree is the misdirected one: neither table loses a row, and the other
// table's rows are not taken from it.
TEST_F(RepairPagesTest, AMisdirectedIndexEmptiesNoTable) {
  // The media and the class codes have the same columns.
  for (const char* code : {"L", "D", "V", "C"}) {
    const QString c = QString::fromUtf8(code);
    core::db().exec(QStringLiteral("INSERT INTO Support VALUES (?, ?)"),
                    {c, QStringLiteral("Support %1").arg(c).leftJustified(30)});
    core::db().exec(QStringLiteral("INSERT INTO Genre VALUES (?, ?)"),
                    {(c + c).leftJustified(3), QStringLiteral("Genre %1").arg(c).leftJustified(30)});
  }
  const Lignes avant = lignesDe(core::db());
  for (const char* t : {"Support", "stat_fonds", "genre"})
    ASSERT_GT(avant.value(QString::fromUtf8(t)).size(), 0) << t;
  const struct {
    const char *index, *vers;
    bool pagesEchangees;  // else the table list gives `index` the root of `vers`
  } cas[] = {{"ix_Support_codesupport", "ix_Genre_codegenre", false},
             {"ix_stat_fonds_support", "ix_Livre_codbarre", false},
             {"ix_Support_codesupport", "ix_Genre_Libelle", true}};
  core::FermerBase();
  const QByteArray avecSupports = [this] {
    QFile f(base());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.index) + " -> " + c.vers);
    QFile::remove(base());
    ecrire(0, avecSupports);
    core::OuvrirBase();
    const long long index = racine(QString::fromUtf8(c.index)), vers = racine(QString::fromUtf8(c.vers));
    core::FermerBase();
    if (c.pagesEchangees)
      echanger(index, vers);
    else
      nommerRacine(QString::fromUtf8(c.index), vers);

    reparerSansRienPerdre(avant);
  }
}

// A leaf of the publishers' heading index and one of the series' overwritten, no table page
// touched: both tables are left with their number's index, which names the rows of either.
// Each tree reads whole and holds exactly the rows its own index names: it keeps them.
TEST_F(RepairPagesTest, AWholeTreeKeepsItsRowsAgainstANumberOnlyIndex) {
  const Lignes avant = lignesDe(core::db());
  ecraser({page(QStringLiteral("ix_Editeur_editeurcomp_editeur"), QStringLiteral("leaf")),
           page(QStringLiteral("ix_Collection_collec_comp_Collection"), QStringLiteral("leaf"))},
          0, false);

  reparerSansRienPerdre(avant);
}

// A members' leaf lost beside an older copy of it, on a page no tree reaches, where one member
// has since changed his name: his old row, which the name index names with other values, does
// not come back (he is counted lost); the others on that page, unchanged, do.
TEST_F(RepairPagesTest, AStaleRowNeverComesBack) {
  const long long feuille = page(QStringLiteral("adher"), QStringLiteral("leaf"), 3);
  const QList<long long> surFeuille = numerosSurPage(QStringLiteral("adher"), feuille);
  ASSERT_GT(surFeuille.size(), 1);
  const long long change = surFeuille.first(), pages = nombre(QStringLiteral("PRAGMA page_count"));
  core::FermerBase();
  const QByteArray ancienne = lirePage(feuille);
  core::OuvrirBase();
  core::db().exec(QStringLiteral("UPDATE adher SET NomAdher = ?, NomAdherComp = ? WHERE rowid = ?"),
                  {QStringLiteral("NOUVEAU NOM").leftJustified(50), QStringLiteral("NOUVEAU NOM").leftJustified(20),
                   change});
  const Lignes avant = lignesDe(core::db());
  ASSERT_EQ(page(QStringLiteral("adher"), QStringLiteral("leaf"), 3), feuille);
  core::FermerBase();
  ecrirePage(pages + 1, ancienne);
  core::OuvrirBase();
  ecraser({feuille}, 0, false);

  const CopieDirecte r = recopierDirectement();

  comparer(avant, lignesDe(*r.copie), {{QStringLiteral("adher"), surFeuille.mid(0, 1)}});
  ASSERT_EQ(r.recopie.perdues.size(), 1u);
  EXPECT_EQ(r.recopie.perdues[0].table, QStringLiteral("adher"));
  EXPECT_EQ(r.recopie.perdues[0].nombre, 1);
}

// The loans' and the reservations' roots swapped, and every index of both overwritten: the two
// tables have the same columns, and nothing left in the file tells their rows apart. Their
// rows are copied as their trees give them, but the message never says every row was copied:
// it names both as copied without a check.
TEST_F(RepairPagesTest, TwoTablesOfOneShapeThatLostEveryIndexAreSaidCopiedWithoutACheck) {
  const long long prets = racine(QStringLiteral("Pret")), reservations = racine(QStringLiteral("reservation"));
  QList<long long> index;
  for (const char* i : {"ix_Pret_No_adher_date_retour", "ux_Pret_no_livre", "ix_reservation_No_adher_date_demande",
                        "ix_reservation_no_livre_No_adher"})
    index << racine(QString::fromUtf8(i));
  core::FermerBase();
  echanger(prets, reservations);
  for (const long long p : index) ecrirePage(p, QByteArray(4096, '\xA5'));
  dialogs.answer(platform::ui::Answer::Yes);  // the loans are short of the file's count

  EXPECT_TRUE(ReparerFichier(base()));

  const QString texte = dialogs.lastMessage();
  EXPECT_FALSE(texte.contains(QStringLiteral("every row was copied"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QRegularExpression(
      QStringLiteral("\nCopied without a check \\([^)]+\\): (reservations, loans|loans, reservations)\n"))))
      << texte.toStdString();
}

// The holdings counters damaged down to a few documents, with the documents' indexes and a
// quarter of their leaves gone: what the file held is never said as fewer than the copy
// holds, and the loss, which nothing can count, is not said exact.
TEST_F(RepairPagesTest, TheFilesCountIsNeverBelowWhatTheCopyHolds) {
  core::db().exec(QStringLiteral("UPDATE stat_fonds SET nb_livre_jeune = 0, nb_livre_adulte = 1 WHERE support <> '0'"));
  QList<long long> pages{racine(QStringLiteral("ix_Livre_No_int_livre")), racine(QStringLiteral("ix_Livre_codbarre"))};
  const QList<long long> feuilles =
      nombres(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Livre' AND pagetype = 'leaf' ORDER BY path"));
  for (qsizetype k = 0; k < feuilles.size(); k += 4) pages << feuilles[k];
  ecraser(pages, 0, false);

  const CopieDirecte r = recopierDirectement();

  const auto documents = std::find_if(r.recopie.effectifs.begin(), r.recopie.effectifs.end(),
                                      [](const Effectif& e) { return e.table == QLatin1String("Livre"); });
  ASSERT_NE(documents, r.recopie.effectifs.end());
  EXPECT_EQ(documents->copiees, kDocuments - 3 * ((feuilles.size() + 3) / 4));
  EXPECT_GE(documents->attendues, documents->copiees);
  for (const LignesPerdues& p : r.recopie.perdues) {
    if (p.table == QLatin1String("Livre")) {
      EXPECT_NE(p.compte, Compte::Exact);
    }
  }
}

// The documents' one index (a file from before the second) reads whole but names fewer rows
// than the file held (one of its leaves cut short), and a quarter of the document leaves is
// gone: the holdings counters count more documents than the copy holds and the index says
// lost, so the loss is not said exact but as at least what the counters say.
TEST_F(RepairPagesTest, AnExactCountIsCheckedAgainstTheFilesCounters) {
  core::db().exec(QStringLiteral("DROP INDEX ix_Livre_codbarre"));
  const long long index = page(QStringLiteral("ix_Livre_No_int_livre"), QStringLiteral("leaf"), 2);
  ASSERT_GT(index, 0);
  QList<long long> pages;
  const QList<long long> feuilles =
      nombres(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Livre' AND pagetype = 'leaf' ORDER BY path"));
  for (qsizetype k = 0; k < feuilles.size(); k += 4) pages << feuilles[k];
  ecraser(pages, 0, false);
  const QByteArray b = lirePage(index);
  const int cellules = (uchar(b[3]) << 8) | uchar(b[4]);
  ecrire((index - 1) * 4096 + 3, be32(cellules / 2).right(2));

  const CopieDirecte r = recopierDirectement();

  const long long copies = r.copie->scalar(QStringLiteral("SELECT count(*) FROM Livre")).toLongLong();
  const auto perdues = std::find_if(r.recopie.perdues.begin(), r.recopie.perdues.end(),
                                    [](const LignesPerdues& p) { return p.table == QLatin1String("Livre"); });
  ASSERT_NE(perdues, r.recopie.perdues.end());
  EXPECT_EQ(perdues->compte, Compte::AuMoins);
  EXPECT_EQ(perdues->nombre, kDocuments - copies);
}

// The subject links' root overwritten, and the roots of the subject links' and the publisher
// links' document indexes swapped: each of those two indexes reads whole, but names the other
// table's rows. A table's indexes that do not agree are not believed: every subject link
// comes back from the pages no tree reaches, and every publisher link stays with its tree.
TEST_F(RepairPagesTest, IndexesThatDoNotAgreeAreNotBelieved) {
  const Lignes avant = lignesDe(core::db());
  const long long sujets = racine(QStringLiteral("ix_cllma_no_livre")), editeurs = racine(QStringLiteral("ix_clled_no_livre"));
  const long long cllma = racine(QStringLiteral("cllma"));
  core::FermerBase();
  echanger(sujets, editeurs);
  ecrirePage(cllma, QByteArray(4096, '\xA5'));

  const CopieDirecte r = recopierDirectement();

  EXPECT_EQ(r.recopie.ambigues, 0);
  comparer(avant, lignesDe(*r.copie), {});
}

}  // namespace
