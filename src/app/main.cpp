#include <QTimer>

#include "cataloguing/lexoj11.h"
#include "circulation/lexoj21.h"
#include "circulation/lexoj21b.h"
#include "circulation/status.h"
#include "notice/notice.h"
#include "platform/clock/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/piege.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/screens.h"
#include "printing/lexoj31.h"
#include "search/install.h"
#include "shell/erreurs.h"
#include "shell/lexora40.h"
#include "shell/sortie.h"
#include "shell/targets.h"
// management menu
#include "authorities/lexoj11z.h"
#include "authorities/lexoj41e.h"
#include "statistics/lexoj41.h"
#include "statistics/lexoj41h.h"
#include "statistics/targets.h"
// settings and maintenance
#include "maintenance/compaction.h"
#include "maintenance/lxrecons.h"
#include "maintenance/rebuild.h"
// Dewey tables, media codes, batch replacement
#include "authorities/lexoj41b.h"
#include "authorities/lexoj41d.h"
#include "statistics/lexoj41f.h"
// batch deletion
#include "statistics/lexoj41g.h"
// recalls of late documents
#include "circulation/lexoj21g.h"
#include "circulation/recalls.h"
// import
#include "exchange/import.h"
// export
#include "exchange/export.h"

int main(int argc, char** argv) {
  platform::clock::useSystemZoneOnce();
  platform::ui::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexora"));
  platform::ui::QtDialogs dialogs;
  platform::ui::setDialogs(&dialogs);
  shell::PreparerSortie(dialogs);

  // The screens the main window's commands open; a command without one stays disabled.
  using platform::ui::Screens;
  shell::DefinirCible(shell::Cible::CreerDoc, [] { Screens::show<cataloguing::Lexoj11>(); });
  search::InstallerEcransRecherche();
  shell::DefinirCible(shell::Cible::Editions, [] { Screens::show<printing::Lexoj31>(); });

  // The notices: shown by the searches, by the end of a save and on leaving the editor.
  notice::InstallerNotices();

  // Management menu and the screens it opens.
  {
    using statistics::CibleGestion;
    using statistics::DefinirCibleGestion;
    shell::DefinirCible(shell::Cible::Gestion, [] { Screens::show<statistics::Lexoj41>(); });
    DefinirCibleGestion(CibleGestion::Classement, [] { Screens::showModal<authorities::Lexoj11Z>(); });
    DefinirCibleGestion(CibleGestion::Renvois, [] { Screens::showModal<authorities::Lexoj41E>(); });
    DefinirCibleGestion(CibleGestion::Statistiques, [] { Screens::showModal<statistics::Lexoj41H>(); });
  }

  // Settings and maintenance: modal from the management menu, in place of the quit dialog
  // from its Tools.
  statistics::DefinirCibleGestion(statistics::CibleGestion::Utilitaires, [] { maintenance::OuvrirLxreconsGestion(); });
  shell::DefinirCible(shell::Cible::Outils, [] { maintenance::OuvrirLxreconsQuitter(); });
  // The index rebuild that the settings screen's OK runs.
  maintenance::DefinirReconstruction([](maintenance::Lxrecons& w) { maintenance::ReconstruireIndex(w); });
  // A catalogue whose keys an older program made has them made again at start-up.
  shell::MiseAJourCatalogue = [] { maintenance::MettreAJourClesAuDemarrage(); };
  // A damaged catalogue found at start-up, or while the program works, is offered the repair.
  shell::ReparationFichier = [](const QString& chemin) { return maintenance::ReparerFichier(chemin); };

  // Dewey tables and media codes modal over the menu; the batch replacement modeless, the
  // menu hidden behind it.
  {
    using statistics::CibleGestion;
    using statistics::DefinirCibleGestion;
    DefinirCibleGestion(CibleGestion::DeweyLivre, [] { Screens::showModal<authorities::Lexoj41b>(); });
    DefinirCibleGestion(CibleGestion::DeweyAudiovisuel, [] { Screens::showModal<authorities::Lexoj41c>(); });
    DefinirCibleGestion(CibleGestion::Supports, [] { Screens::showModal<authorities::Lexoj41D>(); });
    DefinirCibleGestion(CibleGestion::ModificationsEnSerie, [] { Screens::show<statistics::Lexoj41F>(); });
  }

  // The member form, member search and fee screens behind the desk's buttons.
  circulation::InstallerEcransAdherents();
  // The document status and reservation screens behind the desk's buttons and its title chooser.
  circulation::InstallerEcransEtat();

  // The recall of late documents, modal over the management menu; the preview's Quit brings
  // it back after a screen run.
  circulation::InstallerRelances();
  statistics::DefinirCibleGestion(statistics::CibleGestion::Relances,
                                  [] { Screens::showModal<circulation::Lexoj21G>(); });

  // The lending desk behind "Transactions".
  shell::DefinirCible(shell::Cible::Transactions, [] { Screens::show<circulation::Lexoj21>(); });

  // Batch deletion, modal over the management menu.
  statistics::DefinirCibleGestion(statistics::CibleGestion::SuppressionEnSerie,
                                  [] { Screens::showModal<statistics::Lexoj41G>(); });

  // Import: from the management menu, which it replaces, and from the quit dialog.
  statistics::DefinirCibleGestion(statistics::CibleGestion::Import, [] { exchange::OuvrirImport(); });
  shell::DefinirCible(shell::Cible::Importer, [] { exchange::OuvrirImport(); });

  // Export: the whole catalogue from the management menu, a list or a notice from theirs.
  statistics::DefinirCibleGestion(statistics::CibleGestion::Export, [] { exchange::OuvrirExportCatalogue(); });
  exchange::InstallerExport();

  // An error that a handler stops is shown and the program goes on; a damaged catalogue is
  // offered the repair. Start-up itself runs as the first event, its errors stopped the same way.
  shell::PreparerErreurs();
  QTimer::singleShot(0, [] { platform::ui::pieger([] { Screens::show<shell::Lexora40>(); }); });
  return QApplication::exec();
}
