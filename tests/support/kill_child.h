#pragma once
// What the kill tests share: a piece of work run in a child process on a copy of a catalogue,
// killed after a delay, and a snapshot of tables to compare before and after.

#include <QString>
#include <functional>
#include <initializer_list>

namespace testsupport {

// Copies the database file `base` into a new folder `dossier`; returns false on failure.
bool CopierBase(const QString& base, const QString& dossier);

// Runs `travail` in a child process on the catalogue of `dossier` (opened there as the program
// opens it); its return value is the child's exit code. With delaiUs >= 0 the child is killed
// with SIGKILL after that delay. True when the child finished on its own (its exit code is
// then checked to be 0).
bool ExecuterDansEnfant(const QString& dossier, const std::function<int()>& travail, int delaiUs);

// Every row of each table, in row order, as one text.
QString InstantaneTables(const QString& base, std::initializer_list<const char*> tables);

}  // namespace testsupport
