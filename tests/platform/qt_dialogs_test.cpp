// The real dialogs speak the edition's language: Qt's own button texts and chooser labels
// come from Qt's French catalogue in the French edition.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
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
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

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

// Keys and clicks as the window system gives them: to the window, which hands them to its
// focus widget (or the button under the pointer).
void touche(QWidget* boite, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::keyClick(boite->windowHandle(), k, m);
}

void clic(QMessageBox* boite, QMessageBox::StandardButton quel) {
  QAbstractButton* b = boite->button(quel);
  QTest::mouseClick(boite->windowHandle(), Qt::LeftButton, Qt::NoModifier, b->mapTo(boite, b->rect().center()));
}

// Every key a field's typing or a scanner sends, and the window's close: none answers.
void toutCeQuiNeRepondPas(QMessageBox* boite) {
  for (Qt::Key k : {Qt::Key_O, Qt::Key_N, Qt::Key_Y, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
    touche(boite, k);
  touche(boite, Qt::Key_Enter, Qt::KeypadModifier);
  // Its frame's close, as the platform hands it to the window.
  QCloseEvent fermeture;
  QCoreApplication::sendEvent(boite->windowHandle(), &fermeture);
}

Answer reponseDuFocus(QMessageBox* boite) {
  auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  return b && boite->standardButton(b) == QMessageBox::No ? Answer::No : Answer::Yes;
}

// The repair question, raised in the middle of a librarian's typing, in the French edition
// whose buttons were "&Oui" and "&Non": in its first moment not even a click answers it;
// after it, the letters of its buttons, space, Return, keypad Enter, Escape and its window's
// close still leave it up, with no default button. Only a click on a button, or a key once
// the user has moved to a button with Tab or Shift+Tab, answers it. The box fits the screen.
TEST(QtDialogsDeliberate, OnlyADeliberateMoveAnswersTheRepairQuestion) {
  ASSERT_TRUE(AppliquerLangueQt(true));
  // A move to a button, then the key that answers.
  const auto parTab = [](Qt::Key tab, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [=](QMessageBox* b) {
      touche(b, tab, tab == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      const Answer choisie = reponseDuFocus(b);
      touche(b, k, m);
      return k == Qt::Key_Escape ? Answer::No : choisie;
    };
  };
  const auto parClic = [](QMessageBox::StandardButton quel) {
    return [=](QMessageBox* b) {
      clic(b, quel);
      return quel == QMessageBox::Yes ? Answer::Yes : Answer::No;
    };
  };
  const struct {
    const char* quoi;
    std::function<Answer(QMessageBox*)> deliberee;  // the answer it gives
  } cas[] = {
      {"Tab, then Return", parTab(Qt::Key_Tab, Qt::Key_Return)},
      {"Shift+Tab, then space", parTab(Qt::Key_Backtab, Qt::Key_Space)},
      {"Tab, then keypad Enter", parTab(Qt::Key_Tab, Qt::Key_Enter, Qt::KeypadModifier)},
      {"Tab, then Escape", parTab(Qt::Key_Tab, Qt::Key_Escape)},
      {"a click on Oui", parClic(QMessageBox::Yes)},
      {"a click on Non", parClic(QMessageBox::No)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    QLineEdit champ;
    champ.show();
    champ.setFocus();
    QtDialogs dialogues;
    dialogues.retenueMs = 100;
    const auto boite = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
    bool ouverteApres = false, tient = false, sansDefaut = false, sansLettre = false;
    std::optional<Answer> attendue;
    QTimer pendant, apres, secours;
    for (QTimer* t : {&pendant, &apres, &secours}) t->setSingleShot(true);
    QObject::connect(&pendant, &QTimer::timeout, [&] {
      if (QMessageBox* b = boite()) {
        clic(b, QMessageBox::Yes);
        toutCeQuiNeRepondPas(b);
      }
    });
    QObject::connect(&apres, &QTimer::timeout, [&] {
      QMessageBox* b = boite();
      if (!b) return;
      toutCeQuiNeRepondPas(b);
      ouverteApres = boite() == b && b->isVisible();
      const QRect ecran = b->screen()->availableGeometry();
      tient = b->height() <= ecran.height() && b->width() <= ecran.width();
      sansDefaut = b->defaultButton() == nullptr;
      const QList<QAbstractButton*> boutons = b->buttons();
      sansLettre = std::none_of(boutons.cbegin(), boutons.cend(), [](QAbstractButton* x) {
        return x->text().contains(QLatin1Char('&')) || !x->shortcut().isEmpty();
      });
      attendue = c.deliberee(b);
    });
    QObject::connect(&secours, &QTimer::timeout, [&] {
      // Still up: it failed to take its answer, which no case expects then.
      if (QMessageBox* b = boite()) {
        attendue = Answer::Cancel;
        b->button(QMessageBox::No)->click();
      }
    });
    pendant.start(0);
    apres.start(400);
    secours.start(5000);
    const Answer a = dialogues.deliberateQuestion(
        QStringLiteral("Erreur grave n° 3343\nLe catalogue est endommagé : une partie du fichier Lexora.mdb du "
                       "répertoire /tmp/x ne peut pas être lue.\nVoulez-vous le réparer maintenant ?"),
        Icon::Question, Buttons::YesNo, QStringLiteral("LEXORA Pro 4.0"));
    EXPECT_TRUE(ouverteApres);
    EXPECT_TRUE(tient);
    EXPECT_TRUE(sansDefaut);
    EXPECT_TRUE(sansLettre);
    EXPECT_EQ(a, attendue);
    EXPECT_EQ(champ.text(), QString());
  }
  AppliquerLangueQt(false);
}

}  // namespace
