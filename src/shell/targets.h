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

// The repair of a damaged database file, given by the program from the maintenance
// routines: repairs the file at that path, which the program does not have open, says what
// it did, and returns true when the file is sound afterwards. Start-up offers it for a file
// it cannot open, the error routine for a catalogue found damaged while the program works
// (ReparerCatalogue). Without it no repair is offered.
inline std::function<bool(const QString&)> ReparationFichier;

}  // namespace shell
