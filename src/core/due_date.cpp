#include "core/due_date.h"

#include "core/database.h"

namespace core {

QDateTime DateRetour(const QDateTime& datePret, long long duree) {
  if (!datePret.isValid()) return {};
  // Calendar days, so a loan across a change of clock keeps its time of day.
  return datePret.addDays(duree);
}

void CalculerDateRetour(QDateTime& datePret, QDateTime& dateRetour) {
  const QDateTime pret = LivreCourant.dateTime(QStringLiteral("DatePret"));
  if (!pret.isValid()) {
    dateRetour = QDateTime();
    return;
  }
  datePret = pret;
  dateRetour = DateRetour(pret, LivreCourant.field(QStringLiteral("DuréePret")).toLongLong());
}

}  // namespace core
