#include "replay.h"

#include <sqlite3.h>

#include <stdexcept>

#include "core/database.h"

namespace benchsupport {

using core::db;

void CapturerTables(std::vector<TableRejouee>& tables) {
  for (TableRejouee& t : tables) {
    core::Recordset q = db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.nom));
    for (int c = 0; c < q.fieldCount(); ++c) t.colonnes << q.fieldName(c);
    for (int i = 0; i < q.count(); ++i) {
      q.moveTo(i);
      QVariantList l;
      for (int c = 0; c < q.fieldCount(); ++c) l << q.field(c);
      t.lignes.push_back(l);
    }
  }
}

void RejouerTables(const std::vector<TableRejouee>& tables) {
  sqlite3* h = db().handle();
  for (const TableRejouee& tb : tables) {
    QStringList marques, noms;
    for (const QString& c : tb.colonnes) {
      marques << QStringLiteral("?");
      noms << QLatin1Char('"') + c + QLatin1Char('"');
    }
    sqlite3_stmt* ins = db().prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                         .arg(tb.nom, noms.join(QLatin1Char(',')), marques.join(QLatin1Char(','))));
    sqlite3_stmt* cherche =
        tb.colonneCle.isEmpty()
            ? nullptr
            : db().prepare(QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%2\" = ?").arg(tb.tableCle, tb.colonneCle));
    const int lue = int(tb.colonnes.indexOf(tb.colonneLue));
    for (const QVariantList& l : tb.lignes) {
      if (cherche) {
        db().bind(cherche, {l.value(lue)});
        while (sqlite3_step(cherche) == SQLITE_ROW) {
        }
        sqlite3_reset(cherche);
      }
      db().bind(ins, l);
      if (sqlite3_step(ins) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
      sqlite3_reset(ins);
    }
  }
}

}  // namespace benchsupport
