#include <QApplication>

#include "platform/ui/qt_dialogs.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexora"));
  platform::ui::QtDialogs dialogs;
  platform::ui::setDialogs(&dialogs);
  platform::ui::Screens::show<shell::Lexora40>();
  return QApplication::exec();
}
