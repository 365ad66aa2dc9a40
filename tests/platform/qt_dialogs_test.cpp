// The real dialogs speak the edition's language: Qt's own button texts and chooser labels
// come from Qt's French catalogue in the French edition.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_translations.h"

using namespace platform::ui;

namespace {

struct Textes {
  QString oui, non, ok, annuler, chercherDans, nomFichier, impression;
};

Textes textes() {
  Textes t;
  auto question = QtDialogs::construireMessage(QStringLiteral("?"), Icon::Question, Buttons::YesNoCancel, {}, Answer::No);
  t.oui = question->button(QMessageBox::Yes)->text();
  t.non = question->button(QMessageBox::No)->text();
  t.annuler = question->button(QMessageBox::Cancel)->text();
  auto message = QtDialogs::construireMessage(QStringLiteral("!"), Icon::Information, Buttons::Ok, {}, {});
  t.ok = message->button(QMessageBox::Ok)->text();
  auto ouverture = QtDialogs::construireOuverture({QString(), QDir::tempPath(), QString(), QStringLiteral("*"), QString()});
  t.chercherDans = ouverture->labelText(QFileDialog::LookIn);
  t.nomFichier = ouverture->labelText(QFileDialog::FileName);
  QPrinter imprimante;
  QPrintDialog impression(&imprimante);
  t.impression = impression.windowTitle();
  return t;
}

TEST(QtDialogsLanguage, TheFrenchEditionGetsFrenchButtonsAndChoosersAndTheEnglishOneEnglish) {
  ASSERT_TRUE(AppliquerLangueQt(true));
  const Textes fr = textes();
  ASSERT_TRUE(AppliquerLangueQt(false));
  const Textes en = textes();
  ASSERT_TRUE(AppliquerLangueQt(true));  // switching back and forth works
  const Textes fr2 = textes();
  AppliquerLangueQt(false);

  const auto liste = [](const Textes& t) {
    return QStringList{t.oui, t.non, t.ok, t.annuler, t.chercherDans, t.nomFichier, t.impression};
  };
  EXPECT_EQ(liste(fr), (QStringList{"&Oui", "&Non", "OK", "Annuler", "Voir dans :", "&Nom de fichier :", "Imprimer"}));
  EXPECT_EQ(liste(en), (QStringList{"&Yes", "&No", "OK", "Cancel", "Look in:", "File &name:", "Print"}));
  EXPECT_EQ(liste(fr2), liste(fr));
}

// The real message box lets go of this copy's read before it waits: with the rollback
// journal another copy commits while the box is open.
TEST(QtDialogsReads, AnotherCopyCommitsWhileTheBoxIsOpen) {
  using platform::db::Database;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chemin = dir.filePath(QStringLiteral("t.db"));
  auto db = Database::create(chemin, QStringLiteral("CREATE TABLE t (n INTEGER);"));
  ASSERT_EQ(db->useJournal(platform::db::Journal::Rollback), platform::db::Journal::Rollback);
  auto autre = Database::open(chemin, [](Database&) { return true; });
  sqlite3_busy_timeout(autre->handle(), 0);  // a lock held here fails at once
  platform::db::ReadTransaction lecture(*db);
  db->scalar(QStringLiteral("SELECT count(*) FROM t"));
  int erreur = -1;
  QTimer attente;
  QObject::connect(&attente, &QTimer::timeout, [&] {
    QWidget* boite = QApplication::activeModalWidget();
    if (!boite) return;
    attente.stop();
    try {
      autre->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
      erreur = 0;
    } catch (const platform::RuntimeError& e) {
      erreur = e.number();
    }
    boite->close();
  });
  attente.start(10);
  QtDialogs().message(QStringLiteral("?"), Icon::Information, Buttons::Ok, {}, {});
  EXPECT_EQ(erreur, 0);
}

// A message box is never taller than the screen: a quoted paste of 10,000 characters is cut
// in its middle to a few lines, and its OK button stays on the screen. Messages that fit
// keep their exact text.
TEST(QtDialogsSize, AMessageQuotingALongTextFitsTheScreenWithItsButton) {
  const QString collage = QStringLiteral("Lorem ipsum dolor sit amet ").repeated(400).left(10000);
  const QString sansBlanc = QString(10000, QLatin1Char('x'));
  QStringList lignes;
  for (int i = 1; i <= 300; ++i) lignes << QStringLiteral("  Auteur %1 : 1").arg(i);
  lignes << QStringLiteral("Do you want to repair it now?");
  const struct {
    const char* quoi;
    QString texte;
    bool entier;  // shown as it is
    QString debut, fin;
  } cas[] = {
      {"search value pasted", "Title of the book  " + collage + " not found !!", false, "Title of the book  Lorem ipsum",
       " not found !!"},
      {"one long word", "Pas d'adhérent ou de document pour le nom " + sansBlanc, false,
       "Pas d'adhérent ou de document pour le nom xxx", "xxx"},
      {"three hundred lines", lignes.join(QLatin1Char('\n')), false, "  Auteur 1 : 1\n  Auteur 2 : 1",
       "\n…\nDo you want to repair it now?"},
      {"an ordinary error", QStringLiteral("Error  3043\nDisk read or write error"), true, {}, {}},
      {"a question", QStringLiteral("The Lexora.mdb file in the directory /tmp/x is damaged.\nError 3343: Unrecognized "
                                    "or damaged database file: /tmp/x/Lexora.mdb\nDo you want to repair it now?"),
       true, {}, {}},
      {"markup typed", QStringLiteral("Title of the book  <h1>Grand</h1> not found !!"), true, {}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    auto boite = QtDialogs::construireMessage(c.texte, Icon::Information, Buttons::Ok, QStringLiteral("LEXORA Pro 4.0"),
                                              Answer::Ok);
    boite->show();
    QApplication::processEvents();
    const QRect ecran = boite->screen()->availableGeometry();
    EXPECT_LE(boite->sizeHint().height(), std::min(1000, ecran.height()));
    EXPECT_LE(boite->height(), std::min(1000, ecran.height()));
    EXPECT_LE(boite->width(), ecran.width());
    QAbstractButton* ok = boite->button(QMessageBox::Ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(boite->rect().contains(QRect(ok->mapTo(boite.get(), QPoint(0, 0)), ok->size())));
    if (c.entier) {
      EXPECT_EQ(boite->text(), c.texte);
    } else {
      EXPECT_LT(boite->text().size(), 1500);
      EXPECT_TRUE(boite->text().contains(QChar(0x2026)));
      EXPECT_TRUE(boite->text().startsWith(c.debut)) << boite->text().left(80).toStdString();
      EXPECT_TRUE(boite->text().endsWith(c.fin)) << boite->text().right(80).toStdString();
    }
    EXPECT_EQ(boite->textFormat(), Qt::PlainText);
    boite->close();
  }
}

// The repair question, raised in the middle of a field's typing, waits for a deliberate
// answer: the keys typed before it appeared (posted for the field) and the keys and clicks
// that reach it in its first second (a space on its default button, an "n", a scanner's
// Enter, Escape, a click on Yes) leave it open; after that, a deliberate Enter or click
// answers it. The box still fits the screen.
TEST(QtDialogsDeliberate, KeysTypedAsTheRepairQuestionAppearsDoNotAnswerIt) {
  const struct {
    const char* quoi;
    bool clic;  // the deliberate answer: a click on No, else Enter
    Answer attendue;
  } cas[] = {{"Enter after the first second", false, Answer::Yes}, {"a click on No after it", true, Answer::No}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    QLineEdit champ;
    champ.show();
    QApplication::setActiveWindow(&champ);
    champ.setFocus();
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_N, Qt::Key_Return}) {
      const QString texte = k == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(k).toLower());
      QCoreApplication::postEvent(&champ, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, texte));
      QCoreApplication::postEvent(&champ, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, texte));
    }
    QMessageBox* boite = nullptr;
    const auto cible = [&]() -> QWidget* {
      QWidget* f = QApplication::focusWidget();
      return f && boite->isAncestorOf(f) ? f : boite;
    };
    const auto taper = [&] {
      boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) return;
      for (Qt::Key k : {Qt::Key_Space, Qt::Key_N, Qt::Key_Y, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(cible(), k);
      if (QAbstractButton* oui = boite->button(QMessageBox::Yes)) QTest::mouseClick(oui, Qt::LeftButton);
    };
    bool ouverteApres = false;
    bool tient = false;
    QTimer tout, peu, delibere, secours;
    for (QTimer* t : {&tout, &peu, &delibere, &secours}) t->setSingleShot(true);
    QObject::connect(&tout, &QTimer::timeout, taper);
    QObject::connect(&peu, &QTimer::timeout, taper);
    QObject::connect(&delibere, &QTimer::timeout, [&] {
      auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ouverteApres = b != nullptr;
      if (!b) return;
      const QRect ecran = b->screen()->availableGeometry();
      tient = b->height() <= ecran.height() && b->width() <= ecran.width();
      if (c.clic) QTest::mouseClick(b->button(QMessageBox::No), Qt::LeftButton);
      else QTest::keyClick(cible(), Qt::Key_Return);
    });
    QObject::connect(&secours, &QTimer::timeout, [] {
      if (QWidget* b = QApplication::activeModalWidget()) b->close();
    });
    tout.start(0);
    peu.start(600);
    delibere.start(1500);
    secours.start(5000);
    const Answer a = QtDialogs().deliberateQuestion(
        QStringLiteral("Error 3343\nThe catalogue is damaged: part of the Lexora.mdb file in the directory /tmp/x "
                       "cannot be read.\nDo you want to repair it now?"),
        Icon::Question, Buttons::YesNo, QStringLiteral("LEXORA Pro 4.0"), Answer::Yes);
    EXPECT_TRUE(ouverteApres);
    EXPECT_TRUE(tient);
    EXPECT_EQ(a, c.attendue);
    EXPECT_EQ(champ.text(), QString());
  }
}

}  // namespace
