// Completion boxes and lists show what they hold: a picked line shows its beginning, the
// drop-down list is as wide as its longest line within the screen, and a list kept to its
// lines never grows past the screen.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/largeur_lignes.h"
#include "platform/ui/liste_deroulante.h"

using platform::ui::ListeDeroulante;

namespace {

// Pads a name to 70 characters before the role, so that in a box 120 pixels wide the role lies far
// past the visible part; "Dupont, Anne" (12 characters) gets 58 spaces, then "Auteur".
QString padded(const QString& debut, int largeur) { return debut.leftJustified(largeur, QLatin1Char(' ')); }

TEST(ListeDeroulante, APickedLineShowsItsBeginningNotItsPadding) {
  QWidget fenetre;
  auto* boite = new ListeDeroulante(&fenetre);
  boite->setFixedWidth(120);
  fenetre.show();
  boite->ajouterLignes({padded(QStringLiteral("Dupont, Anne"), 70) + QStringLiteral("Auteur"),
                        padded(QStringLiteral("Durand, Paul"), 70) + QStringLiteral("Auteur")});
  boite->setTexte(QStringLiteral("Dur"));
  boite->showPopup();
  QAbstractItemView* vue = boite->view();
  ASSERT_TRUE(vue->isVisible());
  const QModelIndex ligne = vue->model()->index(1, 0);
  // Clicks the middle of the model's second row, Durand's line, and the popup must close.
  QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(ligne).center());
  EXPECT_FALSE(vue->isVisible());
  EXPECT_TRUE(boite->currentText().startsWith(QStringLiteral("Durand, Paul")));
  // A cursor at 0 keeps the line edit scrolled to the name rather than to the padding and the role
  // at its end.
  EXPECT_EQ(boite->lineEdit()->cursorPosition(), 0);
}

TEST(ListeDeroulante, TheDropDownIsAsWideAsItsLongestLineWithinTheScreen) {
  // Two lengths chosen so the measured width below decides the branch: 90 W's may fit on the
  // screen, 600 W's are meant to exceed it.
  for (const int longueur : {90, 600}) {
    SCOPED_TRACE(longueur);
    QWidget fenetre;
    auto* boite = new ListeDeroulante(&fenetre);
    boite->setFixedWidth(120);
    fenetre.move(600, 100);  // near the right edge: the list must not run off the screen
    fenetre.show();
    const QString longue = QString(longueur, QLatin1Char('W'));
    boite->ajouterLignes({QStringLiteral("court"), longue});
    boite->showPopup();
    QWidget* liste = boite->view()->window();
    ASSERT_NE(liste, &fenetre);
    const QRect ecran = boite->screen()->availableGeometry();
    EXPECT_TRUE(ecran.contains(liste->geometry()));
    const int texte = QFontMetrics(boite->view()->font()).horizontalAdvance(longue);
    // A line narrower than the screen by more than 100 pixels must show whole in the viewport; a
    // wider one makes the list exactly as wide as the screen.
    if (texte < ecran.width() - 100) EXPECT_GE(boite->view()->viewport()->width(), texte);
    else EXPECT_EQ(liste->width(), ecran.width());
    // Closes the popup before the window is destroyed at the end of this pass.
    boite->hidePopup();
  }
}

TEST(ListeLignesEntieres, AListWidensToItsLinesUpToTheScreenAndNarrowsWhenEmptied) {
  QDialog fenetre;
  auto* liste = new platform::ui::ListeLignesEntieres;
  auto* v = new QVBoxLayout(&fenetre);
  v->addWidget(liste);
  liste->addItem(QString(60, QLatin1Char('x')));
  fenetre.show();
  v->activate();
  EXPECT_GE(liste->viewport()->width(), QFontMetrics(liste->font()).horizontalAdvance(QString(60, QLatin1Char('x'))));

  liste->addItem(QString(2000, QLatin1Char('x')));
  v->activate();
  // 2000 characters exceed the screen, yet the dialog's frame stays within the available width.
  EXPECT_LE(fenetre.frameGeometry().width(), fenetre.screen()->availableGeometry().width());
  liste->clear();
  // Emptying the list gives up the width it took for its lines.
  EXPECT_EQ(liste->minimumWidth(), 0);
}

}  // namespace
