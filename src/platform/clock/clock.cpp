/*
 * Gives the current date-time from a fixed value when one is set, otherwise from the system clock,
 * and can point an unset TZ at the system zone file.
 */
#include "platform/clock/clock.h"

#include <QtGlobal>
#include <ctime>

namespace platform::clock {
namespace {
QDateTime& fixed() {
  static QDateTime t;
  return t;
}
}  // namespace

QDateTime now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setNow(const QDateTime& t) { fixed() = t; }

void useSystemZoneOnce() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", ":/etc/localtime");
  tzset();
}

}  // namespace platform::clock
