#pragma once
// The raw-SQLite baselines of the batch benchmarks (import, rebuild): the rows a run wrote,
// read back, then written again as prepared inserts in one transaction, each preceded by the
// look-ups the filing makes first.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace benchsupport {

struct TableRejouee {
  QString nom;
  QString colonneCle;  // the heading's key or number the filing looks up first; empty for none
  QString tableCle;    // where that look-up goes
  QString colonneLue;  // the column of this row giving the value looked up
  QStringList colonnes;
  std::vector<QVariantList> lignes;
};

// Reads every row of each table, in row order, into its columns and rows.
void CapturerTables(std::vector<TableRejouee>& tables);

// Inserts the captured rows again, table by table, with their look-ups; the caller holds the
// transaction. `sondes` names, by table, the columns by which the filing first checks that a
// link is not there already (a heading and a document): one probe before each insert.
void RejouerTables(const std::vector<TableRejouee>& tables, const QHash<QString, QStringList>& sondes = {});

}  // namespace benchsupport
