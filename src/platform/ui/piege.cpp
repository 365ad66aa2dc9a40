#include "platform/ui/piege.h"

#include <cstdio>
#include <deque>
#include <optional>

#include "platform/db/database.h"

namespace platform::ui {
namespace {

// An error stopped and the routine that reports it (none: RoutineErreur).
struct ErreurArretee {
  std::exception_ptr erreur;
  void (*dire)(std::exception_ptr);
};

// Errors stopped inside an action that writes, reported once it is over, oldest first.
std::deque<ErreurArretee>& enAttente() {
  static std::deque<ErreurArretee> e;
  return e;
}

// Keys typed into a field being handled, one inside the other.
int frappes = 0;
// The first error met while typing, not said yet.
std::optional<ErreurArretee> differee;

bool abandon(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const platform::db::ActionAbandoned&) {
    return true;
  } catch (...) {
    return false;
  }
}

void dire(const ErreurArretee& a) {
  const std::exception_ptr& e = a.erreur;
  try {
    if (a.dire) {
      a.dire(e);
      return;
    }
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

void ErreurGestionnaire() noexcept { ErreurGestionnaire(nullptr); }

void ErreurGestionnaire(void (*dire)(std::exception_ptr)) noexcept {
  const std::exception_ptr e = std::current_exception();
  if (!e) return;
  // The failure of an action given up: its cause is already kept.
  if (!abandon(e)) {
    if (platform::db::writeTransactionOpen()) {
      platform::db::abandonWriteTransactions();
      enAttente().push_back({e, dire});
    } else if (frappes > 0) {
      // Each key of a word meets the same fault: it is said once.
      if (!differee) differee = ErreurArretee{e, dire};
    } else {
      enAttente().push_back({e, dire});
    }
  }
  SignalerErreursEnAttente();
}

FrappeEnCours::FrappeEnCours() { ++frappes; }
FrappeEnCours::~FrappeEnCours() { --frappes; }

bool ErreurDifferee() noexcept { return differee.has_value(); }

void SignalerErreursDifferees() noexcept {
  if (!differee) return;
  enAttente().push_back(*differee);
  differee.reset();
  SignalerErreursEnAttente();
}

void SignalerErreursEnAttente() noexcept {
  // A report's own message box handles events meanwhile: the reports stay in order.
  static bool enCours = false;
  if (enCours || enAttente().empty() || platform::db::writeTransactionOpen()) return;
  enCours = true;
  while (!enAttente().empty()) {
    const ErreurArretee a = enAttente().front();
    enAttente().pop_front();
    dire(a);
  }
  enCours = false;
}

}  // namespace platform::ui
