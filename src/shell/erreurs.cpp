#include "shell/erreurs.h"

#include <exception>

#include "core/database.h"
#include "core/errors.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"
#include "platform/ui/application.h"
#include "shell/lexora40.h"
#include "shell/targets.h"

namespace shell {
namespace {

using platform::ui::Application;

// The user accepted the repair; it runs once no handler is on the way.
bool reparationDemandee = false;

bool surErreur(std::exception_ptr e, bool remontable) {
  // An event sent from inside an action that holds a write transaction: the error goes up
  // to that action, whose guard rolls the whole of it back, and is shown from further up.
  if (remontable && platform::db::writeTransactionOpen()) return false;
  platform::db::rollBackAbandoned();
  try {
    std::rethrow_exception(e);
  } catch (const platform::RuntimeError& r) {
    core::TraiterErreur(r);
  } catch (const std::exception& x) {
    core::TraiterErreur(x);
  } catch (...) {
    core::TraiterErreur(platform::RuntimeError(platform::err::DbGeneric, QStringLiteral("unknown exception")));
  }
  return true;
}

void apresEvenement() {
  if (!reparationDemandee) return;
  reparationDemandee = false;
  const QString chemin = core::CheminCatalogue();
  core::runTrapped([&] { ReparerCatalogue(chemin); });
}

}  // namespace

void PreparerErreurs() {
  Application::surErreur = surErreur;
  Application::apresEvenement = apresEvenement;
  reparationDemandee = false;
  if (ReparationFichier) core::DemanderReparation = [] { reparationDemandee = true; };
  else core::DemanderReparation = {};
}

void RetirerErreurs() {
  Application::surErreur = {};
  Application::apresEvenement = {};
  core::DemanderReparation = {};
  core::ReparationProposee = false;
  reparationDemandee = false;
}

}  // namespace shell
