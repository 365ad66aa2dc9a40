#include "cataloguing/controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include "shell/length_limit.h"

namespace cataloguing {

bool LimiterLongueur(QLineEdit* box, int limite, const QString& messageFr, const QString& messageEn) {
  return !shell::LimiterSaisie(box, limite, messageFr, messageEn);
}

bool LimiterLongueur(QComboBox* box, int limite, const QString& messageFr, const QString& messageEn) {
  return !shell::LimiterSaisie(box, limite, messageFr, messageEn);
}

void Decocher(QRadioButton* option) {
  if (!option->isChecked()) return;
  const bool exclusif = option->autoExclusive();
  option->setAutoExclusive(false);
  option->setChecked(false);
  option->setAutoExclusive(exclusif);
}

namespace {

// The line edit inside a combo box belongs to the box: the box is recorded, not its parts.
bool partieDeListe(const QWidget* w) {
  for (const QObject* o = w->parent(); o; o = o->parent())
    if (qobject_cast<const QComboBox*>(o)) return true;
  return false;
}

QString texteDe(const QWidget* w) {
  if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

}  // namespace

void EtatInitial::memoriser(QWidget* page) {
  controles_.clear();
  controles_.push_back({page, page->windowTitle(), false, !page->isEnabled(), false});
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (partieDeListe(w)) continue;
    auto* b = qobject_cast<QAbstractButton*>(w);
    controles_.push_back({w, texteDe(w), b && b->isChecked(), w->testAttribute(Qt::WA_Disabled), w->isHidden()});
  }
}

void EtatInitial::restaurer() const {
  // A new page has no focus inside it. The focus leaves before the texts change, so a box's
  // lost-focus handler sees what was typed, as when the user clicks elsewhere.
  if (!controles_.empty() && controles_.front().widget)
    if (QWidget* f = controles_.front().widget->focusWidget()) f->clearFocus();
  // Only what differs is set again: setting a text lays it out and repaints it, even the
  // same text, and most controls of a page are as new already.
  for (std::size_t i = 0; i < controles_.size(); ++i) {
    const Controle& c = controles_[i];
    QWidget* w = c.widget;
    if (!w) continue;
    const QSignalBlocker bloque(w);
    if (i == 0) {
      w->setWindowTitle(c.texte);
      w->setEnabled(!c.desactive);
      continue;
    }
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
      // setText also forgets the undo history and the modified flag.
      if (l->text() != c.texte || l->isModified() || l->isUndoAvailable() || l->isRedoAvailable())
        l->setText(c.texte);
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
      if (box->count() > 0) box->clear();
      if (QLineEdit* saisie = box->lineEdit()) {
        const QSignalBlocker bloqueSaisie(saisie);
        if (saisie->text() != c.texte || saisie->isUndoAvailable() || saisie->isRedoAvailable())
          saisie->setText(c.texte);
      }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text() != c.texte) b->setText(c.texte);
      if (b->isCheckable() && b->isChecked() != c.coche) {
        const bool exclusif = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(c.coche);
        b->setAutoExclusive(exclusif);
      }
    } else if (auto* lab = qobject_cast<QLabel*>(w)) {
      // A picture label has no text: setting one would drop its picture.
      if (lab->text() != c.texte) lab->setText(c.texte);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->title() != c.texte) g->setTitle(c.texte);
    }
    if (w->testAttribute(Qt::WA_Disabled) != c.desactive) w->setEnabled(!c.desactive);
    if (w->isHidden() != c.cache) w->setHidden(c.cache);
  }
}

}  // namespace cataloguing
