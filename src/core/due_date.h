#pragma once
// The due date of a loan: the loan date plus the loan duration in days, at the same time
// of day. The lending desk, the status screens, the recalls and the notices show it.

#include <QDateTime>

namespace core {

// The due date of a loan made at `datePret` for `duree` days; invalid when the loan date is.
QDateTime DateRetour(const QDateTime& datePret, long long duree);

// From the current document LivreCourant: when `DatePret` is set, datePret := it and
// dateRetour := the due date (`DuréePret` days later, Null counting as 0); otherwise
// dateRetour := the zero date (an invalid QDateTime) and datePret is left as it was.
void CalculerDateRetour(QDateTime& datePret, QDateTime& dateRetour);

}  // namespace core
