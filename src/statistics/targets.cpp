/*
 * Keeps one screen-opening callback per management menu option in a function-local static array
 * indexed by the option's value; registering overwrites, and lookup gives an empty function until
 * registered.
 */
#include "statistics/targets.h"

#include <array>

namespace statistics {
namespace {
// Sized from the last enumerator, so Statistiques must stay the enum's last value.
constexpr size_t kNbCibles = static_cast<size_t>(CibleGestion::Statistiques) + 1;

std::array<std::function<void()>, kNbCibles>& table() {
  static std::array<std::function<void()>, kNbCibles> t;
  return t;
}
}  // namespace

void DefinirCibleGestion(CibleGestion c, std::function<void()> ouvrir) {
  table()[static_cast<size_t>(c)] = std::move(ouvrir);
}

const std::function<void()>& cibleGestion(CibleGestion c) { return table()[static_cast<size_t>(c)]; }

}  // namespace statistics
