#pragma once
// The current date and time. Everything that reads "now" asks here, so tests can fix it.

#include <QDate>
#include <QDateTime>

namespace platform::clock {

QDateTime now();
QDate today();
// Fixes the clock at `t` (tests); an invalid value returns to the system clock.
void setNow(const QDateTime& t);

// Called once at start-up, before any date is made. With TZ unset the C library reads the
// system's zone file again (a file status call) for every local date-time Qt makes: about 2
// microseconds each, most of a status list's time. TZ=":/etc/localtime" names that same
// file, read once; a TZ the user set is kept.
void useSystemZoneOnce();

}  // namespace platform::clock
