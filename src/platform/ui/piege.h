#pragma once
// The program's boundary with Qt. Qt calls the program's handlers (slots, event overrides,
// event filters) from its own code, which is built without unwind tables: an exception
// crossing it is undefined. So every handler stops its errors itself, here: connected
// through relier, or with its body in a function-try-block whose catch calls
// ErreurGestionnaire.

#include <QObject>
#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform::ui {

// The program's common error routine for an error stopped in a handler, set once at start.
// It is called when no write transaction is open any more. Without it the error is said on
// the error output.
inline std::function<void(std::exception_ptr)> RoutineErreur;

// In a handler's catch (...): stops the error in flight there. Outside any write
// transaction it goes to RoutineErreur at once. Inside one (the handler ran from within an
// action that writes: a box losing the focus while a save moves it), that action is given
// up where it stands: its next statement or its commit fails and its guards roll it back;
// the error is reported once the action is over. The failure it causes in that action is
// not reported again.
void ErreurGestionnaire() noexcept;
// The same for a trap that has a routine of its own to report with (the common error routine
// of a handler's step, core::runTrapped): at once, or once the given-up action is over.
void ErreurGestionnaire(void (*dire)(std::exception_ptr)) noexcept;

// Reports the errors kept for the end of the action they gave up, once no write transaction
// is open; otherwise does nothing. Called where an event's handling ends, and by the common
// error routine when the given-up action reports its own failure.
void SignalerErreursEnAttente() noexcept;

// While a key typed into a field is handled: an error that its handlers meet (the read of a
// completion list) is kept instead of said, so that no message takes the keyboard from the
// field in the middle of a word. The first one kept is said when a field is left or at the
// user's next action (SignalerErreursDifferees).
class FrappeEnCours {
 public:
  FrappeEnCours();
  ~FrappeEnCours();
  FrappeEnCours(const FrappeEnCours&) = delete;
  FrappeEnCours& operator=(const FrappeEnCours&) = delete;
};

// Whether an error met while typing waits to be said.
bool ErreurDifferee() noexcept;
// Says the error met while typing, if one waits; it goes with the reports of the actions that
// are over (SignalerErreursEnAttente).
void SignalerErreursDifferees() noexcept;

// Runs a handler's body with its errors stopped: its result, or a value-initialised one when
// an error left it.
template <class F>
std::invoke_result_t<F&> pieger(F&& corps) noexcept {
  using R = std::invoke_result_t<F&>;
  try {
    return corps();
  } catch (...) {
    ErreurGestionnaire();
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

namespace detail {

// Calls `f` with the longest first part of the signal's arguments it takes, as Qt does for
// a slot that wants fewer arguments than its signal gives.
template <class F, class Tuple, std::size_t... I>
constexpr bool prendPrefixe(std::index_sequence<I...>) {
  return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

template <std::size_t N, class F, class Tuple>
void appelerPrefixe(F& f, Tuple& t) {
  if constexpr (prendPrefixe<F, Tuple>(std::make_index_sequence<N>{})) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { std::invoke(f, std::get<I>(t)...); }(
        std::make_index_sequence<N>{});
  } else {
    static_assert(N > 0, "the slot cannot be called with the signal's arguments");
    if constexpr (N > 0) appelerPrefixe<N - 1>(f, t);
  }
}

template <class F>
struct SlotPiege {
  F f;
  template <class... A>
  void operator()(A&&... a) {
    pieger([&] {
      auto arguments = std::forward_as_tuple(std::forward<A>(a)...);
      appelerPrefixe<sizeof...(A)>(f, arguments);
    });
  }
};

// A member function slot, called on `objet`.
template <class Objet, class Methode>
auto surObjet(Objet* objet, Methode m) {
  return [objet, m](auto&&... a) -> decltype(std::invoke(m, objet, std::forward<decltype(a)>(a)...)) {
    return std::invoke(m, objet, std::forward<decltype(a)>(a)...);
  };
}

}  // namespace detail

// QObject::connect for the program's handlers: the same forms (a slot that is a member
// function of the context object, or a function object, with or without a context), the slot
// run with its errors stopped (ErreurGestionnaire).
template <class Emetteur, class Signal, class Contexte, class Slot>
QMetaObject::Connection relier(Emetteur* emetteur, Signal signal, Contexte* contexte, Slot slot,
                               Qt::ConnectionType type = Qt::AutoConnection) {
  if constexpr (std::is_member_function_pointer_v<Slot>) {
    using Piege = detail::SlotPiege<decltype(detail::surObjet(contexte, slot))>;
    return QObject::connect(emetteur, signal, contexte, Piege{detail::surObjet(contexte, slot)}, type);
  } else {
    return QObject::connect(emetteur, signal, contexte, detail::SlotPiege<Slot>{std::move(slot)}, type);
  }
}

template <class Emetteur, class Signal, class Slot>
  requires(!std::is_pointer_v<Slot>)
QMetaObject::Connection relier(Emetteur* emetteur, Signal signal, Slot slot) {
  return relier(emetteur, signal, emetteur, std::move(slot));
}

}  // namespace platform::ui
