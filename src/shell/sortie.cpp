#include "shell/sortie.h"

#include <QCoreApplication>
#include <exception>

#include "core/database.h"
#include "platform/ui/piege.h"
#include "platform/ui/qt_dialogs.h"

namespace shell {
namespace {

void fermer() noexcept {
  try {
    core::FermerBase();
  } catch (...) {
    // The program is ending either way; committed rows stay readable with the journal.
  }
}

std::terminate_handler terminaisonPrecedente = nullptr;

// An exception that nothing caught: close the database, then let the previous handler
// report it and abort.
[[noreturn]] void terminaison() {
  static bool deja = false;  // a failure inside the close must not come back here
  if (!deja) {
    deja = true;
    fermer();
  }
  if (terminaisonPrecedente) terminaisonPrecedente();
  std::abort();
}

}  // namespace

void PreparerSortie(platform::ui::QtDialogs& d) {
  d.beforeEnd = fermer;
  if (auto* app = QCoreApplication::instance()) platform::ui::relier(app, &QCoreApplication::aboutToQuit, app, fermer);
  const std::terminate_handler avant = std::set_terminate(terminaison);
  if (avant != terminaison) terminaisonPrecedente = avant;
}

}  // namespace shell
