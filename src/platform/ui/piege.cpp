#include "platform/ui/piege.h"

#include <cstdio>
#include <deque>

#include "platform/db/database.h"

namespace platform::ui {
namespace {

// Errors stopped inside an action that writes, reported once it is over, oldest first.
std::deque<std::exception_ptr>& enAttente() {
  static std::deque<std::exception_ptr> e;
  return e;
}

bool abandon(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const platform::db::ActionAbandoned&) {
    return true;
  } catch (...) {
    return false;
  }
}

void dire(const std::exception_ptr& e) {
  try {
    if (RoutineErreur) {
      RoutineErreur(e);
      return;
    }
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    std::fprintf(stderr, "Lexora: %s\n", x.what());
  } catch (...) {
    std::fprintf(stderr, "Lexora: an error of unknown kind\n");
  }
}

}  // namespace

void ErreurGestionnaire() noexcept {
  const std::exception_ptr e = std::current_exception();
  if (!e) return;
  // The failure of an action given up: its cause is already kept.
  if (!abandon(e)) {
    if (platform::db::writeTransactionOpen()) platform::db::abandonWriteTransactions();
    enAttente().push_back(e);
  }
  SignalerErreursEnAttente();
}

void SignalerErreursEnAttente() noexcept {
  // A report's own message box handles events meanwhile: the reports stay in order.
  static bool enCours = false;
  if (enCours || enAttente().empty() || platform::db::writeTransactionOpen()) return;
  enCours = true;
  while (!enAttente().empty()) {
    const std::exception_ptr e = enAttente().front();
    enAttente().pop_front();
    dire(e);
  }
  enCours = false;
}

}  // namespace platform::ui
