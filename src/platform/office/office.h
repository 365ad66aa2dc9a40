#pragma once
// Spreadsheet and letter output: the calls the recall and export screens make to fill a
// workbook cell by cell or a letter document with text (open on a file, put a value at a
// row and column, put a text, close), writing real files. A file is written under a
// temporary name beside its target and renamed into place when complete, so a failed run
// never leaves a partial file; every failure raises platform::RuntimeError.

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace platform::office {

class Output {
 public:
  virtual ~Output() = default;
  // Starts a document that close() will write to `path`.
  virtual void open(const QString& path) = 0;
  // Puts a value at a row and column, both counted from 1 (workbooks).
  virtual void putCell(int row, int column, const QString& value) = 0;
  // Replaces the document's text with `text` (letters): CR ends a paragraph, LF breaks a
  // line, TAB is a tab, a form feed starts a new page.
  virtual void putText(const QString& text) = 0;
  // Writes the file and renames it into place.
  virtual void close() = 0;
};

// A workbook of one sheet through libxlsxwriter; values are written as text, as given.
std::unique_ptr<Output> makeWorkbookWriter();
// Letters as an RTF document.
std::unique_ptr<Output> makeLetterWriter();

// Tests: keeps every call.
class RecordingOutput : public Output {
 public:
  struct Cell {
    int row;
    int column;
    QString value;
  };
  void open(const QString& path) override;
  void putCell(int row, int column, const QString& value) override;
  void putText(const QString& text) override;
  void close() override;

  QString path;
  bool opened = false;
  bool closed = false;
  QVector<Cell> cells;
  QStringList texts;  // every text put, in order
};

}  // namespace platform::office
