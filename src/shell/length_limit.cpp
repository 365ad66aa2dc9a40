/*
 * Enforces a maximum length on an editable line or combo box. When the trimmed text is too long,
 * it beeps, shows a critical message in the user's language and keeps the first `limite`
 * characters.
 */
#include "shell/length_limit.h"

#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace shell {

namespace {

// Only the trimmed length is compared, so blanks at either end never count. The beep and message
// come before the caller cuts the text.
bool depasse(const QString& texte, int limite, const QString& fr, const QString& en) {
  if (core::Trim(texte).size() <= limite) return false;
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(core::FrEn(fr, en), platform::ui::Icon::Critical, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
  return true;
}

}  // namespace

bool LimiterSaisie(QLineEdit* box, int limite, const QString& messageFr, const QString& messageEn) {
  const QString texte = box->text();
  if (!depasse(texte, limite, messageFr, messageEn)) return false;
  // Setting the text fires textChanged again, but the shortened text no longer exceeds the limit.
  box->setText(core::Left(texte, limite));
  return true;
}

bool LimiterSaisie(QComboBox* box, int limite, const QString& messageFr, const QString& messageEn) {
  const QString texte = box->currentText();
  if (!depasse(texte, limite, messageFr, messageEn)) return false;
  box->setEditText(core::Left(texte, limite));
  return true;
}

}  // namespace shell
