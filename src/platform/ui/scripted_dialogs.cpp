/*
 * Plays the dialogs for tests: each request is first appended to log, then waiting ends the
 * database reads and checks that no file is still held, then take pops the next queued answer,
 * which must be of the type the request expects. A missing or mismatched answer goes to
 * unexpected, which calls onUnexpected or throws; when onUnexpected returns normally, take gives
 * nullopt and the request falls back to Cancel, no text or no choice. Beeps, opened documents and
 * the end of the program are only recorded and never wait. dialogs() returns the object given to
 * setDialogs, or a process-wide ScriptedDialogs when none is set.
 */
#include "platform/ui/scripted_dialogs.h"

#include <QPrinter>
#include <stdexcept>
#include <utility>

#include "platform/db/database.h"

namespace platform::ui {

void ScriptedDialogs::unexpected(const QString& what) {
  if (onUnexpected) onUnexpected(what);
  else throw std::logic_error(("unexpected dialog: " + what).toStdString());
}

void ScriptedDialogs::waiting(const QString& what) {
  platform::db::endReadTransactions();
  // Whatever still holds the database after the reads end (such as a statement not reset) is
  // listed, and any holder makes this dialog unexpected, its holders joined with "; ".
  const QStringList held = platform::db::heldOnFiles();
  if (!held.isEmpty())
    unexpected(what + QStringLiteral(" shown while the database is held (") + held.join(QStringLiteral("; ")) +
               QLatin1Char(')'));
  if (onWaiting) onWaiting();
}

template <class T>
std::optional<T> ScriptedDialogs::take(const QString& what) {
  // An answer of the wrong type at the front counts as unexpected and stays queued, so a later
  // request of that type can still take it.
  if (queue_.empty() || !std::holds_alternative<T>(queue_.front())) {
    unexpected(what);
    return std::nullopt;
  }
  T v = std::get<T>(queue_.front());
  queue_.pop_front();
  return v;
}

QStringList ScriptedDialogs::messages() const {
  QStringList r;
  for (const Request& q : log)
    if (q.kind == Request::Kind::Message) r << q.text;
  return r;
}

QString ScriptedDialogs::lastMessage() const {
  const QStringList m = messages();
  return m.isEmpty() ? QString() : m.last();
}

void ScriptedDialogs::clear() {
  log.clear();
  queue_.clear();
  ended = false;
  beeps = 0;
  openedDocuments.clear();
}

Answer ScriptedDialogs::message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                                std::optional<Answer> defaultAnswer) {
  // std::exchange logs the deliberate mark and clears it in one step, so the mark covers this one
  // call only.
  log.push_back({Request::Kind::Message, text, title, icon, buttons, {}, defaultAnswer, std::exchange(deliberate_, false)});
  waiting(QStringLiteral("message \"%1\"").arg(text));
  // A box with only Ok has a single possible answer and consumes nothing from the queue.
  if (buttons == Buttons::Ok) return Answer::Ok;
  // Example: with Answer::Yes queued the question returns Yes; with the queue empty and
  // onUnexpected set to record and return, it returns Cancel.
  return take<Answer>(QStringLiteral("question \"%1\"").arg(text)).value_or(Answer::Cancel);
}

Answer ScriptedDialogs::deliberateQuestion(const QString& text, Icon icon, Buttons buttons, const QString& title) {
  // Through message(), so that a test's own message() sees the question too.
  deliberate_ = true;
  const Answer a = message(text, icon, buttons, title, std::nullopt);
  deliberate_ = false;
  return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString&) {
  log.push_back({Request::Kind::Input, prompt, title, Icon::None, Buttons::Ok, {}});
  waiting(QStringLiteral("input \"%1\"").arg(prompt));
  const auto a = take<TextAnswer>(QStringLiteral("input \"%1\"").arg(prompt));
  // A text queued through answerText(nullopt) has given false and comes back as nullopt, as a
  // cancelled input would.
  return a ? a->value() : std::nullopt;
}

std::optional<QString> ScriptedDialogs::openFileName(const QString& title, const QString&, const QString& filter) {
  log.push_back({Request::Kind::OpenFile, {}, title, Icon::None, Buttons::Ok, filter});
  waiting(QStringLiteral("file to open \"%1\"").arg(title));
  const auto a = take<TextAnswer>(QStringLiteral("file to open \"%1\"").arg(title));
  return a ? a->value() : std::nullopt;
}

std::optional<QString> ScriptedDialogs::openFileName(const OpenFileRequest& r) {
  // The three fields are joined with '|' so a test can check them all: dir "C:/x", file "a.txt"
  // and an empty selected filter log "C:/x|a.txt|".
  log.push_back({Request::Kind::OpenFile, r.dir + QLatin1Char('|') + r.fileName + QLatin1Char('|') + r.selectedFilter,
                 r.title, Icon::None, Buttons::Ok, r.filter});
  waiting(QStringLiteral("file to open \"%1\"").arg(r.title));
  const auto a = take<TextAnswer>(QStringLiteral("file to open \"%1\"").arg(r.title));
  return a ? a->value() : std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFileName(const QString& title, const QString&, const QString& filter) {
  log.push_back({Request::Kind::SaveFile, {}, title, Icon::None, Buttons::Ok, filter});
  waiting(QStringLiteral("file to save \"%1\"").arg(title));
  const auto a = take<TextAnswer>(QStringLiteral("file to save \"%1\"").arg(title));
  return a ? a->value() : std::nullopt;
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont&) {
  log.push_back({Request::Kind::Font, {}, {}, Icon::None, Buttons::Ok, {}});
  waiting(QStringLiteral("font choice"));
  const auto a = take<std::optional<QFont>>(QStringLiteral("font choice"));
  // take yields an optional of an optional: an empty outer one means no answer was queued, an
  // empty inner one a queued cancel; both return nullopt.
  return a ? *a : std::nullopt;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor&) {
  log.push_back({Request::Kind::Color, {}, {}, Icon::None, Buttons::Ok, {}});
  waiting(QStringLiteral("colour choice"));
  const auto a = take<std::optional<QColor>>(QStringLiteral("colour choice"));
  return a ? *a : std::nullopt;
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer) {
  log.push_back({Request::Kind::Printer, {}, {}, Icon::None, Buttons::Ok, {}});
  waiting(QStringLiteral("printer choice"));
  const auto a = take<PrinterAnswer>(QStringLiteral("printer choice"));
  if (!a || !a->chosen) return false;
  // A chosen printer becomes a PDF writer at the queued path, so the test can read what was
  // printed.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(a->pdfPath);
  return true;
}

// No waiting here: a beep does not wait for the user, so no held database is checked.
void ScriptedDialogs::beep() {
  log.push_back({Request::Kind::Beep, {}, {}, Icon::None, Buttons::Ok, {}});
  ++beeps;
}

void ScriptedDialogs::openDocument(const QString& path) {
  log.push_back({Request::Kind::OpenDocument, path, {}, Icon::None, Buttons::Ok, {}});
  openedDocuments << path;
}

void ScriptedDialogs::endProgram() {
  log.push_back({Request::Kind::End, {}, {}, Icon::None, Buttons::Ok, {}});
  ended = true;
}

namespace {
Dialogs* current = nullptr;
}

Dialogs& dialogs() {
  // With nothing queued, any question through this fallback before setDialogs is unexpected and
  // throws.
  static ScriptedDialogs fallback;
  return current ? *current : fallback;
}

// The pointer is stored as given, so the object must outlive its use through dialogs(); nullptr
// goes back to the fallback.
void setDialogs(Dialogs* d) { current = d; }

}  // namespace platform::ui
