#pragma once
// The common error routine, and the trap that handlers use to report an error and go on.

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "platform/runtime_error.h"

namespace core {

// Maps a few run-time errors to their messages, otherwise "Erreur grave n° " and the
// number. 3024 and 3021 set BaseOuverte / ParametresLus to "N"; during start-up they show
// nothing and the flags keep later messages quiet, once start-up is over every error shows.
// An error that says the catalogue's file is damaged says so, and the first one of the run
// offers the repair, with no default answer, when the program has one (DemanderReparation).
void TraiterErreur(const platform::RuntimeError& e);
// Any other exception is reported as a run-time error of its own; a failed allocation as
// the out-of-memory error. An action given up after an error in one of its handlers
// (platform::db::ActionAbandoned) reports that error instead, once no write is open.
void TraiterErreur(const std::exception& e);
// An error stopped by a trap, reported as the above (one of no known kind as a run-time
// error) once what the action it gave up left open is rolled back.
void SignalerErreurArretee(std::exception_ptr e);

// Whether the engine said that the catalogue's file is damaged (a page it cannot read as
// one, or a file that is no longer a database).
bool CatalogueEndommage(const platform::RuntimeError& e);

// The repair of the damaged catalogue, given by the program: called when the user accepts
// it, it has the catalogue closed, repaired and opened again once the handler that met the
// error has returned. Without it the error routine offers no repair.
inline std::function<void()> DemanderReparation;
// Set once the repair has been offered in this run, whatever the answer: a later error that
// says the catalogue is damaged is shown without the question.
inline bool ReparationProposee = false;

// The program's own description of an error number in the edition's language; empty for a
// number it has none for.
QString DescriptionErreur(int numero);
// What went wrong, in one line: the description and the table, field or file at fault, or
// the engine's own text for a number without a description.
QString TexteErreur(const platform::RuntimeError& e);

// Reports the error in flight (in a catch) as a handler's trap does: through TraiterErreur
// at once, or, inside a write transaction, once that write is given up and over.
void TraiterErreurPiegee() noexcept;

// Runs one step of a handler that traps errors: an error is reported and the caller goes
// on with its next step. Inside a write (a box left while a save moves the focus) the error
// gives that write up, as every handler's error does, and is reported once it is over.
// Returns false when the step failed.
template <class F>
bool runTrapped(F&& step) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (...) {
    TraiterErreurPiegee();
  }
  return false;
}

}  // namespace core
