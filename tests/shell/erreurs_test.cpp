// Errors that no screen traps, met while the program works: delivered through the real
// event dispatch, they are shown with their number and the program goes on; a catalogue
// found damaged is offered the repair once in the run.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21b.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "maintenance/compaction.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "platform/ui/application.h"
#include "platform/ui/liste_deroulante.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "shell/erreurs.h"
#include "shell/targets.h"

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Screens;

namespace {

// A file layer over the system's that fails on demand, as a network folder that goes away
// (reads) or a full disk (writes) does. Installed as the default for the connections opened
// while it is.
class Panne {
 public:
  static inline bool lectures = false;
  static inline bool ecritures = false;

  Panne() {
    systeme_ = sqlite3_vfs_find(nullptr);
    couche_ = *systeme_;
    couche_.zName = "panne";
    couche_.szOsFile = int(sizeof(Fichier)) + systeme_->szOsFile;
    couche_.xOpen = ouvrir;
    couche_.pAppData = systeme_;
    sqlite3_vfs_register(&couche_, 1);
  }
  ~Panne() {
    lectures = ecritures = false;
    sqlite3_vfs_unregister(&couche_);
    sqlite3_vfs_register(systeme_, 1);
  }

 private:
  struct Fichier {
    sqlite3_file base;
    sqlite3_file* reel;
  };
  static sqlite3_file* reel(sqlite3_file* f) { return reinterpret_cast<Fichier*>(f)->reel; }

  static int ouvrir(sqlite3_vfs* v, const char* nom, sqlite3_file* f, int flags, int* sortie) {
    auto* systeme = static_cast<sqlite3_vfs*>(v->pAppData);
    auto* p = reinterpret_cast<Fichier*>(f);
    p->reel = reinterpret_cast<sqlite3_file*>(p + 1);
    const int rc = systeme->xOpen(systeme, nom, p->reel, flags, sortie);
    f->pMethods = rc == SQLITE_OK && p->reel->pMethods ? &methodes() : nullptr;
    return rc;
  }

  static const sqlite3_io_methods& methodes() {
    static const sqlite3_io_methods m = {
        3,
        [](sqlite3_file* f) { return reel(f)->pMethods->xClose(reel(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
          return lectures ? SQLITE_IOERR_READ : reel(f)->pMethods->xRead(reel(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
          return ecritures ? SQLITE_FULL : reel(f)->pMethods->xWrite(reel(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return reel(f)->pMethods->xTruncate(reel(f), n); },
        [](sqlite3_file* f, int fl) { return reel(f)->pMethods->xSync(reel(f), fl); },
        [](sqlite3_file* f, sqlite3_int64* n) { return reel(f)->pMethods->xFileSize(reel(f), n); },
        [](sqlite3_file* f, int n) { return reel(f)->pMethods->xLock(reel(f), n); },
        [](sqlite3_file* f, int n) { return reel(f)->pMethods->xUnlock(reel(f), n); },
        [](sqlite3_file* f, int* r) { return reel(f)->pMethods->xCheckReservedLock(reel(f), r); },
        [](sqlite3_file* f, int op, void* a) { return reel(f)->pMethods->xFileControl(reel(f), op, a); },
        [](sqlite3_file* f) { return reel(f)->pMethods->xSectorSize(reel(f)); },
        [](sqlite3_file* f) { return reel(f)->pMethods->xDeviceCharacteristics(reel(f)); },
        [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
          return reel(f)->pMethods->xShmMap(reel(f), i, n, e, p);
        },
        [](sqlite3_file* f, int o, int n, int fl) { return reel(f)->pMethods->xShmLock(reel(f), o, n, fl); },
        [](sqlite3_file* f) { reel(f)->pMethods->xShmBarrier(reel(f)); },
        [](sqlite3_file* f, int d) { return reel(f)->pMethods->xShmUnmap(reel(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return reel(f)->pMethods->xFetch(reel(f), o, n, p); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return reel(f)->pMethods->xUnfetch(reel(f), o, p); },
    };
    return m;
  }

  sqlite3_vfs* systeme_;
  sqlite3_vfs couche_;
};

// The desk on a catalogue of members, the program's handling of errors installed as the
// program installs it, the repair included.
class ErreursTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::Nbzeraut.clear();
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    for (int i = 1; i <= 300; ++i) membre(i);
    shell::ReparationFichier = [](const QString& chemin) { return maintenance::ReparerFichier(chemin); };
    shell::PreparerErreurs();
  }
  void TearDown() override {
    shell::RetirerErreurs();
    shell::ReparationFichier = {};
    DbTest::TearDown();
  }

  static void membre(int no) {
    const QString nom = QStringLiteral("Nom%1").arg(no);
    core::AjouterLigne(QStringLiteral("adher"), {{"no_int_adher", no},
                                                {"Typadher", QStringLiteral("A")},
                                                {"CodeBarre", core::Pad(QString::number(1000 + no), 20)},
                                                {"NomAdher", core::Pad(nom, 50)},
                                                {"Prénomadher", core::Pad(QStringLiteral("Anne"), 30)},
                                                {"NomAdherComp", core::CalculerComp(nom, 20, 0)},
                                                {"Prénom_Comp", core::CalculerComp(QStringLiteral("Anne"), 10, 0)},
                                                {"Message", core::Pad(QString(), 50)},
                                                {"NbDocEmprunt", 0},
                                                {"NbDocReserv", 0}});
  }

  QString base() const { return QDir(dir.path()).absoluteFilePath(QStringLiteral("Lexora.mdb")); }
  static QByteArray octets(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Every page of the members' indexes overwritten with garbage, the catalogue closed
  // meanwhile; opened again as start-up opens it, which reads none of those pages.
  void abimerPagesAdherents() {
    core::FermerBase();
    QList<long long> pages;
    long long taille = 0;
    {
      auto d = platform::db::Database::open(base());
      taille = d->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
      core::Recordset r = d->query(QStringLiteral("SELECT pageno FROM dbstat WHERE name IN (SELECT name FROM "
                                                  "sqlite_schema WHERE type = 'index' AND tbl_name = 'adher')"));
      for (int i = 0; i < r.count(); ++i) {
        r.moveTo(i);
        pages << r.field(0).toLongLong();
      }
    }
    ASSERT_GE(pages.size(), 3);
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QRandomGenerator hasard(28);
    for (long long p : pages) {
      QByteArray dechets(int(taille), Qt::Uninitialized);
      for (char& c : dechets) c = char(hasard.bounded(256));
      ASSERT_TRUE(f.seek((p - 1) * taille));
      ASSERT_EQ(f.write(dechets), taille);
    }
    f.close();
    ASSERT_NO_THROW(core::OuvrirBase());
    core::LireParametres();
  }

  // A card typed in the desk's first field and Enter pressed, the key delivered as the
  // window system delivers it.
  static circulation::Lexoj21* guichet() { return Screens::show<circulation::Lexoj21>(); }
  static void entree(circulation::Lexoj21* d, const QString& carte) {
    d->Cb_Adher_Doc->setText(carte);
    QTest::keyClick(d->Cb_Adher_Doc, Qt::Key_Return);
  }

  static bool rienOuvert() {
    return platform::db::heldOnFiles().isEmpty() && sqlite3_get_autocommit(core::db().handle()) &&
           core::db().transactionDepth() == 0;
  }
};

// The damaged member pages at the desk: the message says so with the error's number and
// offers the repair with no default answer; No leaves the file as it was and the desk goes
// on. A second such error says it again, without the question, in a box that keys typed for
// the field do not close either.
TEST_F(ErreursTest, ADamagedCatalogueAtTheDeskIsOfferedTheRepairOnceAndNoLeavesItAsItIs) {
  abimerPagesAdherents();
  auto* d = guichet();
  const QByteArray abimee = octets(base());
  dialogs.answer(Answer::No);
  entree(d, QStringLiteral("1007"));

  ASSERT_EQ(dialogs.log.size(), 1);
  const auto& question = dialogs.log[0];
  EXPECT_EQ(question.buttons, Buttons::YesNo);
  EXPECT_FALSE(question.defaultAnswer.has_value());
  EXPECT_TRUE(question.deliberate);
  EXPECT_EQ(question.text, "Error  3343\nThe catalogue is damaged: part of the Lexora.mdb file in the directory " +
                               QDir::toNativeSeparators(dir.path()) +
                               " cannot be read.\nDo you want to repair it now?");
  EXPECT_FALSE(dialogs.ended);
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_TRUE(rienOuvert());
  EXPECT_EQ(octets(base()), abimee);
  EXPECT_FALSE(QFile::exists(dataPath(maintenance::kSauvegarde)));

  // The desk still answers: the same error again, said without the question.
  entree(d, QStringLiteral("1007"));
  ASSERT_EQ(dialogs.log.size(), 2);
  EXPECT_EQ(dialogs.log[1].buttons, Buttons::Ok);
  EXPECT_TRUE(dialogs.log[1].deliberate);
  EXPECT_TRUE(dialogs.log[1].text.startsWith("Error  3343\nThe catalogue is damaged: "));
  EXPECT_TRUE(dialogs.log[1].text.endsWith("\nThe repair is on the settings screen: tick \"Database Repair\"."));
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_EQ(octets(base()), abimee);
  EXPECT_TRUE(Screens::isLoaded<circulation::Lexoj21>());
}

// A name typed at the member search, on damaged member pages: the completion's read meets
// the damage at the sixth character, and the typing goes on into the box, whole, with no
// message; the damage is said, with the repair question, when the box is left.
TEST_F(ErreursTest, DamageMetByACompletionWhileTypingIsSaidOnceTheBoxIsLeft) {
  abimerPagesAdherents();
  const QByteArray abimee = octets(base());
  auto* ecran = Screens::show<circulation::Lexoj21B>();
  ecran->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ecran));
  ecran->NomAdh->setFocus();
  const QString nom = QStringLiteral("Nom123 Anne");
  for (QChar c : nom) QTest::keyClick(ecran->windowHandle(), c.toLatin1());
  EXPECT_EQ(ecran->NomAdh->currentText(), nom);
  EXPECT_TRUE(dialogs.log.isEmpty());

  dialogs.answer(Answer::No);
  QTest::keyClick(ecran->windowHandle(), Qt::Key_Tab);
  ASSERT_EQ(dialogs.log.size(), 1);
  EXPECT_TRUE(dialogs.log[0].deliberate);
  EXPECT_TRUE(dialogs.log[0].text.endsWith("\nDo you want to repair it now?")) << dialogs.log[0].text.toStdString();
  EXPECT_TRUE(rienOuvert());
  EXPECT_EQ(octets(base()), abimee);
  Screens::unload<circulation::Lexoj21B>();
}

// Yes closes the catalogue, repairs it and opens it again once the key's handling is over;
// the card then opens its member. The French edition asks in French.
TEST_F(ErreursTest, YesRepairsTheCatalogueAndTheDeskFindsTheCardAfterwards) {
  abimerPagesAdherents();
  core::Langue = QStringLiteral("1");
  auto* d = guichet();
  dialogs.answer(Answer::Yes);
  entree(d, QStringLiteral("1007"));

  ASSERT_GE(dialogs.log.size(), 2);
  EXPECT_EQ(dialogs.log[0].text, QString::fromUtf8("Erreur grave n°  3343\nLe catalogue est endommagé : une partie du "
                                                   "fichier Lexora.mdb du répertoire ") +
                                     QDir::toNativeSeparators(dir.path()) +
                                     QString::fromUtf8(" ne peut pas être lue.\nVoulez-vous le réparer maintenant ?"));
  EXPECT_TRUE(dialogs.log.last().text.contains(QString::fromUtf8("a été réparée"))) << dialogs.log.last().text.toStdString();
  EXPECT_TRUE(QFile::exists(dataPath(maintenance::kSauvegarde)));
  ASSERT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM adher")).toInt(), 300);

  dialogs.clear();
  entree(d, QStringLiteral("1007"));
  EXPECT_TRUE(dialogs.log.isEmpty());
  EXPECT_TRUE(d->Information1->text().startsWith("Anne Nom7")) << d->Information1->text().toStdString();
  EXPECT_FALSE(dialogs.ended);
}

// A read that the disk refuses (a network folder gone) at the desk: the common error
// routine says it with its number, nothing of the read is left open, and once the folder
// is back the same card opens its member.
TEST_F(ErreursTest, AnIoErrorAtTheDeskIsShownWithItsNumberAndTheDeskGoesOn) {
  core::FermerBase();
  Panne panne;
  core::OuvrirBase();
  core::LireParametres();
  auto* d = guichet();
  sqlite3_db_release_memory(core::db().handle());
  Panne::lectures = true;
  entree(d, QStringLiteral("1007"));
  Panne::lectures = false;

  EXPECT_EQ(dialogs.messages(), QStringList{"Error  3043\nDisk read or write error"});
  EXPECT_TRUE(rienOuvert());
  EXPECT_FALSE(dialogs.ended);
  entree(d, QStringLiteral("1007"));
  EXPECT_TRUE(d->Information1->text().startsWith("Anne Nom7"));
  EXPECT_EQ(dialogs.messages().size(), 1);
  core::FermerBase();
}

// An action that writes and fails without trapping its error: what it had begun is rolled
// back, whether its guard could do it (a full disk at the commit) or nothing was left to
// do it (a transaction begun without a guard); the error is shown with the routine's
// message and the next write goes through.
TEST_F(ErreursTest, AnUntrappedWriteErrorIsRolledBackAndShown) {
  core::FermerBase();
  Panne panne;
  core::OuvrirBase();
  core::LireParametres();
  const struct {
    const char* quoi;
    bool garde;
    QString message;
  } cas[] = {{"disk full at the commit", true, QStringLiteral("Disk full")},
             {"a transaction left open", false, QStringLiteral("Error  3043\nDisk read or write error")}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    dialogs.clear();
    QPushButton bouton;
    platform::ui::relier(&bouton, &QPushButton::clicked, [&] {
      if (c.garde) {
        platform::db::Transaction t(core::db());
        membre(301);
        Panne::ecritures = true;
        t.commit();
      } else {
        core::db().exec(QStringLiteral("BEGIN IMMEDIATE"));
        membre(301);
        throw platform::RuntimeError(platform::err::DiskIo, QStringLiteral("disk I/O error"));
      }
    });
    bouton.show();
    QTest::mouseClick(&bouton, Qt::LeftButton);
    Panne::ecritures = false;

    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_TRUE(rienOuvert());
    EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM adher WHERE no_int_adher = 301")).toInt(), 0);
    platform::db::Transaction t(core::db());
    membre(302 + int(c.garde));
    t.commit();
  }
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM adher")).toInt(), 302);
  core::FermerBase();
}

// A handler of the program, as the screens write theirs: a box whose focus-out handler
// fails, its error stopped in the handler.
class BoiteFautive : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusOutEvent(QFocusEvent* e) override try {
    QLineEdit::focusOutEvent(e);
    throw platform::RuntimeError(platform::err::DiskIo, QStringLiteral("disk I/O error"));
  } catch (...) {
    platform::ui::ErreurGestionnaire();
  }
};

// Counts the focus-in events a box gets.
class BoiteTemoin : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  int entrees = 0;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    ++entrees;
    QLineEdit::focusInEvent(e);
  }
};

// A box's focus-out handler fails while an action that writes moves the focus on (as a save
// does): the move completes as Qt means it (the next box has the focus, got its focus-in,
// and focusChanged fired), the action stops at its next statement and rolls back whole, and
// the error is shown once the action is over. The handler is an event override, or a slot
// on a completing field's focus-out signal, or a step of that slot that the slot traps itself
// and goes on from (as the editor's join of a typed heading does).
TEST_F(ErreursTest, AnErrorInAFocusOutHandlerInsideAWriteLeavesTheFocusWholeAndRollsTheActionBack) {
  enum class Gestionnaire { Evenement, Signal, Etape };
  const struct {
    const char* quoi;
    Gestionnaire g;
  } cas[] = {{"focus-out override", Gestionnaire::Evenement},
             {"lostFocus slot of a completing field", Gestionnaire::Signal},
             {"trapped step of a lostFocus slot", Gestionnaire::Etape}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    dialogs.clear();
    QWidget fenetre;
    auto* couche = new QVBoxLayout(&fenetre);
    QWidget* premiere = nullptr;
    const auto faute = [] { throw platform::RuntimeError(platform::err::DiskIo, QStringLiteral("disk I/O error")); };
    if (c.g == Gestionnaire::Signal) {
      auto* liste = new platform::ui::ListeDeroulante(&fenetre);
      platform::ui::relier(liste, &platform::ui::ListeDeroulante::lostFocus, &fenetre, faute);
      premiere = liste;
    } else if (c.g == Gestionnaire::Etape) {
      auto* liste = new platform::ui::ListeDeroulante(&fenetre);
      platform::ui::relier(liste, &platform::ui::ListeDeroulante::lostFocus, &fenetre,
                           [faute] { core::runTrapped(faute); });
      premiere = liste;
    } else {
      premiere = new BoiteFautive(&fenetre);
    }
    auto* seconde = new BoiteTemoin(&fenetre);
    auto* bouton = new QPushButton(QStringLiteral("OK"), &fenetre);
    bouton->setFocusPolicy(Qt::NoFocus);  // the click leaves the focus where it is
    for (QWidget* w : {premiere, static_cast<QWidget*>(seconde), static_cast<QWidget*>(bouton)}) couche->addWidget(w);
    bool apres = false;
    platform::ui::relier(bouton, &QPushButton::clicked, &fenetre, [&] {
      platform::db::Transaction t(core::db());
      membre(301);
      seconde->setFocus(Qt::TabFocusReason);
      membre(302);
      apres = true;
      t.commit();
    });
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    premiere->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(premiere->hasFocus());
    QList<QPair<QWidget*, QWidget*>> changements;
    const auto suivi = QObject::connect(qApp, &QApplication::focusChanged,
                                        [&](QWidget* avant, QWidget* maintenant) { changements << qMakePair(avant, maintenant); });

    QTest::mouseClick(bouton, Qt::LeftButton);
    QObject::disconnect(suivi);

    EXPECT_EQ(QApplication::focusWidget(), seconde);
    EXPECT_TRUE(seconde->hasFocus());
    EXPECT_EQ(seconde->entrees, 1);
    EXPECT_EQ(changements, (QList<QPair<QWidget*, QWidget*>>{{premiere, seconde}}));
    EXPECT_FALSE(apres);
    EXPECT_EQ(dialogs.messages(), QStringList{"Error  3043\nDisk read or write error"});
    EXPECT_TRUE(rienOuvert());
    EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM adher WHERE no_int_adher > 300")).toInt(), 0);
  }
}

// A click handler fails inside an action that writes and clicks it: the action stops where
// it stands, whether its next step is a statement, a statement it traps itself (as handlers
// that go on after an error do) or its commit; nothing of it is kept, the error is shown
// once, and the next action writes.
TEST_F(ErreursTest, AnErrorInAClickHandlerInsideAWriteGivesTheActionUpWhereItStands) {
  const struct {
    const char* quoi;
    bool piege;   // the next statement trapped by the action itself
    bool ecrit;   // a statement after the click at all
  } cas[] = {{"next statement", false, true}, {"next statement trapped", true, true}, {"commit", false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    dialogs.clear();
    QPushButton interieur, exterieur;
    platform::ui::relier(&interieur, &QPushButton::clicked, &interieur,
                         [] { throw platform::RuntimeError(platform::err::DiskIo, QStringLiteral("disk I/O error")); });
    bool commit = false;
    platform::ui::relier(&exterieur, &QPushButton::clicked, &exterieur, [&] {
      platform::db::Transaction t(core::db());
      membre(301);
      QTest::mouseClick(&interieur, Qt::LeftButton);  // its events, sent while the transaction is open
      if (c.piege) core::runTrapped([] { membre(302); });
      else if (c.ecrit) membre(302);
      commit = true;
      t.commit();
    });
    exterieur.show();
    interieur.show();
    QTest::mouseClick(&exterieur, Qt::LeftButton);
    EXPECT_EQ(commit, c.piege || !c.ecrit);
    EXPECT_EQ(dialogs.messages(), QStringList{"Error  3043\nDisk read or write error"});
    EXPECT_TRUE(rienOuvert());
    EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM adher WHERE no_int_adher > 300")).toInt(), 0);
  }
  platform::db::Transaction t(core::db());
  membre(303);
  t.commit();
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM adher WHERE no_int_adher > 300")).toInt(), 1);
}

}  // namespace
