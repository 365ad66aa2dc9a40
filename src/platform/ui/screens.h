#pragma once
// The form life cycle the screens rely on: a screen is loaded on first use (constructor,
// then its Form_Load), shown, hidden, and unloaded (really destroyed, so the next show
// loads it again). get<T>() loads without showing, as touching another screen's controls does.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <typeindex>

namespace platform::ui {

class Screens {
 public:
  template <class T>
  static bool isLoaded() {
    return find(typeid(T)) != nullptr;
  }

  template <class T>
  static T* get() {
    if (QWidget* w = find(typeid(T))) return static_cast<T*>(w);
    T* w = new T();
    insert(typeid(T), w);
    if constexpr (requires { w->Form_Load(); }) w->Form_Load();
    // Form_Load may have unloaded the screen again; give back what is registered now.
    QWidget* now = find(typeid(T));
    return now ? static_cast<T*>(now) : nullptr;
  }

  template <class T>
  static T* show() {
    T* w = get<T>();
    if (w) showWidget(w);
    return w;
  }

  // Shows the screen modally and returns when it is closed (hidden or unloaded).
  template <class T>
  static void showModal() {
    if (T* w = get<T>()) runModal(w);
  }

  template <class T>
  static void hide() {
    if (QWidget* w = find(typeid(T))) w->hide();
  }

  template <class T>
  static void unload() {
    remove(typeid(T));
  }

  static void unloadAll();

  // Tests: called instead of a modal event loop, with the screen to drive.
  using ModalDriver = std::function<void(QWidget*)>;
  static void setModalDriver(ModalDriver driver);

  // Destroys the screens that were unloaded (they are deleted when the event loop runs).
  static void flushUnloaded();

 private:
  static QWidget* find(std::type_index t);
  static void insert(std::type_index t, QWidget* w);
  static void remove(std::type_index t);
  static void showWidget(QWidget* w);
  static void runModal(QWidget* w);
};

}  // namespace platform::ui
