#pragma once
// The result window of the statistics: one year's loans month by month, by member type and
// by class.

#include <QDialog>

#include "platform/ui/piege.h"

class QAction;
class QMenuBar;
class QTableWidget;

namespace statistics {

class Lexoj41I : public QDialog {
  Q_OBJECT
 public:
  Lexoj41I();
  void Form_Load();
  void Quit_Click();

  QMenuBar* Menu;
  QAction* Quit;
  QTableWidget* Grid1;

 protected:
  void reject() override try { Quit_Click(); } catch (...) { platform::ui::ErreurGestionnaire(); }
};

}  // namespace statistics
