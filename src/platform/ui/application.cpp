#include "platform/ui/application.h"

#include "platform/ui/piege.h"

namespace platform::ui {
namespace {

// Events being handled, one inside the other.
int profondeur = 0;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool traite = false;
  ++profondeur;
  try {
    traite = QApplication::notify(receiver, event);
  } catch (...) {
    // An error that no handler stopped, having already crossed Qt's code: the last resort.
    ErreurGestionnaire();
    traite = true;
  }
  --profondeur;
  SignalerErreursEnAttente();
  // The events that its own windows handle meanwhile do not start it again.
  static bool apres = false;
  if (profondeur == 0 && apresEvenement && !apres) {
    apres = true;
    pieger(apresEvenement);
    apres = false;
  }
  return traite;
}

}  // namespace platform::ui
