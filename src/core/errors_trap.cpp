// The traps' report: one meaning for every trap, a handler's or a handler's step's.

#include "core/errors.h"
#include "platform/db/database.h"
#include "platform/ui/piege.h"

namespace core {

void SignalerErreurArretee(std::exception_ptr e) {
  platform::db::rollBackAbandoned();
  try {
    std::rethrow_exception(e);
  } catch (const platform::RuntimeError& r) {
    TraiterErreur(r);
  } catch (const std::exception& x) {
    TraiterErreur(x);
  } catch (...) {
    TraiterErreur(platform::RuntimeError(platform::err::DbGeneric, QStringLiteral("unknown exception")));
  }
}

void TraiterErreurPiegee() noexcept { platform::ui::ErreurGestionnaire(SignalerErreurArretee); }

}  // namespace core
