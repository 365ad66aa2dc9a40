// A label that quotes a text: the whole text stays its text and its tooltip, it is drawn cut
// with an ellipsis to the label's width, and it never asks its window for more room.

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/ui/largeur_lignes.h"
#include "platform/ui/libelle_elide.h"

using platform::ui::LibelleElide;

namespace {

TEST(LibelleElide, ALongTextIsCutToTheWidthAndKeptWhole) {
  QWidget fenetre;
  auto* l = new LibelleElide;
  auto* v = new QVBoxLayout(&fenetre);
  v->addWidget(l);
  fenetre.resize(300, 80);
  fenetre.show();
  const int largeurFenetre = fenetre.minimumSizeHint().width();

  const QString court = QStringLiteral("Nadja   de Breton");
  l->setText(court);
  EXPECT_EQ(l->texteAffiche(), court);
  QHelpEvent aide(QEvent::ToolTip, QPoint(2, 2), l->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(l, &aide);
  EXPECT_FALSE(QToolTip::isVisible());

  // Markup typed into a box is quoted as typed.
  const QString long_ = QStringLiteral("<b>") + QString(10000, QLatin1Char('x'));
  l->setText(long_);
  v->activate();
  EXPECT_EQ(l->text(), long_);
  EXPECT_EQ(l->textFormat(), Qt::PlainText);
  EXPECT_TRUE(l->texteAffiche().startsWith(QStringLiteral("<b>x")));
  EXPECT_TRUE(l->texteAffiche().endsWith(QChar(0x2026)));
  EXPECT_LE(l->fontMetrics().horizontalAdvance(l->texteAffiche()), l->contentsRect().width());
  EXPECT_EQ(fenetre.minimumSizeHint().width(), largeurFenetre);
  EXPECT_LE(l->sizeHint().width(), platform::ui::EcranDisponible(l).width());
  QCoreApplication::sendEvent(l, &aide);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), long_);
  QToolTip::hideText();
}

}  // namespace
