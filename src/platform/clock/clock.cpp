#include "platform/clock/clock.h"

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

}  // namespace platform::clock
