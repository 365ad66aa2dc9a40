#pragma once
// Lists that show their lines whole: the list's minimum width follows the longest line put
// into it, within the screen, so that the window it stands in opens or grows wide enough.

#include <QListWidget>
#include <QRect>

class QWidget;

namespace platform::ui {

// Every line added widens the list as far as that line needs, up to the width of the screen;
// emptying the list lets it narrow again.
class ListeLignesEntieres : public QListWidget {
  Q_OBJECT
 public:
  explicit ListeLignesEntieres(QWidget* parent = nullptr) : QListWidget(parent) {}

  void reset() override;

 protected:
  void rowsInserted(const QModelIndex& parent, int premier, int dernier) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int premier, int dernier) override;
  void dataChanged(const QModelIndex& haut, const QModelIndex& bas, const QList<int>& roles) override;

 private:
  // Each line is measured once, as it comes: lists of thousands of lines are filled line by line.
  void mesurer(int premier, int dernier);
  void appliquer();
  int plusLongue_ = 0;
};

// The part of the screen that `w` is on (or would open on) that windows may use.
QRect EcranDisponible(const QWidget* w);

}  // namespace platform::ui
