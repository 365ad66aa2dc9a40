/*
 * Shows the year results AfficherStatistiques left in TableauStatsClasses and ListeAffichage2:
 * twelve month columns plus a total, with one row per member type, their total, then one row per
 * class in ClassesEnOrdre order and the class total. The shared data are read only in Form_Load,
 * so the window shows whatever the last run computed.
 */
#include "statistics/lexoj41i.h"

#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "statistics/statistics_routines.h"

namespace statistics {

using core::FrEn;
using platform::ui::Screens;

namespace {

// Column 0 is the label, 1-12 the months and 13 the row total.
constexpr int kColonnes = 14;

// A month or total cell: blank for none, else the number with its leading blank.
QString valeur(long long n) { return n == 0 ? QString() : core::Str(n); }

// The label of a class row: its class code and label, the code alone for a Dewey prefix or
// a code no longer in the table.
QString libelleClasse(const QString& code) {
  if (core::isBlank(code)) return FrEn(QStringLiteral("SANS CLASSEMENT"), QStringLiteral("WITHOUT CLASSIFICATION"));
  const QString c = core::RTrim(code);
  QString libelle = c;
  // A failed lookup is trapped and leaves the code alone as the label.
  core::runTrapped([&] {
    int n = 0;
    if (core::RechercherGenres(code, n) > 0)
      libelle = c + QLatin1Char(' ') + core::RTrim(core::ResultatA.str(QStringLiteral("Libelle")));
  });
  return libelle;
}

}  // namespace

Lexoj41I::Lexoj41I() {
  setModal(true);
  Menu = new QMenuBar(this);
  Quit = Menu->addAction(QStringLiteral("OK"));
  Grid1 = new QTableWidget(0, kColonnes, this);
  Grid1->horizontalHeader()->hide();
  Grid1->horizontalHeader()->setMinimumSectionSize(1);  // the separator columns are very narrow
  Grid1->verticalHeader()->hide();
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* v = new QVBoxLayout(this);
  v->setMenuBar(Menu);
  v->addWidget(Grid1);
  platform::ui::relier(Quit, &QAction::triggered, this, &Lexoj41I::Quit_Click);
}

void Lexoj41I::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Statistiques "), QStringLiteral("Statistics ")) + AnneeTableauStats);
  Quit->setText(QStringLiteral("OK"));

  const int classes = int(ListeAffichage2.size());
  Grid1->clearContents();
  // Row 0 holds month headings, 1-3 member types, 4 their total, 5 stays blank, classes start at 6
  // and the last row totals them: 2 classes give rows 6-7, total at 8, 9 rows.
  Grid1->setRowCount(classes + 7);
  const int dpi = logicalDpiX();
  Grid1->setColumnWidth(0, 2000 * dpi / 1440);
  for (int c = 1; c <= 12; ++c) Grid1->setColumnWidth(c, 500 * dpi / 1440);
  Grid1->setColumnWidth(13, 600 * dpi / 1440);

  auto cellule = [this](int ligne, int colonne, const QString& texte) {
    auto* item = new QTableWidgetItem(texte);
    if (colonne > 0) item->setTextAlignment(Qt::AlignCenter);
    Grid1->setItem(ligne, colonne, item);
  };
  for (int l = 0; l < Grid1->rowCount(); ++l)
    for (int c = 0; c < kColonnes; ++c) cellule(l, c, QString());
  // Month headings are zero-padded: month 3 shows "03".
  for (int m = 1; m <= 12; ++m) cellule(0, m, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
  cellule(0, 13, QStringLiteral("TOT"));

  // One row of the table: its label, its months and its total.
  auto ligne = [&](int l, const QString& libelle, const std::array<long long, 13>& mois) {
    cellule(l, 0, libelle);
    long long total = 0;
    for (int m = 1; m <= 12; ++m) {
      cellule(l, m, valeur(mois[m]));
      total += mois[m];
    }
    cellule(l, 13, valeur(total));
  };
  auto sommer = [&](const QVector<int>& lignes) {
    std::array<long long, 13> s{};
    for (int l : lignes)
      for (int m = 1; m <= 12; ++m) s[m] += TableauStatsClasses[l][m];
    return s;
  };

  const QString total = QStringLiteral(" ---TOTAL---");
  const std::array<QString, 3> types{FrEn(QStringLiteral("Jeune"), QStringLiteral("Children")),
                                     FrEn(QStringLiteral("Adulte"), QStringLiteral("Adult")),
                                     FrEn(QStringLiteral("Collectivités"), QStringLiteral("Collectivity"))};
  // After any AfficherStatistiques run the table has at least four entries (0 unused, 1-3 member
  // types); with fewer, the grid stays blank.
  if (TableauStatsClasses.size() >= 4) {
    for (int t = 1; t <= 3; ++t) ligne(t, types[t - 1], TableauStatsClasses[t]);
    ligne(4, total, sommer({1, 2, 3}));
    const QVector<int> ordre = ClassesEnOrdre();
    for (int i = 0; i < ordre.size(); ++i)
      ligne(6 + i, libelleClasse(ListeAffichage2[ordre[i] - 4]), TableauStatsClasses[ordre[i]]);
    // The last row totals the class rows only, not the member types.
    ligne(Grid1->rowCount() - 1, total, sommer(ordre));
  }
  Grid1->clearSelection();
  Grid1->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, kColonnes - 1), true);
}

void Lexoj41I::Quit_Click() { Screens::unload<Lexoj41I>(); }

}  // namespace statistics
