#include "platform/ui/libelle_elide.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "platform/ui/largeur_lignes.h"
#include "platform/ui/piege.h"

namespace platform::ui {

namespace {
// Room a window needs beside the label: its frame, margins and the layout's spacing.
constexpr int kBordFenetre = 64;
}  // namespace

LibelleElide::LibelleElide(QWidget* parent) : QLabel(parent) {
  // A quoted text is shown as it is: markup typed into a box is not rendered.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize LibelleElide::sizeHint() const {
  QSize s = QLabel::sizeHint();
  s.setWidth(std::min(s.width(), std::max(0, EcranDisponible(this).width() - kBordFenetre)));
  return s;
}

QSize LibelleElide::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  const int largeur = fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() + 2 * margin();
  return {largeur, QLabel::minimumSizeHint().height()};
}

QString LibelleElide::texteAffiche() const {
  const int largeur = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
  QStringList lignes = text().split(QLatin1Char('\n'));
  for (QString& l : lignes) l = fontMetrics().elidedText(l, Qt::ElideRight, std::max(0, largeur));
  return lignes.join(QLatin1Char('\n'));
}

bool LibelleElide::event(QEvent* e) try {
  if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    // The whole text, when the label shows only its beginning.
    auto* aide = static_cast<QHelpEvent*>(e);
    if (texteAffiche() != text()) QToolTip::showText(aide->globalPos(), text(), this);
    else QToolTip::hideText();
    return true;
  }
  return QLabel::event(e);
} catch (...) {
  ErreurGestionnaire();
  return true;
}

void LibelleElide::paintEvent(QPaintEvent*) try {
  QPainter p(this);
  drawFrame(&p);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
                        texteAffiche(), foregroundRole());
} catch (...) { ErreurGestionnaire(); }

}  // namespace platform::ui
