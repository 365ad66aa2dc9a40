#pragma once
// Every message box, question, input box, file/font/colour choice, beep, opening of a
// produced file and ending of the program goes through this interface, so that tests can
// answer from a script instead of a modal window.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPrinter;

namespace platform::ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// An Open dialog's start: its folder, the name already in its name box (none when empty),
// its filters ("All Files (*.*);;Data Files (*.dat)") and the one chosen at first.
struct OpenFileRequest {
  QString title;
  QString dir;
  QString fileName;
  QString filter;
  QString selectedFilter;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An empty title gives the application's name. `defaultAnswer` picks the default button.
  virtual Answer message(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                         const QString& title = {}, std::optional<Answer> defaultAnswer = {}) = 0;
  // A question that changes the catalogue, raised in the middle of the user's typing or
  // scanning: it has no default answer, and only a deliberate one closes it (a click on a
  // button, or a key once the user has moved to a button with Tab). Keys meant for a field
  // (a scanner's Enter, a space, an "n", Escape) never answer it.
  virtual Answer deliberateQuestion(const QString& text, Icon icon, Buttons buttons, const QString& title) {
    return message(text, icon, buttons, title, std::nullopt);
  }
  // Input box; nullopt when cancelled.
  virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText = {}) = 0;
  virtual std::optional<QString> openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
  virtual std::optional<QString> openFileName(const OpenFileRequest& r) = 0;
  virtual std::optional<QString> saveFileName(const QString& title, const QString& dir, const QString& filter) = 0;
  virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
  virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
  // Printer choice: sets up `printer` (a printer or a PDF file) and returns true, or false
  // when the user cancels.
  virtual bool choosePrinter(QPrinter& printer) = 0;
  virtual void beep() = 0;
  // Opens a produced file (workbook, letters) in the desktop's application for it.
  virtual void openDocument(const QString& path) = 0;
  // Ends the program at once: nothing is saved, the database is closed. Callers return right after.
  virtual void endProgram() = 0;
};

Dialogs& dialogs();
// Installs the implementation in use (not owned). Null restores the default, which is a
// scripted implementation with nothing queued.
void setDialogs(Dialogs* d);

}  // namespace platform::ui
