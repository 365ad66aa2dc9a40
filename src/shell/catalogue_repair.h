#pragma once
// Letting the catalogue's file go for its repair, and opening it again where start-up opens
// it: the one way the error routine, start-up and the maintenance routines close and reopen
// the catalogue around work on its file.

#include <QString>
#include <functional>

#include "shell/targets.h"

namespace shell {

// The repair of the damaged catalogue at `chemin`, once the user has asked for it, from
// start-up, the error routine or the settings screen: the catalogue is closed when it is
// open, the file repaired (`reparer`, which says what it did and whether the file is sound),
// then opened again (RouvrirCatalogue). At start-up a file the repair could not mend is not
// opened. Returns whether the catalogue is open afterwards.
bool ReparerCatalogue(const QString& chemin,
                      const std::function<bool(const QString&)>& reparer = ReparationFichier);

// Opens the catalogue again, where start-up opens it, once maintenance has let its file go:
// a file that cannot be used is refused with its reason as start-up refuses it, followed by
// `note`, and no repair is offered. Returns whether the catalogue is open.
bool RouvrirCatalogue(const QString& note = {});

}  // namespace shell
