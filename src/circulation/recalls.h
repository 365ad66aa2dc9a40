#pragma once
// The recall of late documents: every current loan past its due date, member by member in
// name order, written to the preview, the printer, a workbook, letters or a text file.

#include <QByteArray>
#include <QProgressBar>
#include <QString>
#include <functional>
#include <memory>

#include "core/database.h"
#include "platform/office/office.h"
#include "platform/print/surface.h"

namespace circulation {

// Row of the workbook last written (members and late loans alike).
inline long long NoLigneFichier = 0;

// The workbook and letter writers of a run; tests put a recording output here.
inline std::function<std::shared_ptr<platform::office::Output>()> CreerClasseur = [] {
  return std::shared_ptr<platform::office::Output>(platform::office::makeWorkbookWriter());
};
inline std::function<std::shared_ptr<platform::office::Output>()> CreerLettres = [] {
  return std::shared_ptr<platform::office::Output>(platform::office::makeLetterWriter());
};

// Where a run writes. Each member with a late loan gets its heading before the first of
// them; `pret` gets the due date already formatted.
class SortieRelances {
 public:
  virtual ~SortieRelances() = default;
  // Before a member heading and before each loan (the page rule of the lists).
  virtual void controlePage() {}
  virtual void adherent(const core::Recordset& membre) = 0;
  virtual void pret(const core::Recordset& livre, const QString& retour) = 0;
};

// The list on the preview or on paper: page headers past 60 lines, the member in bold.
class ListeRelances : public SortieRelances {
 public:
  ListeRelances(platform::print::Surface& surface, bool ecran) : s_(surface), ecran_(ecran) {}
  void controlePage() override;
  void adherent(const core::Recordset& membre) override;
  void pret(const core::Recordset& livre, const QString& retour) override;

 private:
  void entete();
  // Prints a line within the page width; returns the lines it took.
  int ligne(const QString& texte);
  platform::print::Surface& s_;
  bool ecran_;
};

// One row per member and per late loan, each non-blank value in its own cell, trimmed.
class ClasseurRelances : public SortieRelances {
 public:
  explicit ClasseurRelances(platform::office::Output& classeur) : o_(classeur) {}
  void adherent(const core::Recordset& membre) override;
  void pret(const core::Recordset& livre, const QString& retour) override;

 private:
  platform::office::Output& o_;
};

// One letter per member, each on a new page, all in one text that each put replaces;
// NoPage counts the letters. Stored values are written trimmed.
class LettresRelances : public SortieRelances {
 public:
  explicit LettresRelances(platform::office::Output& document) : o_(document) {}
  void adherent(const core::Recordset& membre) override;
  void pret(const core::Recordset& livre, const QString& retour) override;
  const QString& texte() const { return texte_; }

 private:
  platform::office::Output& o_;
  QString texte_;
};

// Lines of a delimited text file as Windows-1252 bytes, each ended by CR LF, the fields
// trimmed. A member line ends with the separator, a loan line does not.
class TexteRelances : public SortieRelances {
 public:
  // `separateur` as the screen shows it: "Tab" stands for a tab.
  explicit TexteRelances(const QString& separateur);
  void adherent(const core::Recordset& membre) override;
  void pret(const core::Recordset& livre, const QString& retour) override;
  const QByteArray& octets() const { return octets_; }

 private:
  void ligne(const QString& texte);
  QString sep_;
  QByteArray octets_;
};

// Walks every member by name key and their loans by due date, and writes each loan late
// against the clock to `sortie`. A loan whose document is gone or has no loan date is
// skipped. The gauge, when given, moves with the members. Returns the late loans written.
long long ImprimerRelances(SortieRelances& sortie, QProgressBar* jauge = nullptr);

// The due date as the recall shows it: "dd/mm/yy", English "mm/dd/yy".
QString FormaterDateRelance(const QDateTime& d);

// The preview's Quit after a recall run shows the recall screen again.
void InstallerRelances();

}  // namespace circulation
