// The real dialogs speak the edition's language: Qt's own button texts and chooser labels
// come from Qt's French catalogue in the French edition.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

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

}  // namespace
