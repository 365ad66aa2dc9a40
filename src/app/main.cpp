#include <QApplication>

#include "cataloguing/lexoj11.h"
#include "circulation/lexoj21.h"
#include "circulation/lexoj21b.h"
#include "circulation/status.h"
#include "notice/notice.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/screens.h"
#include "search/install.h"
#include "shell/lexora40.h"
#include "shell/sortie.h"
#include "shell/targets.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexora"));
  platform::ui::QtDialogs dialogs;
  platform::ui::setDialogs(&dialogs);
  shell::PreparerSortie(dialogs);

  // The screens the main window's commands open; a command without one stays disabled.
  using platform::ui::Screens;
  shell::DefinirCible(shell::Cible::CreerDoc, [] { Screens::show<cataloguing::Lexoj11>(); });
  search::InstallerEcransRecherche();

  // The notices: shown by the searches, by the end of a save and on leaving the editor.
  notice::InstallerNotices();

  // The member form, member search and fee screens behind the desk's buttons.
  circulation::InstallerEcransAdherents();
  // The document status and reservation screens behind the desk's buttons and its title chooser.
  circulation::InstallerEcransEtat();

  // The lending desk behind "Transactions".
  shell::DefinirCible(shell::Cible::Transactions, [] { Screens::show<circulation::Lexoj21>(); });

  Screens::show<shell::Lexora40>();
  return QApplication::exec();
}
