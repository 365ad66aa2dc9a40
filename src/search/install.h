#pragma once
// Registers the search screens where the layers below reach them: the main window's search
// command, and the screens RetourRecherche closes and shows again.

namespace search {

void InstallerEcransRecherche();

}  // namespace search
