#pragma once
// Controls of the editor pages: a combo box that reports its drop-down and focus changes
// and whose list can be refilled without touching the typed text, and the length rule of
// the text boxes.

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

namespace cataloguing {

// An editable combo box whose list is filled by its handlers only: no Qt completion, no
// insertion of typed text into the list. dropDown() is emitted before the list opens, so a
// handler can fill it first. gotFocus()/lostFocus() ignore the focus moves caused by the
// list itself and by other windows (message boxes).
class ListeDeroulante : public QComboBox {
  Q_OBJECT
 public:
  explicit ListeDeroulante(QWidget* parent = nullptr);

  // Empties the list; the box's text and cursor stay as they are.
  void viderListe();
  // Adds lines to the list; the box's text and cursor stay as they are. A line may carry a
  // value (the heading a see-reference line leads to).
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

// The length rule of a box with a limit: when its text, without leading and trailing blanks,
// is longer than `limite`, beep, show the message (critical icon, OK, TitreMessages) and cut
// the text to its first `limite` characters. Setting the text runs the box's change handler
// again, which then passes. Returns false when the text was cut.
bool LimiterLongueur(QLineEdit* box, int limite, const QString& messageFr, const QString& messageEn);
bool LimiterLongueur(QComboBox* box, int limite, const QString& messageFr, const QString& messageEn);

// Clears an option button even when it is the selected one of its exclusive group.
void Decocher(QRadioButton* option);

}  // namespace cataloguing
