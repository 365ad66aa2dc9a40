#pragma once
// Controls of the editor pages: the combo box whose list its handlers fill, the length rule
// of the text boxes, and the state a page's controls start from.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <vector>

#include "platform/ui/liste_deroulante.h"

namespace cataloguing {

// The editor's combo boxes (the search screens use them too).
using platform::ui::ListeDeroulante;

// The length rule of a box with a limit: when its text, without leading and trailing blanks,
// is longer than `limite`, beep, show the message (critical icon, OK, TitreMessages) and cut
// the text to its first `limite` characters. Setting the text runs the box's change handler
// again, which then passes. Returns false when the text was cut.
bool LimiterLongueur(QLineEdit* box, int limite, const QString& messageFr, const QString& messageEn);
bool LimiterLongueur(QComboBox* box, int limite, const QString& messageFr, const QString& messageEn);

// Clears an option button even when it is the selected one of its exclusive group.
void Decocher(QRadioButton* option);

// The controls of a page as its constructor left them: texts, captions, lists (empty),
// options, enabled and hidden. Putting them back, with no handler running, makes the page
// as new, so its load can start it again instead of the page being destroyed and rebuilt.
class EtatInitial {
 public:
  // Records the page (its title) and every control on it; call it at the end of the
  // constructor of the most derived page.
  void memoriser(QWidget* page);
  void restaurer() const;

 private:
  struct Controle {
    QPointer<QWidget> widget;
    QString texte;  // text, caption, title
    bool coche = false;
    bool desactive = false;
    bool cache = false;
  };
  std::vector<Controle> controles_;
};

}  // namespace cataloguing
