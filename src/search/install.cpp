#include "search/install.h"

#include "core/codes.h"
#include "platform/ui/screens.h"
#include "search/listehomonymes.h"
#include "search/rechdoc.h"
#include "search/recherchedocumentaire.h"
#include "shell/targets.h"

namespace search {

using platform::ui::Screens;

void InstallerEcransRecherche() {
  shell::DefinirCible(shell::Cible::Recherche, [] { Screens::show<Rechdoc>(); });
  core::DechargerListeHomonymes = [] { Screens::unload<ListeHomonymes>(); };
  core::AfficherRechercheOrigine[1] = [] { Screens::show<Rechdoc>(); };
  core::AfficherRechercheOrigine[2] = [] { Screens::show<RechercheDocumentaire>(); };
}

}  // namespace search
