// The real dialogs speak the edition's language: Qt's own button texts and chooser labels
// come from Qt's French catalogue in the French edition.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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

}  // namespace
