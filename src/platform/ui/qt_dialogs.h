#pragma once
// The real dialogs: Qt message boxes and standard choosers.

#include <functional>

#include "platform/ui/dialogs.h"

namespace platform::ui {

class QtDialogs : public Dialogs {
 public:
  Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                 std::optional<Answer> defaultAnswer) override;
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
  std::optional<QString> openFileName(const QString& title, const QString& dir, const QString& filter) override;
  std::optional<QString> openFileName(const OpenFileRequest& r) override;
  std::optional<QString> saveFileName(const QString& title, const QString& dir, const QString& filter) override;
  std::optional<QFont> chooseFont(const QFont& initial) override;
  std::optional<QColor> chooseColor(const QColor& initial) override;
  bool choosePrinter(QPrinter& printer) override;
  void beep() override;
  void openDocument(const QString& path) override;
  void endProgram() override;

  // Run by endProgram just before the process ends: the program closes its database there.
  std::function<void()> beforeEnd;
};

}  // namespace platform::ui
