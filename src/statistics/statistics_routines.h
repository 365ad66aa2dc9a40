#pragma once
// The routines behind the statistics screen: the summary of holdings, this month's loans,
// documents out and members; one year's loans month by month; its text export; and the
// recount of the holdings and member counters from the documents and members.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "core/headings.h"

namespace statistics {

// ---- Summary. TableauStats[column][row], texts; an empty cell holds five blanks.
// Rows: 1 books, 2 discs, 3 CD-ROMs, 4 videos, 5 .. 4 + NbSupportsStats the user media in the
// order of core::TableSupports, then the members row (LigneAdherents()).
// Columns: 1 the medium code; 2, 3, 4 holdings total, youth, adult; 5, 6, 7 this month's
// loans total, youth, adult; 8, 9, 10 documents out total, youth, adult.
inline constexpr int kLigneLivres = 1;
inline constexpr int kLigneDisques = 2;
inline constexpr int kLigneCdrom = 3;
inline constexpr int kLigneVideos = 4;
inline constexpr int kLignesTableauStats = 5 + core::kCapaciteSupports;
inline std::array<std::array<QString, kLignesTableauStats + 1>, 11> TableauStats;
inline const QString kCelluleVide = QStringLiteral("     ");
// User media rows: the count core::ChargerSupports loaded, so rows and labels agree.
inline int NbSupportsStats = 0;
inline int LigneAdherents() { return 5 + NbSupportsStats; }

// This month's loans by member type (…1) and the all-time rows' (…2): documents out.
inline long long TotalAdhJeune1 = 0, TotalAdhAdult1 = 0, TotalAdhCollect1 = 0;
inline long long TotalAdhJeune2 = 0, TotalAdhAdult2 = 0, TotalAdhCollect2 = 0;

// Loads the user media (core::ChargerSupports) and sets the medium codes of column 1.
void PreparerTableauStats();
// Columns 2-4 from stat_fonds, one query per summary row. The books row reads the codes
// "L", "B" and blank together.
void ChargerStatistiquesFonds();
// Columns 5-10 from this month's rows and the all-time rows that total all classes; youth
// is section "J" or "C", adult "A". Fills the six member-type totals.
void ChargerStatistiquesMois();

// ---- Monthly table.
struct FiltreStatistiques {
  enum class Support { Tous, Livres, Disques, Cdrom, Videos, Utilisateur };
  QString annee;  // "YYYY"
  Support support = Support::Tous;
  QString codeSupport;   // the user medium, with Support::Utilisateur
  int fonds = 0;         // 0 both sections, 1 adult, 2 youth
  QString genre;         // one class code (3 characters), empty for every class
  QString prefixeDewey;  // classes that begin with it (1 or 2 characters), empty for all
};

// A 4-digit year, as the monthly table and the counters store it.
bool AnneeValide(const QString& annee);

// TableauStatsClasses[row][month 1-12]: rows 1, 2, 3 the youth, adult and group member
// counts, rows 4 and up one per class, whose codes are ListeAffichage2[row - 4], in the order
// they were found. Row 0 and month 0 are unused.
inline QVector<std::array<long long, 13>> TableauStatsClasses;
inline QStringList ListeAffichage2;
inline QString AnneeTableauStats;  // the year of the monthly table

// Builds the monthly table for the filter: twelve queries, one per month. The rows that total
// all classes ("TTT") give the member-type counts of a month and are no class row; when the
// filter lets none of them through (one class, a Dewey prefix) the class rows give them.
// `progres`(read, count) follows each month's rows. Returns the number of class rows.
int AfficherStatistiques(const FiltreStatistiques& f, const std::function<void(int, int)>& progres = {});

// The class rows (4 and up) in the text order of their codes, as the screen table lists them.
QVector<int> ClassesEnOrdre();

// The text export of the monthly table: rows 1-3, then the class rows in found order; twelve
// values each (" 0" for none), the separator between them, CR and/or LF when asked, then
// CR LF. `separateur` is the list's text: "Tab" is a tab, a blank adds nothing.
QByteArray TexteExportStatistiques(const QString& separateur, bool cr, bool lf);

// ---- Recount.
struct CompteFonds {
  bool compte = false;  // at least one document (member) counted in the row
  long long total = 0, jeunes = 0, adultes = 0;
};
struct RecomptageFonds {
  // Index: summary row (1 .. LigneAdherents()).
  std::array<CompteFonds, kLignesTableauStats + 1> lignes;
};

// Rebuilds stat_fonds from the documents numbered 1 to the settings row's `live` and the
// members numbered 1 to its `Adher`, as counting each one in with core::MajStatFonds and
// core::MajStatFondsAdherents on an empty table would. A document whose medium has no
// summary row is not counted. One transaction: an error rolls it all back and is raised.
// `progres`(phase 1 documents / 2 members, done, of) is called now and then, not per row.
RecomptageFonds RecalculerStatFonds(const std::function<void(int, long long, long long)>& progres = {});

}  // namespace statistics
