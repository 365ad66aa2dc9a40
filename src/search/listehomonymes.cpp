/*
 * Shows the found-documents list and acts on it. The constructor measures the fixed-pitch font so
 * the column headings sit over the columns of the lines. Opening a line takes its 1-based position
 * as an index into ListeNoLivres, sets the current document, hides this screen and calls a notice
 * display function chosen by PresentationNormale. Export, Back and Menu hand over to hooks and to
 * the Screens registry. The notice, export and unload hooks are function objects that may be
 * empty, and each is tested before it is called.
 */
#include "search/listehomonymes.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/rechdoc.h"
#include "search/state.h"
#include "shell/lexora40.h"

namespace search {

using core::FrEn;
using platform::ui::Screens;

// Listed count, " / ", found count: TexteCompteListe(150, 230) joins Str(150), " / " and Str(230).
QString TexteCompteListe(int listes, int trouves) { return core::Str(listes) + QStringLiteral(" / ") + core::Str(trouves); }

ListeHomonymes::ListeHomonymes() {
  TitreRecherche = new platform::ui::LibelleElide(this);  // quotes the value searched for
  Etiquette1 = new QLabel(this);
  Etiquette2 = new QLabel(this);
  Etiquette3 = new QLabel(this);
  Etiquette4 = new QLabel(this);
  Etiquette5 = new QLabel(this);
  CSVListeHomo = new QListWidget(this);
  Valider2 = new QPushButton(this);
  Exportdata = new QPushButton(this);
  Retour = new QPushButton(this);
  MenuGeneral = new QPushButton(QStringLiteral("Menu"), this);

  // Lines are columns of fixed widths: a fixed-pitch font keeps them aligned.
  QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixe.setFamily(QStringLiteral("Courier"));
  fixe.setStyleHint(QFont::TypeWriter);
  CSVListeHomo->setFont(fixe);
  CSVListeHomo->setSortingEnabled(false);
  // One line of one fixed font each: the view lays out thousands of lines without measuring each.
  CSVListeHomo->setUniformItemSizes(true);
  CSVListeHomo->setMinimumSize(720, 360);

  auto* v = new QVBoxLayout(this);
  auto* haut = new QHBoxLayout;
  haut->addWidget(TitreRecherche, 1);
  haut->addWidget(Etiquette1);
  v->addLayout(haut);
  // The column headings stand over the columns of the lines: medium and section (4
  // characters, a fifth lent by the title for the heading), title and marker (41), author
  // (25), class.
  auto* colonnes = new QHBoxLayout;
  // With no spacing the heading widths add up exactly, like the character columns below them.
  colonnes->setSpacing(0);
  const QFontMetrics mesure(fixe);
  // The headings are shifted right by the list's frame width plus 2 pixels.
  const int marge = CSVListeHomo->frameWidth() + 2;
  colonnes->addSpacing(marge);
  // Widths are in characters, converted through the width of that many 'M's; in a fixed-pitch font
  // every character has that width, so 40 gives the width of 40 characters of the list.
  for (auto [etiquette, largeur] : {std::pair{Etiquette2, 5}, {Etiquette3, 40}, {Etiquette4, 25}}) {
    etiquette->setFixedWidth(mesure.horizontalAdvance(QString(largeur, QLatin1Char('M'))));
    colonnes->addWidget(etiquette);
  }
  // The class heading takes whatever width remains.
  colonnes->addWidget(Etiquette5, 1);
  v->addLayout(colonnes);
  v->addWidget(CSVListeHomo, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Valider2);
  boutons->addWidget(Exportdata);
  boutons->addStretch();
  boutons->addWidget(Retour);
  boutons->addWidget(MenuGeneral);
  v->addLayout(boutons);

  platform::ui::relier(Valider2, &QPushButton::clicked, this, [this] { Valider2_Click(); });
  platform::ui::relier(CSVListeHomo, &QListWidget::itemDoubleClicked, this, [this] { CSVListeHomo_DblClick(); });
  platform::ui::relier(Exportdata, &QPushButton::clicked, this, [this] { Exportdata_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
  platform::ui::relier(MenuGeneral, &QPushButton::clicked, this, [this] { MenuGeneral_Click(); });
}

void ListeHomonymes::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Liste des document trouvés"), QStringLiteral("Found documents list")));
  Etiquette2->setText(FrEn(QStringLiteral("Fonds"), QStringLiteral("Media")));
  Etiquette3->setText(FrEn(QStringLiteral("Titres"), QStringLiteral("Titles")));
  Etiquette4->setText(FrEn(QStringLiteral("Auteurs"), QStringLiteral("Authors")));
  Etiquette5->setText(FrEn(QStringLiteral("Clt"), QStringLiteral("Cln")));
  Exportdata->setText(QStringLiteral("Export"));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  Valider2->setText(QStringLiteral("OK"));
  // The export screen belongs to a later part of the program.
  Exportdata->setEnabled(bool(AfficherExport));
}

// Position 3 selects row 2; 0, a negative value or a value past the last line clears both the
// current row and the selection.
void ListeHomonymes::SelectionnerLigne(int position) {
  if (position >= 1 && position <= CSVListeHomo->count()) {
    CSVListeHomo->setCurrentRow(position - 1);
    CSVListeHomo->scrollToItem(CSVListeHomo->currentItem());
  } else {
    CSVListeHomo->setCurrentRow(-1);
    CSVListeHomo->clearSelection();
  }
}

void ListeHomonymes::OuvrirNotice() {
  platform::ui::WaitCursor sablier;
  const QListWidgetItem* choisie = CSVListeHomo->currentItem();
  // 0 when no line is current and selected, and then nothing opens.
  PositionListe = choisie && choisie->isSelected() ? CSVListeHomo->currentRow() + 1 : 0;
  if (PositionListe == 0) return;
  // ListeNoLivres is indexed from 1 in step with the rows, so row 0 reads entry 1.
  NoLivreCourant = core::Val(ListeNoLivres[std::size_t(PositionListe)]);
  ContexteChoix = 0;
  hide();
  // A PresentationNormale of 1 picks display 1, and any other value picks display 0.
  const int presentation = PresentationNormale == 1 ? 1 : 0;
  if (const auto& afficher = AfficherNotice[std::size_t(presentation)]) afficher();
}

void ListeHomonymes::Valider2_Click() { OuvrirNotice(); }

void ListeHomonymes::CSVListeHomo_DblClick() { OuvrirNotice(); }

void ListeHomonymes::Exportdata_Click() {
  if (!AfficherExport) return;
  platform::ui::WaitCursor sablier;
  OrigineExport = QStringLiteral("1");
  hide();
  // The request covers the whole list and carries a callback that shows this screen again.
  AfficherExport({DemandeExport::Portee::Liste, 0, [] { Screens::show<ListeHomonymes>(); }});
}

void ListeHomonymes::Retour_Click() {
  platform::ui::WaitCursor sablier;
  // The search of origin is restored before this screen is unloaded.
  core::RetourRecherche();
  Screens::unload<ListeHomonymes>();
}

void ListeHomonymes::MenuGeneral_Click() {
  Screens::unload<ListeHomonymes>();
  Screens::unload<Rechdoc>();
  // The authority-list unload hook runs only when one is set.
  if (DechargerListeAutorite) DechargerListeAutorite();
  Screens::show<shell::Lexora40>();
}

// The function-try-block keeps exceptions from escaping the Qt event handler; ignoring the event
// leaves Retour_Click to unload the screen.
void ListeHomonymes::closeEvent(QCloseEvent* e) try {
  // The window frame does what the back button does.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace search
