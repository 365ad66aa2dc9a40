#pragma once
// The screens the management menu opens belong to several subsystems, some built later,
// so the program registers them at start. An option with no screen registered stays disabled.

#include <functional>

namespace statistics {

// One key per option of the management menu, in the menu's order.
enum class CibleGestion {
  Classement,            // class codes and storage places, modal
  DeweyLivre,            // book Dewey table, modal
  DeweyAudiovisuel,      // audiovisual Dewey table, modal
  Supports,              // user media, modal
  Renvois,               // author and subject see-references, modal
  ModificationsEnSerie,  // batch heading replacement, modeless: the menu is hidden before it opens
  Relances,              // late documents, modal
  Utilitaires,           // settings and maintenance, modal
  Import,                // the menu is unloaded before it opens
  SuppressionEnSerie,    // batch deletion, modal
  Export,                // whole-catalogue export; the menu is unloaded before it opens
  Statistiques,          // statistics, modal
};

// `ouvrir` shows the screen (modally where the menu waits for it) and returns.
void DefinirCibleGestion(CibleGestion c, std::function<void()> ouvrir);
// Empty when no screen is registered for the option.
const std::function<void()>& cibleGestion(CibleGestion c);

}  // namespace statistics
