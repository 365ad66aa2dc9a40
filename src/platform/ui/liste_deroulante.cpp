#include "platform/ui/liste_deroulante.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "platform/ui/largeur_lignes.h"
#include "platform/ui/piege.h"

namespace platform::ui {

ListeDeroulante::ListeDeroulante(QWidget* parent) : QComboBox(parent) {
  // setEditable(true) would build the list's popup at once, and QComboBox gives a line edit
  // without a completer one of its own, matching on the list. The box gets its line edit
  // here with a completer that has nothing to propose (no model, inline mode, so no popup
  // either): completion is the screens' business, the popup is built when first opened.
  auto* saisie = new QLineEdit(this);
  auto* aucune = new QCompleter(saisie);
  aucune->setCompletionMode(QCompleter::InlineCompletion);
  saisie->setCompleter(aucune);
  setLineEdit(saisie);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(10);
  // A picked line begins with what the user looks for and often ends in padding: the box
  // shows its beginning, not its blank end. Lines too long for the screen lose their end.
  relier(this, &QComboBox::currentIndexChanged, this, [this](int ligne) {
    if (ligne >= 0) lineEdit()->setCursorPosition(0);
  });
  view()->setTextElideMode(Qt::ElideRight);
}

// QComboBox rewrites an editable box's text when its list is emptied or gets its first
// line; the typed text must survive a refill, and no change handler may run meanwhile.
template <class F>
void ListeDeroulante::garderTexte(F&& f) {
  const QString texte = currentText();
  const int curseur = lineEdit()->cursorPosition();
  const QSignalBlocker bloque(this);
  f();
  setCurrentIndex(-1);
  setEditText(texte);
  lineEdit()->setCursorPosition(curseur);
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

void ListeDeroulante::showPopup() try {
  emit dropDown();
  QComboBox::showPopup();
  // Qt opens the list as wide as the box; it is as wide as its longest line instead, within
  // the screen.
  QWidget* liste = view()->window();
  if (liste == window()) return;  // no popup
  const QRect ecran = EcranDisponible(this);
  const int lignes = view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view()) +
                     (liste->width() - view()->width());
  QRect g = liste->geometry();
  g.setWidth(std::min(std::max(g.width(), lignes), ecran.width()));
  if (g.right() > ecran.right()) g.moveRight(ecran.right());
  if (g.left() < ecran.left()) g.moveLeft(ecran.left());
  liste->setGeometry(g);
} catch (...) { ErreurGestionnaire(); }

namespace {
bool compte(Qt::FocusReason r) { return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason; }
}  // namespace

void ListeDeroulante::focusInEvent(QFocusEvent* e) try {
  QComboBox::focusInEvent(e);
  if (compte(e->reason())) emit gotFocus();
} catch (...) { ErreurGestionnaire(); }

void ListeDeroulante::focusOutEvent(QFocusEvent* e) try {
  QComboBox::focusOutEvent(e);
  if (compte(e->reason())) emit lostFocus();
} catch (...) { ErreurGestionnaire(); }

}  // namespace platform::ui
