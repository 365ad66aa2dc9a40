#pragma once
// Two copies of the program on one data directory: scripted dialogs that let the other copy
// (a second connection to the database) act while this one waits for the user's answer.

#include <functional>
#include <utility>

#include "platform/ui/scripted_dialogs.h"

namespace testsupport {

class DialogsWithOtherCopy : public platform::ui::ScriptedDialogs {
 public:
  // Run once, when the next question (a box with more than an OK button) is asked.
  std::function<void()> atQuestion;

  platform::ui::Answer message(const QString& text, platform::ui::Icon icon, platform::ui::Buttons buttons,
                               const QString& title, std::optional<platform::ui::Answer> defaultAnswer) override {
    if (atQuestion && buttons != platform::ui::Buttons::Ok) std::exchange(atQuestion, {})();
    return ScriptedDialogs::message(text, icon, buttons, title, defaultAnswer);
  }
};

}  // namespace testsupport
