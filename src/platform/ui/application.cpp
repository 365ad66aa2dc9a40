#include "platform/ui/application.h"

#include <QThread>
#include <cstdio>
#include <vector>

namespace platform::ui {
namespace {

// The event loop level of each event being handled, the innermost last: an event handled
// in the same loop as the one around it was sent from inside that one's handler; in a
// deeper loop, by a modal window that handler opened, whose loop Qt runs in between.
std::vector<int>& niveaux() {
  static std::vector<int> n;
  return n;
}

// Modal loops run by hand (BoucleModale), which Qt does not count.
int bouclesManuelles = 0;

struct Cadre {
  Cadre() { niveaux().push_back(QThread::currentThread()->loopLevel() + bouclesManuelles); }
  ~Cadre() { niveaux().pop_back(); }
  Cadre(const Cadre&) = delete;
  Cadre& operator=(const Cadre&) = delete;
};

// The program's handling of an exception must not throw in turn: said on the error output,
// it stops there.
void sansExceptions(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Lexora: error while reporting an error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Lexora: error while reporting an error\n");
  }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::BoucleModale::BoucleModale() { ++bouclesManuelles; }
Application::BoucleModale::~BoucleModale() { --bouclesManuelles; }

bool Application::notify(QObject* receiver, QEvent* event) {
  bool traite = false;
  {
    Cadre cadre;
    try {
      traite = QApplication::notify(receiver, event);
    } catch (...) {
      const auto& n = niveaux();
      const bool remontable = n.size() > 1 && n[n.size() - 2] == n.back();
      if (!surErreur) throw;
      bool garde = true;
      const std::exception_ptr e = std::current_exception();
      sansExceptions([&] { garde = surErreur(e, remontable) || !remontable; });
      if (!garde) throw;
      traite = true;  // its handler had it
    }
  }
  // The events that its own windows handle meanwhile do not start it again.
  static bool apres = false;
  if (niveaux().empty() && apresEvenement && !apres) {
    apres = true;
    sansExceptions(apresEvenement);
    apres = false;
  }
  return traite;
}

}  // namespace platform::ui
