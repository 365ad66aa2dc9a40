// A run of the program in a process of its own, for the tests of what stays on disk once
// the program has ended. Usage: shell_exit_child <data directory> <way out>
//   quit   the quit dialog's OK        end     the end of program itself
//   frame  the main window's frame in a restricted run
//   fatal  an exception nobody catches  return  the event loop ends
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/screens.h"
#include "shell/lexofin1.h"
#include "shell/lexora40.h"
#include "shell/sortie.h"
#include "shell/state.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  platform::ui::QtDialogs dialogs;
  platform::ui::setDialogs(&dialogs);
  shell::PreparerSortie(dialogs);
  if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
  const QString way = QString::fromLocal8Bit(argv[2]);

  using platform::ui::Screens;
  auto* main = Screens::show<shell::Lexora40>();
  if (!main || core::BaseOuverte != QLatin1String("O")) return 3;

  // Rows written through the program's own routines, committed.
  {
    platform::db::Transaction t(core::db());
    for (int i = 1; i <= 40; ++i) {
      core::AuteurCourant = QStringLiteral("Auteur %1").arg(i);
      core::AuteurCompCourant = QStringLiteral("AUTEUR %1").arg(i);
      core::CodauteurCourant = QStringLiteral("1");
      core::CodeARCourant = QStringLiteral("A");
      core::CreerAuteur(core::PrendreNumero(QStringLiteral("no_auteur")));
    }
    t.commit();
  }
  std::fflush(nullptr);

  if (way == QLatin1String("quit")) {
    main->Command3D5_Click();
    Screens::get<shell::Lexofin1>()->OK_Click();
  } else if (way == QLatin1String("end")) {
    platform::ui::dialogs().endProgram();
  } else if (way == QLatin1String("frame")) {
    shell::EtatMotPasse = QStringLiteral("N");
    main->close();
  } else if (way == QLatin1String("fatal")) {
    QTimer::singleShot(0, [] { throw std::runtime_error("fatal error in a handler"); });
    return QApplication::exec();
  } else if (way == QLatin1String("return")) {
    QTimer::singleShot(0, [] { QApplication::exit(0); });
    return QApplication::exec();
  }
  return 4;  // still running: the way out did not end the program
}
