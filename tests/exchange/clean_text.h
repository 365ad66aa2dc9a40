#pragma once
// What the imports must never store: a control character or an invisible one.

#include <QString>
#include <QStringList>

#include "core/database.h"

namespace testtexte {

// "table.column: value" for each stored text of these tables holding a control character or
// an invisible (format) character.
inline QStringList TextesSales(std::initializer_list<const char*> tables) {
  QStringList r;
  for (const char* t : tables) {
    core::Recordset l = core::db().query(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(t)));
    for (int i = 0; i < l.count(); ++i) {
      l.moveTo(i);
      for (int c = 0; c < l.fieldCount(); ++c) {
        const QString v = l.field(c).toString();
        for (QChar ch : v)
          if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format) {
            r << QString::fromUtf8(t) + '.' + l.fieldName(c) + ": " + v;
            break;
          }
      }
    }
  }
  return r;
}

}  // namespace testtexte
