#include "platform/ui/application.h"

#include <QKeyEvent>
#include <optional>

#include "platform/ui/piege.h"

namespace platform::ui {
namespace {

// Events being handled, one inside the other.
int profondeur = 0;

// A key that types into a field: a character, or one that erases.
bool frappe(const QObject* receveur, const QEvent* e) {
  if (!receveur->isWidgetType()) return false;
  if (e->type() == QEvent::InputMethod) return true;
  if (e->type() != QEvent::KeyPress) return false;
  const auto* k = static_cast<const QKeyEvent*>(e);
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return true;
  return !k->text().isEmpty() && k->text().front().isPrint();
}

// What the user does next after typing: a click, or a key that acts (Return, Enter,
// Escape, a function key).
bool action(const QObject* receveur, const QEvent* e) {
  if (!receveur->isWidgetType()) return false;
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) return true;
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<const QKeyEvent*>(e)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F35);
}

// A field left by the user: not for a list that opens from it, nor for another window.
bool champQuitte(const QObject* receveur, const QEvent* e) {
  if (!receveur->isWidgetType() || e->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
  return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // An error met while typing is said before the user's next action, which is not taken:
  // the user acts again once it is answered.
  if (ErreurDifferee() && action(receiver, event)) {
    SignalerErreursDifferees();
    return true;
  }
  // Known before the handling, which may delete the receiver.
  const bool quitte = champQuitte(receiver, event);
  bool traite = false;
  ++profondeur;
  {
    std::optional<FrappeEnCours> saisie;
    if (frappe(receiver, event)) saisie.emplace();
    try {
      traite = QApplication::notify(receiver, event);
    } catch (...) {
      // An error that no handler stopped, having already crossed Qt's code: the last resort.
      ErreurGestionnaire();
      traite = true;
    }
  }
  --profondeur;
  if (quitte) SignalerErreursDifferees();
  SignalerErreursEnAttente();
  // The events that its own windows handle meanwhile do not start it again.
  static bool apres = false;
  if (profondeur == 0 && apresEvenement && !apres) {
    apres = true;
    pieger(apresEvenement);
    apres = false;
  }
  return traite;
}

}  // namespace platform::ui
