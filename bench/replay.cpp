/*
 * Reads whole tables into memory in rowid order, then inserts those rows again through prepared
 * statements. Before each insert it runs the look-ups the filing would make, so the replay times
 * the same reads and writes on the current connection.
 */
#include "replay.h"

#include <sqlite3.h>

#include <stdexcept>

#include "core/database.h"

namespace benchsupport {

using core::db;

void CapturerTables(std::vector<TableRejouee>& tables) {
  for (TableRejouee& t : tables) {
    // Rows are read in rowid order so the replay inserts them in the order they were stored.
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

void RejouerTables(const std::vector<TableRejouee>& tables, const QHash<QString, QStringList>& sondes) {
  sqlite3* h = db().handle();
  for (const TableRejouee& tb : tables) {
    QStringList marques, noms;
    for (const QString& c : tb.colonnes) {
      marques << QStringLiteral("?");
      noms << QLatin1Char('"') + c + QLatin1Char('"');
    }
    // The insert lists every captured column in capture order, so each row binds by position.
    sqlite3_stmt* ins = db().prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                         .arg(tb.nom, noms.join(QLatin1Char(',')), marques.join(QLatin1Char(','))));
    sqlite3_stmt* cherche =
        tb.colonneCle.isEmpty()
            ? nullptr
            : db().prepare(QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%2\" = ?").arg(tb.tableCle, tb.colonneCle));
    const QStringList sondeCols = sondes.value(tb.nom);
    QStringList egalites;
    QVector<int> sondees;
    for (const QString& c : sondeCols) {
      egalites << QStringLiteral("\"%1\" = ?").arg(c);
      sondees << int(tb.colonnes.indexOf(c));
    }
    sqlite3_stmt* sonde =
        sondeCols.isEmpty()
            ? nullptr
            : db().prepare(QStringLiteral("SELECT rowid FROM \"%1\" WHERE %2 LIMIT 1").arg(tb.nom, egalites.join(" AND ")));
    // This is used only when a key look-up exists, to pick the row's value to look up.
    const int lue = int(tb.colonnes.indexOf(tb.colonneLue));
    for (const QVariantList& l : tb.lignes) {
      if (cherche) {
        db().bind(cherche, {l.value(lue)});
        // The look-up runs to the end and its rows are discarded; it exists only for its cost.
        while (sqlite3_step(cherche) == SQLITE_ROW) {
        }
        sqlite3_reset(cherche);
      }
      if (sonde) {
        QVariantList v;
        for (int i : sondees) v << l.value(i);
        db().bind(sonde, v);
        // One step is enough because the probe has LIMIT 1.
        sqlite3_step(sonde);
        sqlite3_reset(sonde);
      }
      db().bind(ins, l);
      // Any result other than SQLITE_DONE throws the connection's message and leaves the rollback
      // to the caller's transaction.
      if (sqlite3_step(ins) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
      sqlite3_reset(ins);
    }
  }
}

}  // namespace benchsupport
