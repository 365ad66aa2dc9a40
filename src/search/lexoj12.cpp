/*
 * Parameter screen for browsing an authority file between two bounds. OK takes the file from the
 * checked option, through a table of per-file opener, filler and messages. It opens the headings,
 * asks before continuing above 200, builds the lines and hands them with their numbers to
 * lexoj12C, then hides itself so that it stays loaded. Back and the window's close unload both
 * screens and show Rechdoc; Menu also unloads Rechdoc and shows the main menu. A bound typed into
 * a field unchecks the whole-list box when that field loses focus.
 */
#include "search/lexoj12.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

#include "core/database.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/list_openers.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/authority_browse.h"
#include "search/lexoj12c.h"
#include "search/rechdoc.h"
#include "search/result_list.h"
#include "shell/lexora40.h"

namespace search {

using core::FrEn;
using platform::ui::Screens;

namespace {

// Above this many headings the user is asked before the lines are built; exactly 200 goes through
// without a question.
constexpr int kSeuilConfirmation = 200;

// What differs between the four authority files on this screen.
struct Sorte {
  SorteAutorite sorte;
  int (*ouvrir)(const QString&, const QString&, int&);
  int (*charger)(int&, std::vector<long long>&);
  const char *aucunFr, *aucunEn, *confirmationFr, *confirmationEn;
};

// Command3D1_Click indexes this table by position: subject 0, author 1, collection 2, publisher 3.
const Sorte kSortes[] = {
    {SorteAutorite::Matiere, core::OuvrirListeMatieres, ChargerTableauMatieresRenvois, "Pas de matières trouvés !!",
     "No subjects found !!", " Matières trouvées !! Voulez vous continuer ?", " found subjects !! Continue ?"},
    {SorteAutorite::Auteur, core::OuvrirListeAuteurs, ChargerTableauAuteursRenvois, "Pas d'auteur trouvés !!",
     "No author found !!", " Auteurs trouvés !! Voulez vous continuer ?", " found authors !! Continue ?"},
    {SorteAutorite::Collection, core::OuvrirListeCollections, ChargerTableauCollections,
     "Pas de collections trouvées !!", "No collections found !!", " Collections trouvées !! Voulez vous continuer ?",
     " found collections !! Continue ?"},
    {SorteAutorite::Editeur, core::OuvrirListeEditeurs, ChargerTableauEditeurs, "Pas d'éditeurs trouvés !!",
     "No publishers found !!", " Editeurs trouvés !! Voulez vous continuer ?", " found publishers !! Continue ?"},
};

QString fr(const char* s) { return QString::fromUtf8(s); }

}  // namespace

lexoj12::lexoj12() {
  Cadre1 = new QGroupBox(this);
  ch_Auteur = new QRadioButton(Cadre1);
  Matiere = new QRadioButton(Cadre1);
  Ch_Collection = new QRadioButton(Cadre1);
  Ch_Editeur = new QRadioButton(Cadre1);
  Etiquette1 = new QLabel(this);
  Label1 = new QLabel(this);
  debut_lst = new QLineEdit(this);
  fin_lst = new QLineEdit(this);
  TotaliteListe = new QCheckBox(this);
  Command3D1 = new QPushButton(QStringLiteral("OK"), this);
  Command3D2 = new QPushButton(this);
  MenuGeneral = new QPushButton(QStringLiteral("Menu"), this);

  auto* c = new QVBoxLayout(Cadre1);
  for (QRadioButton* o : {ch_Auteur, Matiere, Ch_Collection, Ch_Editeur}) c->addWidget(o);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Cadre1);
  v->addWidget(Etiquette1);
  v->addWidget(debut_lst);
  v->addWidget(Label1);
  v->addWidget(fin_lst);
  v->addWidget(TotaliteListe);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Command3D1);
  boutons->addStretch();
  boutons->addWidget(Command3D2);
  boutons->addWidget(MenuGeneral);
  v->addLayout(boutons);

  // The filter routes the bound fields' focus-out events to their LostFocus handlers.
  debut_lst->installEventFilter(this);
  fin_lst->installEventFilter(this);
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  platform::ui::relier(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  platform::ui::relier(MenuGeneral, &QPushButton::clicked, this, [this] { MenuGeneral_Click(); });
}

// An exception may not leave a Qt handler, so it is reported here and the event is not filtered.
bool lexoj12::eventFilter(QObject* o, QEvent* e) try {
  if (e->type() == QEvent::FocusOut) {
    if (o == debut_lst) debut_lst_LostFocus();
    else if (o == fin_lst) fin_lst_LostFocus();
  }
  return QWidget::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

void lexoj12::Form_Load() {
  const bool f = core::Francais();
  auto t = [f](const char* a, const char* b) { return f ? fr(a) : fr(b); };
  setWindowTitle(t("Consultation de listes d'autorité : paramètres", "View of authority list : parameters"));
  Cadre1->setTitle(t("Choix de la liste d'autorité", "Authority Choice"));
  ch_Auteur->setText(t("Auteur", "Author"));
  Matiere->setText(t("Matière - Sujet", "Subject"));
  Ch_Collection->setText(QStringLiteral("Collection"));
  Ch_Editeur->setText(t("Editeur", "Publisher"));
  Etiquette1->setText(t("Ou commençant par :", "Or beginning by :"));
  Label1->setText(t("Et finissant par :", "And finishing by :"));
  TotaliteListe->setText(t("Totalité liste", "All list"));
  // The box is checked again on every load. Only the lost-focus handlers uncheck it.
  TotaliteListe->setChecked(true);
  Command3D2->setText(t("Retour", "Back"));
}

void lexoj12::debut_lst_LostFocus() {
  // Only a non-blank bound unchecks the box; clearing the field does not check it again.
  if (!core::isBlank(debut_lst->text())) TotaliteListe->setChecked(false);
}

void lexoj12::fin_lst_LostFocus() {
  if (!core::isBlank(fin_lst->text())) TotaliteListe->setChecked(false);
}

void lexoj12::Command3D1_Click() {
  // Held in an optional so that the wait cursor can be dropped before each dialog and brought back
  // afterwards.
  std::optional<platform::ui::WaitCursor> sablier(std::in_place);
  // The read transaction spans both the opening and the filling of the lines.
  platform::db::ReadTransaction lecture(core::db());
  core::runTrapped([&] {
    const QString debut = debut_lst->text(), fin = fin_lst->text();
    const Sorte* s = nullptr;
    // The options are tested in this order. With none checked, OK does nothing.
    if (Matiere->isChecked()) s = &kSortes[0];
    else if (ch_Auteur->isChecked()) s = &kSortes[1];
    else if (Ch_Collection->isChecked()) s = &kSortes[2];
    else if (Ch_Editeur->isChecked()) s = &kSortes[3];
    if (!s) return;
    int count = 0;
    s->ouvrir(debut, fin, count);
    if (count == 0) {
      // Nothing to browse: the user stays here to change the bounds.
      sablier.reset();
      platform::ui::dialogs().message(FrEn(fr(s->aucunFr), fr(s->aucunEn)), platform::ui::Icon::Information,
                                      platform::ui::Buttons::Ok, core::TitreMessages);
      return;
    }
    // Cancelling the question leaves the user on this screen with the bounds unchanged.
    if (count > kSeuilConfirmation) {
      sablier.reset();
      const QString texte = FrEn(fr("Avant sélection, ") + core::Str(count) + fr(s->confirmationFr),
                                 QStringLiteral("Before selection, ") + core::Str(count) + fr(s->confirmationEn));
      if (platform::ui::dialogs().message(texte, platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                                          core::TitreMessages) != platform::ui::Answer::Ok)
        return;
      sablier.emplace();
    }
    PatienceListe patience(count);
    std::vector<long long> numeros;
    // `count` becomes the number of lines made, which can be fewer than the headings opened.
    s->charger(count, numeros);
    // Index 0 is a placeholder so that lignes[k] and numeros[k] match ListeAffichage[k].
    std::vector<QString> lignes(1);
    for (int k = 1; k <= count; ++k) {
      const QString& l = core::ListeAffichage[std::size_t(k)];
      // Accepted authors are shown as 50 characters of name, three blanks and the role label taken
      // from index 70. Every other line is cut to 70 characters.
      if (s->sorte == SorteAutorite::Auteur && !core::EstLigneRenvoi(l))
        lignes.push_back(l.left(50) + core::Space(3) + core::LibelleFonctionAuteur(l.mid(70, 1)));
      else
        lignes.push_back(l.left(70));
    }
    // The result screen is filled before it is shown. This screen is hidden, not unloaded, so it
    // keeps its bounds for the way back.
    Screens::get<lexoj12C>()->Remplir(s->sorte, lignes, numeros);
    Screens::hide<lexoj12>();
    Screens::show<lexoj12C>();
  });
}

void lexoj12::Command3D2_Click() {
  // Both authority screens are unloaded, so the next visit starts from a fresh load.
  Screens::unload<lexoj12C>();
  Screens::unload<lexoj12>();
  Screens::show<Rechdoc>();
}

void lexoj12::MenuGeneral_Click() {
  Screens::unload<lexoj12C>();
  Screens::unload<lexoj12>();
  Screens::unload<Rechdoc>();
  Screens::show<shell::Lexora40>();
}

void lexoj12::closeEvent(QCloseEvent* e) try {
  // The window frame does what the back button does.
  e->ignore();
  Command3D2_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace search
