#pragma once
// The current date and time. Everything that reads "now" asks here, so tests can fix it.

#include <QDate>
#include <QDateTime>

namespace platform::clock {

QDateTime now();
QDate today();
// Fixes the clock at `t` (tests); an invalid value returns to the system clock.
void setNow(const QDateTime& t);

}  // namespace platform::clock
