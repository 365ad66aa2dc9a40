#pragma once
// The screens that the shell's commands open belong to subsystems built above the shell,
// so the program registers them at start. A command with no screen registered stays disabled.

#include <QString>
#include <functional>

namespace shell {

enum class Cible { CreerDoc, Recherche, Transactions, Editions, Gestion, Outils, Importer };

void DefinirCible(Cible c, std::function<void()> ouvrir);
// Empty when no screen is registered for the command.
const std::function<void()>& cible(Cible c);

// Work on the catalogue that the start-up runs once the settings row is read, given by the
// program from the maintenance routines (bringing an older catalogue's keys up to date). An
// error in it is reported and the start-up goes on.
inline std::function<void()> MiseAJourCatalogue;

// The repair of a damaged database file that start-up could not open, given by the program
// from the maintenance routines: repairs the file at that path, says what it did, and
// returns true when the file is sound afterwards. Without it start-up offers no repair.
inline std::function<bool(const QString&)> ReparationAuDemarrage;

}  // namespace shell
