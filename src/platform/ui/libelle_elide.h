#pragma once
// A one-line label for a text the user typed or the catalogue holds: however long the text,
// it never sets the width of its window. It shows the text cut with an ellipsis to the width
// it is given, and the whole text as its tooltip; text() stays the whole text.

#include <QLabel>

namespace platform::ui {

class LibelleElide : public QLabel {
  Q_OBJECT
 public:
  explicit LibelleElide(QWidget* parent = nullptr);

  // The text's width as wished for, within the screen; the least width is an ellipsis.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The text as drawn at the current width.
  QString texteAffiche() const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace platform::ui
