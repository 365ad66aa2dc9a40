#pragma once
// An editable combo box whose list belongs to its handlers: it reports its drop-down and its
// focus changes, and its list can be emptied and refilled without touching the typed text.

#include <QComboBox>
#include <QStringList>
#include <QVariantList>

namespace platform::ui {

// No Qt completion and no insertion of typed text into the list: the screens fill the list
// by their own rules. dropDown() is emitted before the list opens, so a handler can fill it
// first. gotFocus()/lostFocus() ignore the focus moves caused by the list itself and by other
// windows (message boxes).
class ListeDeroulante : public QComboBox {
  Q_OBJECT
 public:
  explicit ListeDeroulante(QWidget* parent = nullptr);

  // Empties the list; the box's text and cursor stay as they are.
  void viderListe();
  // Adds lines to the list; the box's text and cursor stay as they are. A line may carry a
  // value (for example the item a see-reference line leads to).
  void ajouterLignes(const QStringList& lignes, const QVariantList& valeurs = {});
  // Puts a text into the box as typing would (the change handler runs).
  void setTexte(const QString& texte) { setEditText(texte); }

  void showPopup() override;

 signals:
  void dropDown();
  void gotFocus();
  void lostFocus();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // Runs a change of the list with the text and cursor position kept.
  template <class F>
  void garderTexte(F&& f);
};

}  // namespace platform::ui
