#include "search/install.h"

#include "core/codes.h"
#include "platform/ui/screens.h"
#include "search/lexoj12.h"
#include "search/lexoj12c.h"
#include "search/listehomonymes.h"
#include "search/rechdoc.h"
#include "search/recherchedocumentaire.h"
#include "search/state.h"
#include "shell/targets.h"

namespace search {

using platform::ui::Screens;

void InstallerEcransRecherche() {
  shell::DefinirCible(shell::Cible::Recherche, [] { Screens::show<Rechdoc>(); });
  core::DechargerListeHomonymes = [] { Screens::unload<ListeHomonymes>(); };
  core::AfficherRechercheOrigine[1] = [] { Screens::show<Rechdoc>(); };
  core::AfficherRechercheOrigine[2] = [] { Screens::show<RechercheDocumentaire>(); };
  // Authority browsing: the list stays loaded behind the result list, so a consultation
  // that began there comes back to it with its lines.
  AfficherListeAutorite = [] { Screens::show<lexoj12>(); };
  DechargerListeAutorite = [] {
    Screens::unload<lexoj12C>();
    Screens::unload<lexoj12>();
  };
  core::AfficherRechercheOrigine[3] = [] { Screens::show<lexoj12C>(); };
}

}  // namespace search
