#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "platform/db/database.h"

namespace platform::ui {
namespace {

QMessageBox::StandardButton toButton(Answer a) {
  switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

Answer fromButton(int b) {
  switch (b) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Ok;
  }
}

QWidget* parentWindow() { return QApplication::activeWindow(); }

}  // namespace

std::unique_ptr<QMessageBox> QtDialogs::construireMessage(const QString& text, Icon icon, Buttons buttons,
                                                         const QString& title, std::optional<Answer> defaultAnswer) {
  auto box = std::make_unique<QMessageBox>(parentWindow());
  box->setText(text);
  box->setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
  switch (icon) {
    case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case Buttons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
  }
  box->setStandardButtons(set);
  if (defaultAnswer) box->setDefaultButton(toButton(*defaultAnswer));
  return box;
}

Answer QtDialogs::message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                          std::optional<Answer> defaultAnswer) {
  platform::db::endReadTransactions();
  return fromButton(construireMessage(text, icon, buttons, title, defaultAnswer)->exec());
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText) {
  platform::db::endReadTransactions();
  bool ok = false;
  const QString s = QInputDialog::getText(parentWindow(), title.isEmpty() ? QApplication::applicationName() : title,
                                          prompt, QLineEdit::Normal, defaultText, &ok);
  if (!ok) return std::nullopt;
  return s;
}

std::unique_ptr<QFileDialog> QtDialogs::construireOuverture(const OpenFileRequest& r) {
  auto d = std::make_unique<QFileDialog>(parentWindow(), r.title, r.dir, r.filter);
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setFileMode(QFileDialog::ExistingFile);
  if (!r.selectedFilter.isEmpty()) d->selectNameFilter(r.selectedFilter);
  if (!r.fileName.isEmpty()) d->selectFile(r.fileName);
  return d;
}

std::unique_ptr<QFileDialog> QtDialogs::construireEnregistrement(const QString& title, const QString& dir,
                                                                 const QString& filter) {
  auto d = std::make_unique<QFileDialog>(parentWindow(), title, dir, filter);
  d->setOption(QFileDialog::DontUseNativeDialog);
  // Overwriting is confirmed by the callers, which know what the file is for.
  d->setOption(QFileDialog::DontConfirmOverwrite);
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  return d;
}

namespace {

std::optional<QString> choisir(QFileDialog& d) {
  platform::db::endReadTransactions();
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  const QString f = d.selectedFiles().constFirst();
  if (f.isEmpty()) return std::nullopt;
  return f;
}

}  // namespace

std::optional<QString> QtDialogs::openFileName(const QString& title, const QString& dir, const QString& filter) {
  return choisir(*construireOuverture({title, dir, QString(), filter, QString()}));
}

std::optional<QString> QtDialogs::openFileName(const OpenFileRequest& r) { return choisir(*construireOuverture(r)); }

std::optional<QString> QtDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter) {
  return choisir(*construireEnregistrement(title, dir, filter));
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial) {
  platform::db::endReadTransactions();
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, parentWindow(), QString(), QFontDialog::DontUseNativeDialog);
  if (!ok) return std::nullopt;
  return f;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial) {
  platform::db::endReadTransactions();
  const QColor c = QColorDialog::getColor(initial, parentWindow(), QString(), QColorDialog::DontUseNativeDialog);
  if (!c.isValid()) return std::nullopt;
  return c;
}

bool QtDialogs::choosePrinter(QPrinter& printer) {
  platform::db::endReadTransactions();
  QPrintDialog dialog(&printer, parentWindow());
  return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::openDocument(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void QtDialogs::endProgram() {
  // Nothing is saved; the database is closed so that its file alone holds the data.
  if (beforeEnd) {
    try {
      beforeEnd();
    } catch (...) {
      // Ending anyway: committed work is durable whatever the close did.
    }
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform::ui
