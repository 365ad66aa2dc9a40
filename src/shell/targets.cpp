/*
 * Keeps one opener per command in a static table, with one slot per Cible value; a slot never set
 * stays an empty function.
 */
#include "shell/targets.h"

#include <array>

namespace shell {
namespace {
std::array<std::function<void()>, 7>& table() {
  static std::array<std::function<void()>, 7> t;
  return t;
}
}  // namespace

void DefinirCible(Cible c, std::function<void()> ouvrir) { table()[static_cast<size_t>(c)] = std::move(ouvrir); }

const std::function<void()>& cible(Cible c) { return table()[static_cast<size_t>(c)]; }

}  // namespace shell
