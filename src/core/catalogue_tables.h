#pragma once
// The catalogue's tables as the program knows them: the name a librarian knows each by, and
// for those the index rebuild makes again from the documents, the step that does it. The
// repair names tables and the rebuild steps to run from here, the rebuild empties and fills
// the tables of a step from here.

#include <QString>
#include <span>

namespace core {

struct TableCatalogue {
  const char* nom;       // in the schema (UTF-8)
  const char* francais;  // the label, UTF-8
  const char* anglais;
  // The rebuild step that empties the table and fills it again, in the order of the settings
  // screen's boxes: 1 titles ... 11 loans ("Take out"), 12 reservations; 0 for none.
  int etape = 0;
  // In the table a step fills document by document (its link table), the column that names
  // the document; null in every other table.
  const char* colonneDocument = nullptr;
};

// Every table of the schema, the tables of one step in the order the step empties them.
std::span<const TableCatalogue> TablesCatalogue();

// The table of that name (ASCII case ignored), null when the schema has none.
const TableCatalogue* TableDuCatalogue(const QString& nom);

// The name a librarian knows the table by ("documents", "loan history"), in the edition's
// language; a table the schema does not have is named as it is.
QString LibelleTable(const QString& nom);

// The link table a rebuild step fills document by document.
const TableCatalogue& TableLiensEtape(int etape);

}  // namespace core
