/*
 * Keeps one live widget per screen type in a process-wide hash keyed by type, held through
 * QPointer so that a screen deleted elsewhere reads as not loaded. Unloading hides the screen and
 * defers its deletion, and flushUnloaded forces the deletions still pending. runModal ends the
 * database read transactions first, then hands the screen to a test driver if one is set, or else
 * runs a dialog's exec or a local event loop until the screen is hidden or destroyed.
 */
#include "platform/ui/screens.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <stdexcept>

#include "platform/db/database.h"

namespace platform::ui {
namespace {

QHash<std::type_index, QPointer<QWidget>>& registry() {
  static QHash<std::type_index, QPointer<QWidget>> r;
  return r;
}

Screens::ModalDriver& driver() {
  static Screens::ModalDriver d;
  return d;
}

}  // namespace

QWidget* Screens::find(std::type_index t) {
  auto it = registry().find(t);
  if (it == registry().end()) return nullptr;
  // A widget deleted without going through unload leaves a null QPointer here; dropping the entry
  // lets the next get build a fresh screen.
  if (it->isNull()) {
    registry().erase(it);
    return nullptr;
  }
  return it->data();
}

void Screens::insert(std::type_index t, QWidget* w) { registry().insert(t, w); }

void Screens::remove(std::type_index t) {
  auto it = registry().find(t);
  if (it == registry().end()) return;
  QPointer<QWidget> w = *it;
  registry().erase(it);
  if (w) {
    w->hide();
    // Unloading often happens inside the screen's own handler: delete once it returns.
    w->deleteLater();
  }
}

void Screens::unloadAll() {
  // The registry is copied and cleared before any hide, so code run by a hide that loads or
  // unloads screens acts on the emptied registry and not on the one being walked.
  const auto all = registry();
  registry().clear();
  for (const QPointer<QWidget>& w : all)
    if (w) {
      w->hide();
      w->deleteLater();
    }
}

void Screens::setModalDriver(ModalDriver d) { driver() = std::move(d); }

void Screens::flushUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void Screens::showWidget(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

void Screens::runModal(QWidget* w) {
  // A modal screen waits for the user as a dialog does: no read of this copy outlasts it.
  platform::db::endReadTransactions();
  if (driver()) {
    driver()(w);
    return;
  }
  // With the offscreen platform no user can close the screen, so the loop below would never end.
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    throw std::logic_error("a modal screen opened with no test driver");
  // The loop checks the guard and not w, because the screen may be deleted while events run.
  QPointer<QWidget> guard = w;
  if (auto* dlg = qobject_cast<QDialog*>(w)) {
    dlg->exec();
    return;
  }
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  QEventLoop loop;
  QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
  while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform::ui
