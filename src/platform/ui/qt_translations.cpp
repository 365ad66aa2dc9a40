#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::ui {

bool AppliquerLangueQt(bool francais) {
  // One translator for the whole run, owned by the application; loaded at its first use.
  static QTranslator* traducteur = nullptr;
  static bool charge = false;
  if (!QCoreApplication::instance()) return !francais;
  if (!francais) {
    if (traducteur) QCoreApplication::removeTranslator(traducteur);
    return true;
  }
  if (!traducteur) {
    traducteur = new QTranslator(QCoreApplication::instance());
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    charge = traducteur->load(QStringLiteral("qtbase_fr"), dossier) || traducteur->load(QStringLiteral("qt_fr"), dossier);
  }
  // Installing again moves it to the front and changes nothing else.
  if (charge) QCoreApplication::installTranslator(traducteur);
  return charge;
}

}  // namespace platform::ui
