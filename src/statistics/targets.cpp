#include "statistics/targets.h"

#include <array>

namespace statistics {
namespace {
constexpr size_t kNbCibles = static_cast<size_t>(CibleGestion::Statistiques) + 1;

std::array<std::function<void()>, kNbCibles>& table() {
  static std::array<std::function<void()>, kNbCibles> t;
  return t;
}

std::function<void()>& chargement() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void DefinirCibleGestion(CibleGestion c, std::function<void()> ouvrir) {
  table()[static_cast<size_t>(c)] = std::move(ouvrir);
}

const std::function<void()>& cibleGestion(CibleGestion c) { return table()[static_cast<size_t>(c)]; }

void DefinirChargementGestion(std::function<void()> auChargement) { chargement() = std::move(auChargement); }

const std::function<void()>& chargementGestion() { return chargement(); }

}  // namespace statistics
