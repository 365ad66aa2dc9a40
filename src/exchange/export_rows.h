#pragma once
// What the export takes from a document and how it lays it out: the columns of the
// spreadsheet and text exports (27 boxes, then the acquisition date), their headings, and
// the line of the delimited text file. No screen here: the export screen calls these.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "exchange/fiche_echange.h"
#include "platform/files/cp1252.h"

namespace exchange {

// ---- State kept until the program ends.

// The last record number written in the exchange file by this run; -1 before any.
inline long long NbExportes = -1;
// "O" once an own-format export of this run started a file.
inline QString ExportConfirme;
// The last spreadsheet row written.
inline int NoLigneFichier = 0;

// ---- One document as the export reads it.

struct DocumentExporte {
  long long numero = 0;
  ChampsEchange champs;  // Collection whole (59), Matière1 as stored
  QString Ext_matiere1, Don;
};

// Reads documents with statements prepared once.
class LecteurDocuments {
 public:
  static constexpr int kDocumentsParPiece = 256;
  // Document `numero`; false when no document has it (deleted since the list was made).
  bool lire(long long numero, DocumentExporte& d);
  // Every document numbered 1 to `dernier`, in number order, read kDocumentsParPiece at a
  // time; `recevoir` returning false stops the walk.
  void parcourir(long long dernier, const std::function<bool(const DocumentExporte&)>& recevoir);
};

// ---- Columns of the spreadsheet and text exports.

inline constexpr int kNbCases = 27;
// The boxes of Export2 in export order; their ticks go in this order.
enum Case {
  CaseTitre1, CaseTitre2, CaseTitre3,
  CaseAuteur1, CaseCodeAuteur1, CaseAuteur2, CaseCodeauteur2, CaseAuteur3, CaseCodeauteur3,
  CaseAuteur4, CaseCodeauteur4, CaseAuteur5, CaseCodeauteur5,
  CaseMatiere1, CaseMatiere2, CaseMatiere3, CaseMatiere4,
  CaseEditeur, CaseCollection, CaseSupport, CaseSection, CaseCodeGenre, CaseLocalisation, CaseDewey,
  CaseCode_barre, CaseProprio, CaseInventaire,
};
using Coches = std::array<bool, kNbCases>;

// The ticks the boxes have when Export2 loads.
Coches CochesInitiales();

// One heading per ticked box, in box order, then the acquisition date's; in the edition's language.
QStringList EnTetes(const Coches& coches);
// One value per ticked box, trimmed, then the acquisition date as "dd/mm/yy" (empty when
// Null).
QStringList Valeurs(const DocumentExporte& d, const Coches& coches);

// The medium and section words, padded to 10; a code the table does not name is exported
// itself, padded to 10.
QString MotSupport(const QString& support);
QString MotSection(const QString& section);

// One line of the delimited text file, as Windows-1252 bytes: the values joined by the
// separator (one between every two columns, blank ones included; a value holding the
// separator, a double quote or a line end goes in double quotes with its quotes doubled),
// then CR when `cr`, LF when `lf`, then CR LF. An empty separator joins the values as they are.
// A letter the code page lacks is written as its base letter, "?" only when it has none
// (platform::files::toCp1252BaseLetters); what was replaced is added to `remplaces`, and the
// positions of the values where a character became "?" to `valeursPerdues`.
QByteArray LigneTexte(const QStringList& valeurs, const QString& separateur, bool cr, bool lf,
                      platform::files::Cp1252Replacements* remplaces = nullptr,
                      QList<qsizetype>* valeursPerdues = nullptr);

// What a byte export could not write as it stands in the catalogue, for the message that ends
// it: how many characters were replaced, and the documents where one became "?" (number,
// title, fields), so the user can mend them before the file goes elsewhere.
class PertesExport {
 public:
  static constexpr qsizetype kDocumentsNommes = 20;  // the others are only counted

  platform::files::Cp1252Replacements remplaces;
  // Names document `d` with the fields where a character of it became "?"; nothing when none.
  void noter(const DocumentExporte& d, const QStringList& champs);
  // The end message; empty when nothing had to be replaced.
  QString message() const;

 private:
  struct Document {
    long long numero;
    QString titre;
    QStringList champs;
  };
  QList<Document> documents_;
  qsizetype autres_ = 0;
};

}  // namespace exchange
