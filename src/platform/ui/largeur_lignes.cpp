#include "platform/ui/largeur_lignes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace platform::ui {

namespace {
// Room a window needs beside its list: its frame, margins and borders.
constexpr int kBordFenetre = 64;
}  // namespace

void ListeLignesEntieres::reset() {
  QListWidget::reset();
  plusLongue_ = 0;
  mesurer(0, model()->rowCount() - 1);
  appliquer();
}

void ListeLignesEntieres::rowsInserted(const QModelIndex& parent, int premier, int dernier) {
  QListWidget::rowsInserted(parent, premier, dernier);
  if (!parent.isValid()) mesurer(premier, dernier);
}

void ListeLignesEntieres::rowsAboutToBeRemoved(const QModelIndex& parent, int premier, int dernier) {
  QListWidget::rowsAboutToBeRemoved(parent, premier, dernier);
  // The list keeps its width until it is emptied: a narrower list would only move the window.
  if (!parent.isValid() && premier == 0 && dernier + 1 >= model()->rowCount()) {
    plusLongue_ = 0;
    appliquer();
  }
}

// A changed line can only widen the list: remeasuring them all would cost a pass per change.
void ListeLignesEntieres::dataChanged(const QModelIndex& haut, const QModelIndex& bas, const QList<int>& roles) {
  QListWidget::dataChanged(haut, bas, roles);
  mesurer(haut.row(), bas.row());
}

void ListeLignesEntieres::mesurer(int premier, int dernier) {
  const int avant = plusLongue_;
  for (int r = premier; r <= dernier; ++r)
    plusLongue_ = std::max(plusLongue_, sizeHintForIndex(model()->index(r, 0)).width());
  if (plusLongue_ != avant) appliquer();
}

void ListeLignesEntieres::appliquer() {
  if (plusLongue_ == 0) {
    setMinimumWidth(0);
    return;
  }
  const int cadre = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  setMinimumWidth(std::min(plusLongue_ + cadre, EcranDisponible(this).width() - kBordFenetre));
}

QRect EcranDisponible(const QWidget* w) {
  QScreen* ecran = w ? w->screen() : nullptr;
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  return ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace platform::ui
