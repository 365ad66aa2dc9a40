#pragma once
// The application object: where Qt hands every event to its handler, an exception that
// leaves the handler is given to the program instead of going up through Qt, which is not
// made for it and would end the program.

#include <QApplication>
#include <exception>
#include <functional>

namespace platform::ui {

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // What to do with an exception that left an event's handler. `remontable`: the event was
  // sent from inside the handling of another event of the same event loop (by a handler of
  // the program, or by Qt passing a window's event on to a widget), so the exception can go
  // up to it through the sending call rather than be stopped here. Returns false to let it
  // go up; at the outermost event it is never let go. Without it every exception goes on
  // up, as with Qt's own application object.
  static inline std::function<bool(std::exception_ptr, bool remontable)> surErreur;
  // Run each time the handling of an event ends with no other event's handler further up:
  // nothing of the program's work is on the way any more.
  static inline std::function<void()> apresEvenement;

  // While it lives, the events handled belong to a loop of their own, as in a modal window's
  // exec(): for a modal loop that the program runs by hand.
  class BoucleModale {
   public:
    BoucleModale();
    ~BoucleModale();
    BoucleModale(const BoucleModale&) = delete;
    BoucleModale& operator=(const BoucleModale&) = delete;
  };
};

}  // namespace platform::ui
