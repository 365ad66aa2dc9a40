// Workbook and letter files: written whole under their names, never left half written.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/office/office.h"
#include "platform/rtf/rtf.h"
#include "platform/runtime_error.h"

using namespace platform::office;

// The workbook only appears under its name at close, and the directory then holds just that file,
// so no staging file is left beside it.
TEST(Office, WorkbookIsARealXlsxWrittenAtClose) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Lexorium.xlsx"));
  auto w = makeWorkbookWriter();
  w->open(path);
  // One cell holds trailing blanks and one holds accented letters, so the written file has text
  // that needs more than plain ASCII.
  w->putCell(1, 1, QStringLiteral("Dupont    "));
  w->putCell(2, 3, QStringLiteral("Éléonore"));
  EXPECT_FALSE(QFile::exists(path));  // only the temporary file exists until close
  w->close();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // An xlsx workbook is a zip archive, and a zip file starts with the two bytes "PK".
  EXPECT_TRUE(f.read(2) == "PK");  // a zip container
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Lexorium.xlsx"});
  // Once closed, the writer refuses any further output with a RuntimeError rather than writing
  // again.
  EXPECT_THROW(w->putText(QStringLiteral("x")), platform::RuntimeError);
}

// A writer destroyed without close keeps nothing: neither the named file nor a temporary one
// remains in the directory.
TEST(Office, WorkbookLeftUnclosedLeavesNoFile) {
  QTemporaryDir dir;
  {
    auto w = makeWorkbookWriter();
    w->open(dir.filePath(QStringLiteral("a.xlsx")));
    w->putCell(1, 1, QStringLiteral("x"));
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Office, LettersReadBackThroughTheRtfReader) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Lexorium.rtf"));
  auto w = makeLetterWriter();
  w->open(path);
  w->putText(QStringLiteral("draft"));
  // Only this second text is written, so "draft" is gone. Each CR and the lone LF after "Paris"
  // end a line, giving two breaks in a row there; tabs become \tab and the double blanks are kept.
  // The plain text read back therefore has the same breaks, with LF in place of each CR.
  w->putText(QStringLiteral("\r\r\t\tJean  Dupont\rParis\n\rObjet : Retard\r"));  // each put replaces the text
  w->close();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray rtf = f.readAll();
  EXPECT_TRUE(rtf.startsWith("{\\rtf"));
  EXPECT_TRUE(rtf.contains("\\tab"));
  EXPECT_TRUE(rtf.contains("\\line"));
  EXPECT_EQ(platform::rtf::plainText(rtf), QStringLiteral("\n\n\t\tJean  Dupont\nParis\n\nObjet : Retard\n"));
}

TEST(Office, AFormFeedStartsTheNextLetterOnANewPage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Lexorium.rtf"));
  auto w = makeLetterWriter();
  w->open(path);
  // The first letter ends its last paragraph, the second does not.
  w->putText(QStringLiteral("Jean Dupont\rLettre un\r\fPaul Martin\rLettre deux\fLuc Petit"));
  w->close();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QTextDocument doc;
  ASSERT_TRUE(platform::rtf::fromRtf(f.readAll(), doc));
  QStringList pages;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    pages << ((b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ? "<page>" : "") + b.text();
  // Five blocks: the CR just before the first form feed makes no empty paragraph, and the second
  // form feed itself ends "Lettre deux". Each block after a form feed carries a break-before flag.
  EXPECT_EQ(pages, (QStringList{"Jean Dupont", "Lettre un", "<page>Paul Martin", "Lettre deux", "<page>Luc Petit"}));
}

// The parent directory does not exist: open and the puts go through, but close throws for both
// writers.
TEST(Office, AFileThatCannotBeWrittenIsReported) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("missing/Lexorium.rtf"));
  auto letters = makeLetterWriter();
  letters->open(path);
  letters->putText(QStringLiteral("x"));
  EXPECT_THROW(letters->close(), platform::RuntimeError);
  auto book = makeWorkbookWriter();
  book->open(dir.filePath(QStringLiteral("missing/Lexorium.xlsx")));
  book->putCell(1, 1, QStringLiteral("x"));
  EXPECT_THROW(book->close(), platform::RuntimeError);
  // A failed close does not create the missing directory.
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}
