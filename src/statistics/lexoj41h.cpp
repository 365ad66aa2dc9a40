/*
 * Builds the statistics dialog and drives it. At load it resets and fills the shared TableauStats
 * through the routines, lays out a 13-column summary grid and copies the table into it. OK
 * recounts holdings and members and redraws grid columns 2-4. Affichage turns the options into a
 * FiltreStatistiques, runs the year query, then either opens Lexoj41I, which reads the same shared
 * results, or writes them to a file. Grid rows and TableauStats rows share one numbering shifted
 * by LigneGrille, and table columns 2-10 reach grid columns through colonneGrille.
 */
#include "statistics/lexoj41h.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "cataloguing/controls.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/dewey.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/patiencefrm.h"
#include "exchange/export_file.h"
#include "statistics/lexoj41i.h"

namespace statistics {

using cataloguing::Decocher;
using platform::ui::ListeDeroulante;
using core::FrEn;
using core::Str;
using platform::ui::Screens;

namespace {

// Widths in twips, turned into pixels as width × dpi / 1440 in MettreEnPageGrille: at 96 dpi the
// 1350-twip label column is 90 pixels and each 40-twip separator 2. Column 0 holds the medium
// code, 1 its label, 2-4 holdings, 6-8 this month's loans and 10-12 the "Sortis" counts.
constexpr int kLargeursTwips[13] = {250, 1350, 770, 770, 770, 40, 770, 770, 770, 40, 770, 770, 770};
constexpr int kColonnes = 13;

// The grid column of a TableauStats column 2-10 (columns 5 and 9 of the grid separate).
int colonneGrille(int colonneTableau) {
  // Columns 2-4 keep their number, 5-7 move one right and 8-10 two right: 5 → 6, 7 → 8, 8 → 10, 10
  // → 12.
  return colonneTableau <= 4 ? colonneTableau : colonneTableau < 8 ? colonneTableau + 1 : colonneTableau + 2;
}

// Creates a radio button in the group box and appends it to that box's layout, so buttons appear
// in call order.
QRadioButton* option(QWidget* parent, QLayout* l) {
  auto* b = new QRadioButton(parent);
  l->addWidget(b);
  return b;
}

}  // namespace

// Widgets are created in code, given default choices, then stacked: the grid (taking spare
// height), title and buttons, progress bar, the four filter boxes side by side, then year and
// output options.
Lexoj41H::Lexoj41H() {
  setModal(true);
  Grid1 = new QTableWidget(0, kColonnes, this);
  Grid1->horizontalHeader()->hide();
  Grid1->horizontalHeader()->setMinimumSectionSize(1);  // the separator columns are very narrow
  Grid1->verticalHeader()->hide();
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Label1 = new QLabel(this);
  OK = new QPushButton(this);
  Retour = new QPushButton(this);
  Gauge1 = new QProgressBar(this);
  // Only the minimum is fixed here; each run's progress callback sets the maximum.
  Gauge1->setMinimum(0);

  Frame1 = new QGroupBox(this);
  auto* l1 = new QVBoxLayout(Frame1);
  ch_livre = option(Frame1, l1);
  ch_disque = option(Frame1, l1);
  ch_cdrom = option(Frame1, l1);
  ch_video = option(Frame1, l1);
  Tout_support = option(Frame1, l1);
  // The medium list sits with the radios; Filtre reads it only when "all media" and the four fixed
  // media radios are all unchecked.
  Support = new ListeDeroulante(Frame1);
  l1->addWidget(Support);

  Frame2 = new QGroupBox(this);
  auto* l2 = new QVBoxLayout(Frame2);
  ch_adulte = option(Frame2, l2);
  ch_jeune = option(Frame2, l2);
  tout_fonds = option(Frame2, l2);

  Frame3 = new QGroupBox(this);
  auto* l3 = new QVBoxLayout(Frame3);
  genre = new ListeDeroulante(Frame3);
  l3->addWidget(genre);
  tout_genre = option(Frame3, l3);

  frame5 = new QGroupBox(this);
  auto* l5 = new QVBoxLayout(frame5);
  dewey = new ListeDeroulante(frame5);
  l5->addWidget(dewey);
  ch_dwy_1car = option(frame5, l5);
  ch_dwy_2car = option(frame5, l5);
  ch_dwy_3car = option(frame5, l5);

  Annee = new QLineEdit(this);
  Frame4 = new QGroupBox(this);
  auto* l4 = new QVBoxLayout(Frame4);
  ch_ecran = option(Frame4, l4);
  Export = option(Frame4, l4);
  Label3 = new QLabel(this);
  Nom_fichier = new QLineEdit(this);
  Label2 = new QLabel(this);
  Separateur = new QComboBox(this);
  Frame6 = new QGroupBox(this);
  auto* l6 = new QHBoxLayout(Frame6);
  CR = new QCheckBox(Frame6);
  LF = new QCheckBox(Frame6);
  l6->addWidget(CR);
  l6->addWidget(LF);
  Affichage = new QPushButton(this);

  // What the screen shows at design.
  Tout_support->setChecked(true);
  tout_fonds->setChecked(true);
  tout_genre->setChecked(true);
  ch_dwy_3car->setChecked(true);
  // With these defaults Filtre sets no medium, section, class or Dewey prefix, and the result goes
  // to the screen.
  ch_ecran->setChecked(true);

  auto* haut = new QHBoxLayout;
  haut->addWidget(Label1);
  haut->addWidget(OK);
  haut->addWidget(Retour);
  auto* filtres = new QHBoxLayout;
  for (QGroupBox* f : {Frame1, Frame2, Frame3, frame5}) filtres->addWidget(f);
  auto* sortie = new QGridLayout;
  sortie->addWidget(Annee, 0, 0);
  sortie->addWidget(Frame4, 0, 1, 2, 1);
  sortie->addWidget(Label3, 0, 2);
  sortie->addWidget(Nom_fichier, 0, 3);
  sortie->addWidget(Label2, 1, 2);
  sortie->addWidget(Separateur, 1, 3);
  sortie->addWidget(Frame6, 0, 4, 2, 1);
  sortie->addWidget(Affichage, 0, 5, 2, 1);
  auto* v = new QVBoxLayout(this);
  v->addWidget(Grid1, 1);
  v->addLayout(haut);
  v->addWidget(Gauge1);
  v->addLayout(filtres);
  v->addLayout(sortie);

  // Button clicks and the lists' drop-down and edit-text signals go to the handlers below.
  platform::ui::relier(OK, &QPushButton::clicked, this, &Lexoj41H::OK_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Lexoj41H::Retour_Click);
  platform::ui::relier(Affichage, &QPushButton::clicked, this, &Lexoj41H::Affichage_Click);
  platform::ui::relier(Support, &ListeDeroulante::dropDown, this, &Lexoj41H::Support_DropDown);
  platform::ui::relier(Support, &QComboBox::editTextChanged, this, &Lexoj41H::Support_Change);
  platform::ui::relier(genre, &ListeDeroulante::dropDown, this, &Lexoj41H::genre_DropDown);
  platform::ui::relier(genre, &QComboBox::editTextChanged, this, &Lexoj41H::genre_Change);
  platform::ui::relier(dewey, &ListeDeroulante::dropDown, this, &Lexoj41H::dewey_DropDown);
  platform::ui::relier(dewey, &QComboBox::editTextChanged, this, &Lexoj41H::dewey_Change);
}

// Sets every caption by language, then loads and shows the summary; the grid is built here because
// its rows depend on the media count read from the database.
void Lexoj41H::Form_Load() {
  const bool fr = core::Francais();
  const QDate jour = platform::clock::today();
  // The title date follows the language: day first in French, month first in English.
  setWindowTitle(fr ? QStringLiteral("Statistiques Bibliothèque  -  ") + jour.toString(QStringLiteral("dd/MM/yyyy"))
                    : QStringLiteral("Library Counts  -  ") + jour.toString(QStringLiteral("MM/dd/yyyy")));
  Label1->setText(fr ? QStringLiteral("Pour remettre à jour, faire OK") : QStringLiteral("To update, type OK"));
  OK->setText(QStringLiteral("OK"));
  Retour->setText(fr ? QStringLiteral("Retour") : QStringLiteral("Back"));
  Frame1->setTitle(fr ? QStringLiteral("Support") : QStringLiteral("Media"));
  ch_livre->setText(fr ? QStringLiteral("Livre") : QStringLiteral("Book"));
  ch_disque->setText(fr ? QStringLiteral("Disque") : QStringLiteral("Disc"));
  ch_cdrom->setText(QStringLiteral("CD-ROM"));
  ch_video->setText(QStringLiteral("Video"));
  Tout_support->setText(fr ? QStringLiteral("Tout support") : QStringLiteral("All media"));
  Frame2->setTitle(fr ? QStringLiteral("Fonds") : QStringLiteral("Section"));
  ch_adulte->setText(fr ? QStringLiteral("Adulte") : QStringLiteral("Adult"));
  ch_jeune->setText(fr ? QStringLiteral("Jeune") : QStringLiteral("Children"));
  tout_fonds->setText(fr ? QStringLiteral("Totalité Fonds") : QStringLiteral("All sections"));
  Frame3->setTitle(fr ? QStringLiteral("Classement") : QStringLiteral("Classifications"));
  tout_genre->setText(fr ? QStringLiteral("Tous") : QStringLiteral("All"));
  frame5->setTitle(QStringLiteral("Dewey"));
  ch_dwy_1car->setText(fr ? QStringLiteral("Regroup. sur 1er car") : QStringLiteral("Regroup. on 1er char"));
  ch_dwy_2car->setText(fr ? QStringLiteral("Regroup. sur 2 car") : QStringLiteral("Regroup. with 2 char"));
  ch_dwy_3car->setText(fr ? QStringLiteral("Tous (3 caractères)") : QStringLiteral("All (3 characters)"));
  Frame4->setTitle(fr ? QStringLiteral("Résultats") : QStringLiteral("Results"));
  ch_ecran->setText(fr ? QStringLiteral("Tableau écran") : QStringLiteral("Screen table"));
  Export->setText(fr ? QStringLiteral("Export fichier ASCII") : QStringLiteral("Export ASCII file"));
  Label3->setText(fr ? QStringLiteral("Nom du fichier") : QStringLiteral("File name"));
  Label2->setText(fr ? QStringLiteral("Séparateur champ") : QStringLiteral("Field separator"));
  Frame6->setTitle(QString());
  CR->setText(QStringLiteral("CR"));
  LF->setText(QStringLiteral("LF"));
  Affichage->setText(fr ? QStringLiteral("Affichage") : QStringLiteral("View"));

  // The year box starts at the current year, zero-padded to four digits so AnneeValide accepts it.
  Annee->setText(QStringLiteral("%1").arg(jour.year(), 4, 10, QLatin1Char('0')));
  Separateur->clear();
  Separateur->addItems(
      {QStringLiteral(";"), QStringLiteral(","), QStringLiteral("."), QStringLiteral("-"), QStringLiteral("Tab")});
  // No separator is selected at first, so an export made without a choice passes empty text and
  // TexteExportStatistiques puts nothing between numbers.
  Separateur->setCurrentIndex(-1);

  // Order matters: PreparerTableauStats blanks the table and sets NbSupportsStats, which
  // MettreEnPageGrille uses for the user-media rows; the two Charger routines fill TableauStats
  // and the member totals that RemplirGrille copies. An exception stops the later steps.
  core::runTrapped([this] {
    PreparerTableauStats();
    MettreEnPageGrille();
    ChargerStatistiquesFonds();
    ChargerStatistiquesMois();
    RemplirGrille();
  });
}

// Replaces the cell with a new item; every column but label column 1 is centred.
void Lexoj41H::cellule(int ligne, int colonne, const QString& texte) {
  auto* item = new QTableWidgetItem(texte);
  if (colonne != 1) item->setTextAlignment(Qt::AlignCenter);
  Grid1->setItem(ligne, colonne, item);
}

// Row count is LigneAdherentsGrille() + 1: two heading rows, medium rows from grid row 2, the
// total row, one blank row and the members row last. If LigneAdherents() were 7, media would fill
// rows 2-7, total row 8, members row 10, 11 rows in all.
void Lexoj41H::MettreEnPageGrille() {
  const bool fr = core::Francais();
  Grid1->clearContents();
  Grid1->setRowCount(LigneAdherentsGrille() + 1);
  const int dpi = logicalDpiX();
  // Widths scale with the screen's logical dpi.
  for (int c = 0; c < kColonnes; ++c) Grid1->setColumnWidth(c, kLargeursTwips[c] * dpi / 1440);
  // Every cell gets an empty item first, so later item() reads find an item even where nothing was
  // written.
  for (int l = 0; l < Grid1->rowCount(); ++l)
    for (int c = 0; c < kColonnes; ++c) cellule(l, c, QString());

  cellule(0, 1, fr ? QStringLiteral("Fonds Biblio.") : QStringLiteral("Library"));
  cellule(0, 6, fr ? QStringLiteral("Prêts") : QStringLiteral("Loan"));
  // The loan columns are headed with the current month as MM/yy.
  cellule(0, 7, platform::clock::today().toString(QStringLiteral("MM/yy")));
  cellule(0, 10, fr ? QStringLiteral("Sortis") : QStringLiteral("Out"));
  cellule(1, 1, fr ? QStringLiteral("Support") : QStringLiteral("Media"));
  // Each of the three column groups gets count, youth and adult headings.
  for (int c : {2, 6, 10}) {
    cellule(1, c, fr ? QStringLiteral("Nbre") : QStringLiteral("Nb"));
    cellule(1, c + 1, fr ? QStringLiteral("Jeune") : QStringLiteral("Child"));
    cellule(1, c + 2, fr ? QStringLiteral("Adulte") : QStringLiteral("Adult"));
  }

  cellule(LigneGrille(kLigneLivres), 0, core::CodeSupportLivre());
  cellule(LigneGrille(kLigneLivres), 1, fr ? QStringLiteral("Livre") : QStringLiteral("Book"));
  cellule(LigneGrille(kLigneDisques), 0, QStringLiteral("D"));
  cellule(LigneGrille(kLigneDisques), 1, fr ? QStringLiteral("Disque") : QStringLiteral("Disc"));
  cellule(LigneGrille(kLigneCdrom), 0, QStringLiteral("C"));
  cellule(LigneGrille(kLigneCdrom), 1, QStringLiteral("CD-ROM"));
  cellule(LigneGrille(kLigneVideos), 0, QStringLiteral("V"));
  cellule(LigneGrille(kLigneVideos), 1, QStringLiteral("Video"));
  // User media follow from table row 5: each TableSupports entry gives its code as the first
  // character and its label from the third on, cut to 30 characters.
  for (int i = 1; i <= NbSupportsStats; ++i) {
    cellule(LigneGrille(4 + i), 0, core::TableSupports[i].left(1));
    cellule(LigneGrille(4 + i), 1, core::TableSupports[i].mid(2, 30));
  }
  cellule(LigneTotal(), 1, QStringLiteral("---TOTAL---"));
  cellule(LigneAdherentsGrille(), 1, fr ? QStringLiteral("Adhérents") : QStringLiteral("Members"));
}

// The column sums of the "---TOTAL---" row: the numbers of the medium rows added. A loan
// column with nothing above stays blank, as its cells do.
void Lexoj41H::SommerColonnes() {
  // Reads back the grid cells, not TableauStats, so it sums what was just displayed; columns 3 and
  // 4 therefore total only the fixed media when RemplirGrille left the user-media cells blank
  // there.
  for (int t = 2; t <= 10; ++t) {
    const int c = colonneGrille(t);
    long long somme = 0;
    bool rien = true;
    // Table rows 1 to LigneAdherents() - 1 are the medium rows; the members row is kept out of the
    // total.
    for (int ligne = 1; ligne < LigneAdherents(); ++ligne) {
      const QTableWidgetItem* item = Grid1->item(LigneGrille(ligne), c);
      const QString texte = item ? item->text() : QString();
      if (core::isBlank(texte)) continue;
      rien = false;
      somme += core::Val(texte);
    }
    // Holdings columns 2-4 show Str(0) even when every cell above is blank.
    cellule(LigneTotal(), c, rien && t >= 5 ? QString() : Str(somme));
  }
}

// Copies the medium rows of TableauStats into the grid, then writes the totals and finally the
// members row.
void Lexoj41H::RemplirGrille() {
  for (int ligne = 1; ligne < LigneAdherents(); ++ligne) {
    for (int t = 2; t <= 10; ++t) {
      const QString& v = TableauStats[t][ligne];
      QString texte;
      if (t == 3 || t == 4) {
        // A user medium shows its holdings total only.
        if (ligne <= kLigneVideos) texte = core::isBlank(v) ? QStringLiteral("0") : v;
      } else if (t == 2) {
        // Holdings show "0" where there is no count, loans and documents out a blank.
        texte = core::isBlank(v) ? QStringLiteral("0") : v;
      } else if (!core::isBlank(v)) {
        texte = v;
      }
      cellule(LigneGrille(ligne), colonneGrille(t), texte);
    }
  }
  SommerColonnes();
  // The members row takes holdings from TableauStats columns 2-4, which colonneGrille leaves
  // unchanged, and its loan and out columns from the six totals ChargerStatistiquesMois sums.
  const int m = LigneAdherentsGrille();
  for (int t = 2; t <= 4; ++t) {
    const QString& v = TableauStats[t][LigneAdherents()];
    cellule(m, t, core::isBlank(v) ? QStringLiteral("0") : v);
  }
  // Count is youth + adult + collectivity, then youth and adult alone: 4 youth, 10 adult and 1
  // collectivity show 15, 4 and 10.
  cellule(m, 6, Str(TotalAdhJeune1 + TotalAdhAdult1 + TotalAdhCollect1));
  cellule(m, 7, Str(TotalAdhJeune1));
  cellule(m, 8, Str(TotalAdhAdult1));
  cellule(m, 10, Str(TotalAdhJeune2 + TotalAdhAdult2 + TotalAdhCollect2));
  cellule(m, 11, Str(TotalAdhJeune2));
  cellule(m, 12, Str(TotalAdhAdult2));
  // Ends with the header row highlighted rather than any data cell.
  Grid1->clearSelection();
  Grid1->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, kColonnes - 1), true);
}

// Writes the recount into TableauStats columns 2-4 and their cells for every medium row and the
// members row; unlike RemplirGrille, a zero cell is blank instead of "0", and user-media rows get
// youth and adult counts too.
void Lexoj41H::AfficherRecomptage(const RecomptageFonds& r) {
  for (int ligne = 1; ligne <= LigneAdherents(); ++ligne) {
    const CompteFonds& c = r.lignes[ligne];
    // Indexed t - 2: column 2 takes the total, 3 the youth count, 4 the adult count.
    const std::array<long long, 3> valeurs{c.total, c.jeunes, c.adultes};
    for (int t = 2; t <= 4; ++t) {
      // A cell nothing was counted in shows blank.
      const bool compte = c.compte && valeurs[t - 2] != 0;
      TableauStats[t][ligne] = compte ? Str(valeurs[t - 2]) : kCelluleVide;
      const int gl = ligne == LigneAdherents() ? LigneAdherentsGrille() : LigneGrille(ligne);
      cellule(gl, t, compte ? TableauStats[t][ligne] : QString());
    }
  }
  SommerColonnes();
  // SommerColonnes writes Str(0) under all-blank holdings columns; those zero totals are blanked
  // again to match the blank cells above.
  for (int t = 2; t <= 4; ++t) {
    const QTableWidgetItem* total = Grid1->item(LigneTotal(), colonneGrille(t));
    if (total && core::Val(total->text()) == 0) cellule(LigneTotal(), colonneGrille(t), QString());
  }
}

// The callback's first argument, the phase, is ignored: each phase opens with a report at 0 and
// its own maximum, so the bar restarts. Values are clamped to INT_MAX because the progress bar
// takes int.
void Lexoj41H::OK_Click() {
  platform::ui::WaitCursor sablier;
  RecomptageFonds r;
  const bool ok = core::runTrapped([&] {
    r = RecalculerStatFonds([this](int, long long n, long long max) {
      // The maximum is set only when it changes, since every report passes it.
      if (Gauge1->maximum() != int(std::min<long long>(max, INT_MAX)))
        Gauge1->setMaximum(int(std::min<long long>(max, INT_MAX)));
      Gauge1->setValue(int(std::min<long long>(n, INT_MAX)));
    });
  });
  // After a failure the counters are as they were, and so is the grid.
  if (ok) AfficherRecomptage(r);
}

// Escape reaches this too, through reject in the header.
void Lexoj41H::Retour_Click() { Screens::unload<Lexoj41H>(); }

std::optional<FiltreStatistiques> Lexoj41H::Filtre() {
  using S = FiltreStatistiques::Support;
  FiltreStatistiques f;
  // The year is taken trimmed, as Affichage_Click checked it.
  f.annee = core::Trim(Annee->text());
  // A checked fixed-medium radio wins; otherwise a non-blank list text is looked up; with neither,
  // the filter stays on all media.
  if (!Tout_support->isChecked()) {
    if (ch_livre->isChecked())
      f.support = S::Livres;
    else if (ch_disque->isChecked())
      f.support = S::Disques;
    else if (ch_cdrom->isChecked())
      f.support = S::Cdrom;
    else if (ch_video->isChecked())
      f.support = S::Videos;
    else if (!core::isBlank(Support->currentText())) {
      const QString libelle = core::RTrim(Support->currentText());
      // Scans media 1 to NbSupportsCharges and stops at the first whose label, from the third
      // character with trailing blanks dropped, equals the typed text; that entry's first
      // character becomes the code.
      for (int i = 1; i <= core::NbSupportsCharges && f.support == S::Tous; ++i) {
        if (core::RTrim(core::TableSupports[i].mid(2)) == libelle) {
          f.support = S::Utilisateur;
          f.codeSupport = core::TableSupports[i].left(1);
        }
      }
      if (f.support == S::Tous) {
        platform::ui::dialogs().message(
            FrEn(QStringLiteral("Support inconnu : %1"), QStringLiteral("Unknown medium: %1")).arg(libelle),
            platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok, core::TitreMessages);
        return std::nullopt;
      }
    }
  }
  // 1 picks the adult section, 2 the youth one, 0 when neither radio is checked, which
  // AfficherStatistiques treats as no section filter.
  if (!tout_fonds->isChecked()) f.fonds = ch_adulte->isChecked() ? 1 : ch_jeune->isChecked() ? 2 : 0;
  // A class applies only with "all" unchecked and a non-blank list; its first three characters are
  // the code.
  if (!tout_genre->isChecked() && !core::isBlank(genre->currentText())) f.genre = genre->currentText().left(3);
  // A Dewey prefix is read only with "all" classes checked, so a chosen class overrides it, and
  // only for 1- or 2-character grouping: list text "abc.def" with 2 characters gives "ab".
  // Trailing blanks are dropped, and an empty prefix filters nothing.
  if (tout_genre->isChecked() && !ch_dwy_3car->isChecked()) {
    if (ch_dwy_1car->isChecked())
      f.prefixeDewey = dewey->currentText().left(1);
    else if (ch_dwy_2car->isChecked())
      f.prefixeDewey = dewey->currentText().left(2);
    f.prefixeDewey = core::RTrim(f.prefixeDewey);
  }
  return f;
}

// The file path is asked for before the long query, so a refused path costs no work.
// AfficherStatistiques fills the shared class table that Lexoj41I and TexteExportStatistiques both
// read, so it runs first.
void Lexoj41H::Affichage_Click() {
  if (!AnneeValide(core::Trim(Annee->text()))) {
    platform::ui::dialogs().message(
        FrEn(QStringLiteral("L'année doit comporter 4 chiffres."), QStringLiteral("The year must have 4 digits.")),
        platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  const auto f = Filtre();
  if (!f) return;
  std::optional<QString> fichier;
  if (Export->isChecked()) {
    fichier = exchange::CheminFichierExport(Nom_fichier->text());
    if (!fichier) return;
  }
  {
    // The wait cursor lasts only through the query and ends before the result window or the export
    // starts.
    platform::ui::WaitCursor sablier;
    const bool ok = core::runTrapped([&] {
      AfficherStatistiques(*f, [this](int lus, int n) {
        if (Gauge1->maximum() != n) Gauge1->setMaximum(n);
        Gauge1->setValue(lus);
      });
    });
    // After a failure nothing is shown or written.
    if (!ok) return;
  }
  // Screen output returns here; a path exists only when Export is checked, and with neither radio
  // checked nothing is output.
  if (ch_ecran->isChecked()) {
    Screens::showModal<Lexoj41I>();
    return;
  }
  if (fichier) {
    const shell::Patience patience(
        FrEn(QStringLiteral("Exportation des données en cours "), QStringLiteral("Running Export Data")));
    // The separator text goes as is; TexteExportStatistiques turns "Tab" into a tab character.
    exchange::EcrireFichierExport(*fichier, TexteExportStatistiques(Separateur->currentText(), CR->isChecked(), LF->isChecked()));
  }
}

// Refills the list on each opening with every medium; the search leaves its count in n and its
// lines in ListeAffichage from index 1, each shown without its first character.
void Lexoj41H::Support_DropDown() {
  Support->viderListe();
  core::runTrapped([this] {
    int n = 0;
    core::RechercherSupports(QStringLiteral("*"), n);
    QStringList lignes;
    for (int i = 1; i <= n; ++i) lignes << core::ListeAffichage[i].mid(1);
    Support->ajouterLignes(lignes);
  });
}

void Lexoj41H::Support_Change() {
  // A blank text leaves the medium radios as they are.
  if (core::isBlank(Support->currentText())) return;
  for (QRadioButton* b : {ch_livre, ch_disque, ch_cdrom, ch_video, Tout_support}) Decocher(b);
}

// Same refill for classes, lines kept whole; Filtre later takes the first three characters as the
// code.
void Lexoj41H::genre_DropDown() {
  genre->viderListe();
  core::runTrapped([this] {
    int n = 0;
    core::RechercherGenres(QStringLiteral("*"), n);
    QStringList lignes;
    for (int i = 1; i <= n; ++i) lignes << core::ListeAffichage[i];
    genre->ajouterLignes(lignes);
  });
}

// Runs on any edit, blank included; with "all" unchecked and a blank text, Filtre sets neither a
// class nor a Dewey prefix.
void Lexoj41H::genre_Change() { Decocher(tout_genre); }

// Passes the length of the text's comparison key, trailing blanks dropped, and shows each
// ListeCodes entry split as three characters, ".", three more, a blank, three more and the rest:
// "abcdefghijk" becomes "abc.def ghijk".
void Lexoj41H::dewey_DropDown() {
  platform::ui::WaitCursor sablier;
  dewey->viderListe();
  core::runTrapped([this] {
    const QString cle = core::CalculerCleDewey(dewey->currentText());
    int n = 0;
    core::RechercherDeweyLivre(dewey->currentText(), int(core::RTrim(cle).size()), n);
    QStringList lignes;
    for (int i = 1; i <= n; ++i) {
      const QString& l = core::ListeCodes[i];
      lignes << l.left(3) + QLatin1Char('.') + l.mid(3, 3) + QLatin1Char(' ') + l.mid(6, 3) + l.mid(9);
    }
    dewey->ajouterLignes(lignes);
  });
}

void Lexoj41H::dewey_Change() {
  // Only a trimmed text of exactly core::Nbrechcar characters refreshes the list; shorter or
  // longer texts keep it.
  if (core::Trim(dewey->currentText()).size() == core::Nbrechcar) dewey_DropDown();
  for (QRadioButton* b : {ch_dwy_1car, ch_dwy_2car, ch_dwy_3car}) Decocher(b);
}

}  // namespace statistics
