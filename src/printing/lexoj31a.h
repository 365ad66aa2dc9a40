#pragma once
// The preview window: the on-screen output of the print lists and of the recall run. It
// records what is printed on it and repaints it on pages of one fixed size (the printable
// area of an A4 sheet with 1 cm margins), with page navigation and scrolling.

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "platform/print/preview_view.h"
#include "platform/print/recording_surface.h"

namespace printing {

class Lexoj31A : public QWidget {
  Q_OBJECT
 public:
  Lexoj31A();
  void Form_Load();
  void WQuitter_Click();

  // The surface the lists print on.
  platform::print::RecordingSurface& surface() { return *Surface; }
  // Shows the last page drawn and paints it at once (before a question stops the run).
  void Rafraichir();
  void PagePrecedente_Click();
  void PageSuivante_Click();

  QMenuBar* Menu;
  QAction* WQuitter;
  QPushButton *PagePrecedente, *PageSuivante;
  QLabel* NumeroPage;
  QScrollArea* Zone;
  // Shared, so a test can read what was printed after the window is unloaded.
  std::shared_ptr<platform::print::RecordingSurface> Surface;
  platform::print::PreviewView* Vue;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void montrerPage(int page);
};

}  // namespace printing
