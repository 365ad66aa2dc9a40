#include "core/errors.h"

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace core {

void TraiterErreur(const platform::RuntimeError& e) {
  namespace err = platform::err;
  const int n = e.number();
  QString text;
  switch (n) {
    case err::Overflow: text = FrEn(QStringLiteral("Dépassement de capacité"), QStringLiteral("Overflow")); break;
    case err::OutOfMemory:
      text = FrEn(QStringLiteral("Trop de données à afficher"), QStringLiteral("Out of memory"));
      break;
    case err::OutOfStringSpace:
      text = FrEn(QStringLiteral("dépassement de capacité d'une variable"), QStringLiteral("Out of string space"));
      break;
    case err::DiskFull: text = FrEn(QStringLiteral("Disque plein"), QStringLiteral("Disk full")); break;
    case err::PermissionDenied:
      text = FrEn(QStringLiteral("La commande share doit être exécutée avant de lancer le logiciel (nous vous "
                                 "conseillons de mettre cette commande dans AUTOEXEC.BAT)"),
                  QStringLiteral("Share command must be executed before running software"));
      break;
    case err::DatabaseFileNotFound: BaseOuverte = QStringLiteral("N"); break;
    case err::NoCurrentRecord: ParametresLus = QStringLiteral("N"); break;
    default: break;
  }
  const bool flagOnly = n == err::DatabaseFileNotFound || n == err::NoCurrentRecord;
  if (flagOnly && !DemarrageTermine) return;
  if (text.isEmpty()) {
    text = FrEn(QStringLiteral("Erreur grave n° "), QStringLiteral("Error ")) + Str(n);
    // The detail says which table, field or file is at fault.
    if (!e.text().isEmpty()) text += QLatin1Char('\n') + e.text();
  }
  // A database that cannot be used at all is reported even while the flags are down.
  const bool unusable = n == err::TableNotFound || n == err::UnrecognizedFormat || n == err::CannotOpenFile;
  const bool quiet = !DemarrageTermine && !unusable && (ParametresLus == QLatin1String("N") || BaseOuverte == QLatin1String("N"));
  if (quiet) return;
  platform::ui::dialogs().message(text, platform::ui::Icon::None, platform::ui::Buttons::Ok, QString());
}

void TraiterErreur(const std::exception& e) {
  TraiterErreur(platform::RuntimeError(platform::err::DbGeneric, QString::fromUtf8(e.what())));
}

}  // namespace core
