#pragma once
// The common error routine, and the trap that handlers use to report an error and go on.

#include <QString>
#include <exception>
#include <utility>

#include "platform/runtime_error.h"

namespace core {

// Maps a few run-time errors to their messages, otherwise "Erreur grave n° " and the
// number. 3024 and 3021 set BaseOuverte / ParametresLus to "N"; during start-up they show
// nothing and the flags keep later messages quiet, once start-up is over every error shows.
void TraiterErreur(const platform::RuntimeError& e);
// Any other exception is reported as a run-time error of its own; a failed allocation as
// the out-of-memory error.
void TraiterErreur(const std::exception& e);

// The program's own description of an error number in the edition's language; empty for a
// number it has none for.
QString DescriptionErreur(int numero);
// What went wrong, in one line: the description and the table, field or file at fault, or
// the engine's own text for a number without a description.
QString TexteErreur(const platform::RuntimeError& e);

// Runs one step of a handler that traps errors: an error is reported and the caller goes
// on with its next step. Returns false when the step failed.
template <class F>
bool runTrapped(F&& step) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (const platform::RuntimeError& e) {
    TraiterErreur(e);
  } catch (const std::exception& e) {
    TraiterErreur(e);
  }
  return false;
}

}  // namespace core
