#pragma once
// The program's run-time error: a number that the error routine and the callers test
// (3024 file missing, 3021 no current record, ...) and a text for the message.

#include <QString>
#include <stdexcept>

namespace platform {

namespace err {
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int TypeMismatch = 13;
constexpr int OutOfStringSpace = 14;
constexpr int DiskFull = 61;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;  // a file or directory that cannot be written
constexpr int PathNotFound = 76;
constexpr int PermissionDenied = 70;
constexpr int InvalidUseOfNull = 94;
constexpr int DbGeneric = 3000;
constexpr int InvalidArgument = 3001;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int DatabaseFileNotFound = 3024;
constexpr int ReadOnly = 3027;
constexpr int DiskIo = 3043;
constexpr int FileInUse = 3045;  // a file another desk uses in a way this one cannot share
constexpr int CannotOpenFile = 3051;
constexpr int TableNotFound = 3078;
constexpr int FieldNotFound = 3265;
constexpr int UpdateWithoutEdit = 3020;
constexpr int FieldTooSmall = 3163;
constexpr int RecordDeleted = 3167;
constexpr int Locked = 3260;
constexpr int UnrecognizedFormat = 3343;
}  // namespace err

class RuntimeError : public std::runtime_error {
 public:
  // `subject`: the table, field, file or directory at fault, when the error has one; the
  // error box shows it after the description of the number. `engineCode`: the database
  // engine's own result code when the engine raised the error, 0 otherwise.
  RuntimeError(int number, const QString& text, const QString& subject = {}, int engineCode = 0)
      : std::runtime_error((subject.isEmpty() ? text : text + QStringLiteral(": ") + subject).toStdString()),
        number_(number),
        text_(text),
        subject_(subject),
        engineCode_(engineCode) {}
  int number() const { return number_; }
  const QString& text() const { return text_; }
  const QString& subject() const { return subject_; }
  // Several engine codes share one number (a damaged page and a file that is no database
  // are both 3343): the code tells them apart.
  int engineCode() const { return engineCode_; }

 private:
  int number_;
  QString text_;
  QString subject_;
  int engineCode_;
};

}  // namespace platform
