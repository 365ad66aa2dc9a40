#include "cataloguing/controls.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace cataloguing {

ListeDeroulante::ListeDeroulante(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Completion follows the program's own rules (key length), never Qt's inline completer.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(10);
}

// QComboBox rewrites an editable box's text when its list is emptied or gets its first
// line; the typed text must survive a refill, and no change handler may run meanwhile.
template <class F>
void ListeDeroulante::garderTexte(F&& f) {
  const QString texte = currentText();
  const int curseur = lineEdit() ? lineEdit()->cursorPosition() : 0;
  const QSignalBlocker bloque(this);
  f();
  setCurrentIndex(-1);
  setEditText(texte);
  if (lineEdit()) lineEdit()->setCursorPosition(curseur);
}

void ListeDeroulante::viderListe() {
  garderTexte([this] { clear(); });
}

void ListeDeroulante::ajouterLignes(const QStringList& lignes, const QVariantList& valeurs) {
  garderTexte([&] {
    const int debut = count();
    addItems(lignes);
    for (int i = 0; i < valeurs.size() && i < lignes.size(); ++i)
      if (valeurs[i].isValid()) setItemData(debut + i, valeurs[i]);
  });
}

void ListeDeroulante::showPopup() {
  emit dropDown();
  QComboBox::showPopup();
}

namespace {
bool compte(Qt::FocusReason r) { return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason; }
}  // namespace

void ListeDeroulante::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (compte(e->reason())) emit gotFocus();
}

void ListeDeroulante::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (compte(e->reason())) emit lostFocus();
}

namespace {

bool depasse(const QString& texte, int limite, const QString& fr, const QString& en) {
  if (core::Trim(texte).size() <= limite) return false;
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(core::FrEn(fr, en), platform::ui::Icon::Critical, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
  return true;
}

}  // namespace

bool LimiterLongueur(QLineEdit* box, int limite, const QString& messageFr, const QString& messageEn) {
  const QString texte = box->text();
  if (!depasse(texte, limite, messageFr, messageEn)) return true;
  box->setText(texte.left(limite));
  return false;
}

bool LimiterLongueur(QComboBox* box, int limite, const QString& messageFr, const QString& messageEn) {
  const QString texte = box->currentText();
  if (!depasse(texte, limite, messageFr, messageEn)) return true;
  box->setEditText(texte.left(limite));
  return false;
}

void Decocher(QRadioButton* option) {
  if (!option->isChecked()) return;
  const bool exclusif = option->autoExclusive();
  option->setAutoExclusive(false);
  option->setChecked(false);
  option->setAutoExclusive(exclusif);
}

}  // namespace cataloguing
