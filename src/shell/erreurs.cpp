#include "shell/erreurs.h"

#include <exception>
#include <functional>
#include <utility>

#include "core/database.h"
#include "core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/piege.h"
#include "shell/catalogue_repair.h"
#include "shell/targets.h"

namespace shell {
namespace {

using platform::ui::Application;

// The user accepted the repair; it runs once no handler is on the way.
bool reparationDemandee = false;

// The routine in place before PreparerErreurs, while it is in force.
std::function<void(std::exception_ptr)> precedente;
bool enPlace = false;

void apresEvenement() {
  if (!reparationDemandee) return;
  reparationDemandee = false;
  const QString chemin = core::CheminCatalogue();
  core::runTrapped([&] { ReparerCatalogue(chemin); });
}

}  // namespace

void PreparerErreurs() {
  if (!enPlace) precedente = platform::ui::RoutineErreur;
  enPlace = true;
  platform::ui::RoutineErreur = core::SignalerErreurArretee;
  Application::apresEvenement = apresEvenement;
  reparationDemandee = false;
  if (ReparationFichier) core::DemanderReparation = [] { reparationDemandee = true; };
  else core::DemanderReparation = {};
}

void RetirerErreurs() {
  if (enPlace) platform::ui::RoutineErreur = std::exchange(precedente, {});
  enPlace = false;
  Application::apresEvenement = {};
  core::DemanderReparation = {};
  core::ReparationProposee = false;
  reparationDemandee = false;
}

}  // namespace shell
