#pragma once
// The real dialogs: Qt message boxes and standard choosers.

#include <functional>
#include <memory>

#include "platform/ui/dialogs.h"

class QMessageBox;
class QFileDialog;

namespace platform::ui {

class QtDialogs : public Dialogs {
 public:
  // The boxes the calls below show, built without running them: Qt's own widgets, never the
  // desktop's native ones, so that their texts follow the edition (AppliquerLangueQt).
  static std::unique_ptr<QMessageBox> construireMessage(const QString& text, Icon icon, Buttons buttons,
                                                        const QString& title, std::optional<Answer> defaultAnswer);
  static std::unique_ptr<QFileDialog> construireOuverture(const OpenFileRequest& r);
  static std::unique_ptr<QFileDialog> construireEnregistrement(const QString& title, const QString& dir,
                                                               const QString& filter);

  Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                 std::optional<Answer> defaultAnswer) override;
  // No default button and no letter on its buttons. For its first moment (`retenue`) its
  // buttons are disabled and every key and click that reaches it is dropped; after that a
  // click on a button answers, while Return, Enter, space, Escape and its window's close do
  // nothing until the user has moved to a button with Tab or Shift+Tab.
  Answer deliberateQuestion(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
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

  // How long a deliberate question takes nothing: longer than a scanner's burst or the keys
  // of a word already under way, short enough not to be felt.
  int retenueMs = 1000;

  // Run by endProgram just before the process ends: the program closes its database there.
  std::function<void()> beforeEnd;
};

}  // namespace platform::ui
