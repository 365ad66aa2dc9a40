#pragma once
// Dialogs for tests: answers come from a queue the test fills; every request is logged.
// A question with no queued answer is a test failure (reported through onUnexpected), and so
// is a dialog shown while a read of this process still holds its database file: the read
// transactions end first, as in the program, but a statement not reset keeps its lock.

#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <optional>
#include <variant>

#include "platform/ui/dialogs.h"

namespace platform::ui {

class ScriptedDialogs : public Dialogs {
 public:
  struct Request {
    enum class Kind { Message, Input, OpenFile, SaveFile, Font, Color, Printer, Beep, OpenDocument, End };
    Kind kind;
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString filter;  // a file choice's filters
    std::optional<Answer> defaultAnswer = std::nullopt;  // a question's default button
    bool deliberate = false;  // asked as a question that keys typed for a field cannot answer
  };

  // Queue the answers of the next questions, in order.
  void answer(Answer a) { queue_.push_back(a); }
  void answerText(const std::optional<QString>& s) {
    queue_.push_back(TextAnswer{s.value_or(QString()), s.has_value()});
  }
  void answerFont(std::optional<QFont> f) { queue_.push_back(f); }
  void answerColor(std::optional<QColor> c) { queue_.push_back(c); }
  // The next printer choice: a PDF file to print to, or nullopt for Cancel.
  void answerPrinter(const std::optional<QString>& pdfPath) {
    queue_.push_back(PrinterAnswer{pdfPath.value_or(QString()), pdfPath.has_value()});
  }
  bool allAnswered() const { return queue_.empty(); }

  QVector<Request> log;
  bool ended = false;
  int beeps = 0;
  QStringList openedDocuments;
  // Called with a description when a question comes with no answer queued for it.
  std::function<void(const QString&)> onUnexpected;
  // Called each time a dialog would wait for the user, once the reads have ended.
  std::function<void()> onWaiting;

  QStringList messages() const;  // texts of the message boxes, in order
  QString lastMessage() const;
  void clear();

  Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                 std::optional<Answer> defaultAnswer) override;
  // Answered as message() is, logged as deliberate.
  Answer deliberateQuestion(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
  std::optional<QString> openFileName(const QString& title, const QString& dir, const QString& filter) override;
  // Logged with text "dir|fileName|selectedFilter".
  std::optional<QString> openFileName(const OpenFileRequest& r) override;
  std::optional<QString> saveFileName(const QString& title, const QString& dir, const QString& filter) override;
  std::optional<QFont> chooseFont(const QFont& initial) override;
  std::optional<QColor> chooseColor(const QColor& initial) override;
  bool choosePrinter(QPrinter& printer) override;
  void beep() override;
  void openDocument(const QString& path) override;
  void endProgram() override;

 private:
  // A text and whether one was given, rather than an optional: GCC 12 takes an optional
  // QString moved through the variant for "maybe uninitialized".
  struct TextAnswer {
    QString text;
    bool given;
    std::optional<QString> value() const { return given ? std::optional<QString>(text) : std::nullopt; }
  };
  struct PrinterAnswer {
    QString pdfPath;
    bool chosen;
  };
  using Item = std::variant<Answer, TextAnswer, std::optional<QFont>, std::optional<QColor>, PrinterAnswer>;
  template <class T>
  std::optional<T> take(const QString& what);
  void unexpected(const QString& what);
  // Before a dialog that waits for the user.
  void waiting(const QString& what);
  std::deque<Item> queue_;
  bool deliberate_ = false;  // the message() under way is a deliberate question
};

}  // namespace platform::ui
