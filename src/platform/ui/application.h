#pragma once
// The application object: the last guard where Qt hands every event to its handler. The
// handlers stop their own errors (piege.h); one that slipped past its handler's trap is
// stopped here the same way and never goes on up.

#include <QApplication>
#include <functional>

namespace platform::ui {

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Run each time the handling of an event ends with no other event's handler further up:
  // nothing of the program's work is on the way any more.
  static inline std::function<void()> apresEvenement;
};

}  // namespace platform::ui
