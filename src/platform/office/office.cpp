/*
 * Implements the two Output writers behind the factories. WorkbookWriter has libxlsxwriter write
 * into the target path plus ".part" and renames that into place on close; reopening or destroying
 * the writer discards any unfinished workbook and its temporary file. LetterWriter keeps only the
 * last text put, then on close splits it into paragraphs, builds a QTextDocument, converts it with
 * rtf::toRtf and commits it through QSaveFile. Each writer rejects the other kind of call with
 * InvalidArgument, while RecordingOutput just stores every call.
 */
#include "platform/office/office.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

#include "platform/rtf/rtf.h"
#include "platform/runtime_error.h"

namespace platform::office {
namespace {

// Every file failure carries the absolute target path.
[[noreturn]] void fail(const QString& what, const QString& path) { throw RuntimeError(err::PathFileAccess, what, path); }

class WorkbookWriter : public Output {
 public:
  ~WorkbookWriter() override { discard(); }

  void open(const QString& path) override {
    discard();
    // Resolved to absolute at open, so close() renames to the same place even if the working
    // directory changes in between.
    path_ = QFileInfo(path).absoluteFilePath();
    temp_ = path_ + QStringLiteral(".part");
    book_ = workbook_new(QFile::encodeName(temp_).constData());
    if (!book_) fail(QStringLiteral("Cannot create the workbook"), path_);
    sheet_ = workbook_add_worksheet(book_, nullptr);
    if (!sheet_) fail(QStringLiteral("Cannot create the worksheet"), path_);
  }

  void putCell(int row, int column, const QString& value) override {
    if (!sheet_) fail(QStringLiteral("No workbook open"), path_);
    if (row < 1 || column < 1) throw RuntimeError(err::InvalidArgument, QStringLiteral("Invalid cell"), path_);
    // Rows and columns counted from 1 become libxlsxwriter's 0-based ones: row 1, column 1 is cell
    // A1 at (0, 0).
    const lxw_error e =
        worksheet_write_string(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1), value.toUtf8().constData(), nullptr);
    if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)), path_);
  }

  void putText(const QString&) override {
    throw RuntimeError(err::InvalidArgument, QStringLiteral("A workbook takes values by cell"), path_);
  }

  void close() override {
    if (!book_) fail(QStringLiteral("No workbook open"), path_);
    // The handles are cleared before workbook_close, which frees the book, so the destructor's
    // discard() cannot close it a second time after a throw.
    lxw_workbook* book = book_;
    book_ = nullptr;
    sheet_ = nullptr;
    const lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR) {
      QFile::remove(temp_);
      fail(QString::fromUtf8(lxw_strerror(e)), path_);
    }
    // rename() replaces the target in one step: the old file or the whole new one.
    if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(path_).constData()) != 0) {
      QFile::remove(temp_);
      fail(QStringLiteral("Cannot write the workbook"), path_);
    }
  }

 private:
  void discard() {
    if (!book_) return;
    workbook_close(book_);
    book_ = nullptr;
    sheet_ = nullptr;
    QFile::remove(temp_);
  }

  QString path_, temp_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
};

// Only the text from the last putText before close() is written.
class LetterWriter : public Output {
 public:
  void open(const QString& path) override {
    path_ = QFileInfo(path).absoluteFilePath();
    text_.clear();
    open_ = true;
  }

  void putCell(int, int, const QString&) override {
    throw RuntimeError(err::InvalidArgument, QStringLiteral("Letters take a text"), path_);
  }

  void putText(const QString& text) override {
    if (!open_) fail(QStringLiteral("No letter document open"), path_);
    text_ = text;
  }

  void close() override {
    if (!open_) fail(QStringLiteral("No letter document open"), path_);
    // Cleared first, so after any failure below the next close() needs a new open().
    open_ = false;
    // CR ends a paragraph; a form feed ends the paragraph it follows, if any, and sets the
    // next one to begin a new page.
    struct Paragraphe {
      QString texte;
      bool nouvellePage = false;
    };
    // Starts with one empty paragraph to hold the text before the first CR. For "Ab\fC", 'A' and
    // 'b' go to the first paragraph, the form feed adds a second one marked for a new page, and
    // 'C' goes there.
    QVector<Paragraphe> paragraphes(1);
    for (const QChar c : text_) {
      if (c == QLatin1Char('\r')) {
        paragraphes.push_back({});
      } else if (c == QLatin1Char('\f')) {
        if (!paragraphes.last().texte.isEmpty()) paragraphes.push_back({});
        paragraphes.last().nouvellePage = true;
      } else {
        // LF becomes U+2028, a line break inside the same paragraph.
        paragraphes.last().texte += c == QLatin1Char('\n') ? QChar(QChar::LineSeparator) : c;
      }
    }
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (qsizetype i = 0; i < paragraphes.size(); ++i) {
      QTextBlockFormat format;
      if (paragraphes[i].nouvellePage) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      // A new QTextDocument already holds one block, so the first paragraph reformats it instead
      // of inserting another.
      if (i == 0) cursor.setBlockFormat(format);
      else cursor.insertBlock(format);
      cursor.insertText(paragraphes[i].texte);
    }
    // QSaveFile writes beside the target, and only commit() replaces it; a failure before commit
    // leaves the old file.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) fail(QStringLiteral("Cannot write the letters"), path_);
    const QByteArray rtf = rtf::toRtf(doc);
    if (f.write(rtf) != rtf.size() || !f.commit()) fail(QStringLiteral("Cannot write the letters"), path_);
  }

 private:
  QString path_;
  QString text_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<Output> makeWorkbookWriter() { return std::make_unique<WorkbookWriter>(); }
std::unique_ptr<Output> makeLetterWriter() { return std::make_unique<LetterWriter>(); }

void RecordingOutput::open(const QString& p) {
  // Earlier cells and texts are kept across a new open().
  path = p;
  opened = true;
}

void RecordingOutput::putCell(int row, int column, const QString& value) { cells.push_back({row, column, value}); }

void RecordingOutput::putText(const QString& text) { texts << text; }

void RecordingOutput::close() { closed = true; }

}  // namespace platform::office
