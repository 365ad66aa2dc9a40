/*
 * Computes the numbers the statistics screens show and keeps them in shared tables: TableauStats
 * and six member totals for the summary, TableauStatsClasses, ListeAffichage2 and
 * AnneeTableauStats for a year by class. Summary rows run from the fixed rows kLigneLivres to
 * kLigneVideos, through user media at 4 + i matching TableSupports, to LigneAdherents() for
 * members. PreparerTableauStats resets the table and sets NbSupportsStats before the loaders. The
 * year routines read statistiques month by month; the recount rebuilds stat_fonds from documents
 * and members in one transaction.
 */
#include "statistics/statistics_routines.h"

#include <QHash>
#include <QVariantList>
#include <algorithm>
#include <vector>

#include "core/codes.h"
#include "core/database.h"
#include "core/statistics.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/files/cp1252.h"

namespace statistics {

using core::db;
using core::Pad;
using core::Str;
using platform::db::StatementUse;

namespace {

// Books are "L" in the French editions, "B" in the English ones, and blank when no medium
// was chosen; youth is "J" or "C" by edition. Every count reads them together.
const QVariantList kCodesLivres{QStringLiteral("L"), QStringLiteral("B"), QStringLiteral(" ")};
const QVariantList kSectionsJeunes{QStringLiteral("J"), QStringLiteral("C")};
const QVariantList kSectionsAdultes{QStringLiteral("A")};

// "col IN (?, ?, ...)" for the values, which are bound.
QString dans(const QString& colonne, int n) {
  // One value gives "= ?", three give "col IN (?, ?, ?)"; callers bind the values in the same
  // order.
  if (n == 1) return colonne + QStringLiteral(" = ?");
  QStringList marques;
  for (int i = 0; i < n; ++i) marques << QStringLiteral("?");
  return colonne + QStringLiteral(" IN (") + marques.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The medium codes a summary row counts.
QVariantList codesDeLigne(int ligne) {
  // Rows past the fixed ones map to TableSupports[ligne - 4], so row 5 is the first user medium.
  switch (ligne) {
    case kLigneLivres:
      return kCodesLivres;
    case kLigneDisques:
      return {core::kSupportDisque};
    case kLigneCdrom:
      return {core::kSupportCdrom};
    case kLigneVideos:
      return {core::kSupportVideo};
    default:
      break;
  }
  if (ligne == LigneAdherents()) return {core::kStatSupportAdherents};
  return {core::TableSupports[ligne - 4].left(1)};
}

QString cellule(long long n) { return Str(n); }
bool vide(const QString& c) { return core::isBlank(c); }

// Zero-padded: month 3 gives "03".
QString anneeCourante() { return QStringLiteral("%1").arg(platform::clock::today().year(), 4, 10, QLatin1Char('0')); }
QString moisCourant() { return QStringLiteral("%1").arg(platform::clock::today().month(), 2, 10, QLatin1Char('0')); }

// Reads one section of the rows that total all classes for a summary row into `colonne`,
// adding their member-type counts to the three totals.
void lireMois(int ligne, const QString& annee, const QString& mois, const QVariantList& sections, int colonne,
              long long& jeunes, long long& adultes, long long& collect) {
  const QVariantList codes = codesDeLigne(ligne);
  // Parameters follow the markers in order: year, month, the row's codes, the sections, then the
  // all-classes code.
  QVariantList params{annee, mois};
  params += codes;
  params += sections;
  params << core::kStatToutesClasses;
  StatementUse q(
      db(),
      QStringLiteral("SELECT count(*), total(\"Nb_Livre\"), total(\"Nb_adh_jeune\"), total(\"Nb_adh_adult\"), "
                     "total(\"Nb_adh_collect\") FROM \"statistiques\" WHERE \"année\" = ? AND \"mois\" = ? "
                     "AND ") +
          dans(QStringLiteral("\"support\""), codes.size()) + QStringLiteral(" AND ") +
          dans(QStringLiteral("\"Fonds\""), sections.size()) + QStringLiteral(" AND \"genre_dewey\" = ?"),
      params);
  q.step();
  // count(*) tells "no rows" from a sum of 0, which total() gives either way; with no rows the
  // cell is blank and the member totals stay as they were.
  if (platform::db::columnValue(q.get(), 0).toLongLong() == 0) {
    TableauStats[colonne][ligne] = kCelluleVide;
    return;
  }
  TableauStats[colonne][ligne] = cellule(platform::db::columnValue(q.get(), 1).toLongLong());
  // Member counts add up across every medium row and both sections, giving the month's totals.
  jeunes += platform::db::columnValue(q.get(), 2).toLongLong();
  adultes += platform::db::columnValue(q.get(), 3).toLongLong();
  collect += platform::db::columnValue(q.get(), 4).toLongLong();
}

// Column `somme` := the two columns after it added, blank when both are.
void sommer(int ligne, int somme) {
  const QString& a = TableauStats[somme + 1][ligne];
  const QString& b = TableauStats[somme + 2][ligne];
  // With 3 in the first column and blank in the second, the sum column gets Str(3); both blank
  // leaves it blank.
  TableauStats[somme][ligne] = vide(a) && vide(b) ? kCelluleVide : cellule(core::Val(a) + core::Val(b));
}

// The class key as the database compares it: letter case and trailing blanks ignored.
QString cleClasse(const QString& code) { return core::RTrim(code).toUpper(); }

}  // namespace

void PreparerTableauStats() {
  // NbSupportsStats set here decides where the user-media rows end and the members row falls.
  for (auto& colonne : TableauStats) colonne.fill(kCelluleVide);
  NbSupportsStats = core::ChargerSupports();
  TableauStats[1][kLigneLivres] = core::kSupportLivreFr;
  TableauStats[1][kLigneDisques] = core::kSupportDisque;
  TableauStats[1][kLigneCdrom] = core::kSupportCdrom;
  TableauStats[1][kLigneVideos] = core::kSupportVideo;
  for (int i = 1; i <= NbSupportsStats; ++i) TableauStats[1][4 + i] = core::TableSupports[i].left(1);
  TableauStats[1][LigneAdherents()] = core::kStatSupportAdherents;
}

// Reads holdings per summary row, members row included, summing every stat_fonds row of the row's
// codes; for books that is "L", "B" and blank together.
void ChargerStatistiquesFonds() {
  for (int ligne = 1; ligne <= LigneAdherents(); ++ligne) {
    const QVariantList codes = codesDeLigne(ligne);
    StatementUse q(db(),
                   QStringLiteral("SELECT count(*), total(\"nb_livre_jeune\"), total(\"nb_livre_adulte\") FROM "
                                  "\"stat_fonds\" WHERE ") +
                       dans(QStringLiteral("\"support\""), codes.size()),
                   codes);
    q.step();
    // No matching rows leaves columns 2-4 blank rather than 0.
    if (platform::db::columnValue(q.get(), 0).toLongLong() == 0) {
      for (int c = 2; c <= 4; ++c) TableauStats[c][ligne] = kCelluleVide;
      continue;
    }
    const long long jeunes = platform::db::columnValue(q.get(), 1).toLongLong();
    const long long adultes = platform::db::columnValue(q.get(), 2).toLongLong();
    // Column 2 is youth + adults: 120 and 80 give 200.
    TableauStats[2][ligne] = cellule(jeunes + adultes);
    TableauStats[3][ligne] = cellule(jeunes);
    TableauStats[4][ligne] = cellule(adultes);
  }
}

void ChargerStatistiquesMois() {
  // Totals 1 gather this month's rows, totals 2 the rows stored under the year and month codes
  // kStatAnneeTotale and kStatMoisTotal.
  TotalAdhJeune1 = TotalAdhAdult1 = TotalAdhCollect1 = 0;
  TotalAdhJeune2 = TotalAdhAdult2 = TotalAdhCollect2 = 0;
  const QString annee = anneeCourante(), mois = moisCourant();
  // Only medium rows are read; the members row gets no loan columns here.
  for (int ligne = 1; ligne < LigneAdherents(); ++ligne) {
    lireMois(ligne, annee, mois, kSectionsJeunes, 6, TotalAdhJeune1, TotalAdhAdult1, TotalAdhCollect1);
    lireMois(ligne, annee, mois, kSectionsAdultes, 7, TotalAdhJeune1, TotalAdhAdult1, TotalAdhCollect1);
    lireMois(ligne, core::kStatAnneeTotale, core::kStatMoisTotal, kSectionsJeunes, 9, TotalAdhJeune2, TotalAdhAdult2,
             TotalAdhCollect2);
    lireMois(ligne, core::kStatAnneeTotale, core::kStatMoisTotal, kSectionsAdultes, 10, TotalAdhJeune2, TotalAdhAdult2,
             TotalAdhCollect2);
    // Columns 5 and 8 each become youth + adult of their group.
    sommer(ligne, 5);
    sommer(ligne, 8);
  }
}

// Exactly four characters, each an ASCII digit: "0999" passes, " 999" and "99999" fail.
bool AnneeValide(const QString& annee) {
  if (annee.size() != 4) return false;
  return std::all_of(annee.begin(), annee.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int AfficherStatistiques(const FiltreStatistiques& f, const std::function<void(int, int)>& progres) {
  // Four zeroed entries: 0 unused and 1-3 youth, adult and collectivity; classes are appended from
  // 4. Each array is indexed by month 1-12, index 0 unused.
  TableauStatsClasses = QVector<std::array<long long, 13>>(4, std::array<long long, 13>{});
  ListeAffichage2.clear();
  AnneeTableauStats = f.annee;

  QString where = QStringLiteral("\"année\" = ? AND \"mois\" = ?");
  QVariantList filtre;
  auto ajouter = [&](const QString& condition, const QVariantList& valeurs) {
    where += QStringLiteral(" AND ") + condition;
    filtre += valeurs;
  };
  using S = FiltreStatistiques::Support;
  switch (f.support) {
    case S::Tous:
      break;
    case S::Livres:
      ajouter(dans(QStringLiteral("\"support\""), kCodesLivres.size()), kCodesLivres);
      break;
    case S::Disques:
      ajouter(QStringLiteral("\"support\" = ?"), {core::kSupportDisque});
      break;
    case S::Cdrom:
      ajouter(QStringLiteral("\"support\" = ?"), {core::kSupportCdrom});
      break;
    case S::Videos:
      ajouter(QStringLiteral("\"support\" = ?"), {core::kSupportVideo});
      break;
    case S::Utilisateur:
      ajouter(QStringLiteral("\"support\" = ?"), {f.codeSupport});
      break;
  }
  if (f.fonds == 1) ajouter(dans(QStringLiteral("\"Fonds\""), kSectionsAdultes.size()), kSectionsAdultes);
  if (f.fonds == 2) ajouter(dans(QStringLiteral("\"Fonds\""), kSectionsJeunes.size()), kSectionsJeunes);
  if (!f.genre.isEmpty()) ajouter(QStringLiteral("\"genre_dewey\" = ?"), {f.genre.left(3)});
  if (!f.prefixeDewey.isEmpty()) {
    // A range on the class, so the index serves it and "%" or "_" stay plain characters.
    ajouter(QStringLiteral("\"genre_dewey\" >= ?"), {f.prefixeDewey});
    if (const auto borne = platform::db::prefixUpperBound(f.prefixeDewey))
      ajouter(QStringLiteral("\"genre_dewey\" < ?"), {*borne});
  }
  const QString sql = QStringLiteral(
                          "SELECT \"genre_dewey\", \"Nb_Livre\", \"Nb_adh_jeune\", \"Nb_adh_adult\", "
                          "\"Nb_adh_collect\" FROM \"statistiques\" WHERE ") +
                      where + QStringLiteral(" ORDER BY \"genre_dewey\"");
  // All-classes rows are recognised with the same key rules as class codes.
  const QString toutes = cleClasse(core::kStatToutesClasses);

  // Keys ignore case and trailing blanks, so "abc" and "ABC " share one row, labelled by the first
  // code seen padded to three characters.
  QHash<QString, int> lignes;  // class key -> row
  // Twelve queries, one per month; progress restarts each month because n is that month's record
  // count.
  for (int m = 1; m <= 12; ++m) {
    QVariantList params{f.annee, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))};
    params += filtre;
    const platform::db::Recordset r = db().query(sql, params);
    const int n = r.count();
    // Member-type counts of the all-classes rows read, and of the class rows.
    std::array<long long, 3> parToutes{}, parClasses{};
    bool toutesLues = false;
    platform::db::Recordset c = r;
    int lus = 0;
    for (c.moveTo(0); !c.eof(); c.moveNext()) {
      const QString code = c.str(QStringLiteral("genre_dewey"));
      const std::array<long long, 3> types{c.field(QStringLiteral("Nb_adh_jeune")).toLongLong(),
                                           c.field(QStringLiteral("Nb_adh_adult")).toLongLong(),
                                           c.field(QStringLiteral("Nb_adh_collect")).toLongLong()};
      const QString cle = cleClasse(code);
      if (cle == toutes) {
        toutesLues = true;
        for (int t = 0; t < 3; ++t) parToutes[t] += types[t];
      } else {
        for (int t = 0; t < 3; ++t) parClasses[t] += types[t];
        auto it = lignes.find(cle);
        if (it == lignes.end()) {
          it = lignes.insert(cle, int(TableauStatsClasses.size()));
          TableauStatsClasses.push_back({});
          ListeAffichage2 << Pad(code, 3);
        }
        TableauStatsClasses[*it][m] += c.field(QStringLiteral("Nb_Livre")).toLongLong();
      }
      ++lus;
      // Reports every 256 records and at the last: 600 records report at 256, 512 and 600.
      if (progres && (lus % 256 == 0 || lus == n)) progres(lus, n);
    }
    // Member-type counts come from the all-classes rows when the month has any, else from the
    // class rows summed, so a month never counts both.
    const auto& types = toutesLues ? parToutes : parClasses;
    for (int t = 0; t < 3; ++t) TableauStatsClasses[1 + t][m] = types[t];
  }
  return ListeAffichage2.size();
}

// Class rows from 4 sorted by label ignoring case; the sort is stable, so equal labels keep
// first-seen order. Rows 1-3 are left out.
QVector<int> ClassesEnOrdre() {
  QVector<int> lignes;
  for (int i = 0; i < ListeAffichage2.size(); ++i) lignes << 4 + i;
  std::stable_sort(lignes.begin(), lignes.end(), [](int a, int b) {
    return ListeAffichage2[a - 4].compare(ListeAffichage2[b - 4], Qt::CaseInsensitive) < 0;
  });
  return lignes;
}

QByteArray TexteExportStatistiques(const QString& separateur, bool cr, bool lf) {
  QString sep;
  if (separateur == QLatin1String("Tab"))
    sep = QStringLiteral("\t");
  else if (!core::isBlank(separateur))
    sep = separateur;
  QString texte;
  // Rows go out in table order, member types first, then classes in first-seen order rather than
  // ClassesEnOrdre order, without labels or totals.
  for (int ligne = 1; ligne < TableauStatsClasses.size(); ++ligne) {
    for (int m = 1; m <= 12; ++m) {
      // Twelve numbers joined by the separator; an empty separator puts them side by side.
      texte += Str(TableauStatsClasses[ligne][m]);
      if (m < 12) texte += sep;
    }
    // CR and LF come before the fixed CR LF, so with both ticked a line ends CR LF CR LF.
    if (cr) texte += QLatin1Char('\r');
    if (lf) texte += QLatin1Char('\n');
    texte += QStringLiteral("\r\n");
  }
  // A letter the code page lacks goes out as its base letter, as in the other byte exports.
  platform::files::Cp1252Replacements remplaces;
  return platform::files::toCp1252BaseLetters(texte, remplaces);
}

// Counts every document and member from scratch and replaces stat_fonds, returning per-row counts
// for the screen. Documents count under the summary row of their medium code; one stat_fonds row
// is written per distinct code seen, then one for members if any.
RecomptageFonds RecalculerStatFonds(const std::function<void(int, long long, long long)>& progres) {
  RecomptageFonds res;
  platform::db::Transaction t(db());

  // The counters as they stand now, not the copies read at start-up: documents and members
  // created since are counted too.
  long long derniersDocuments = 0, derniersAdherents = 0;
  {
    StatementUse q(db(), QStringLiteral("SELECT \"live\", \"Adher\" FROM \"Paramètres\""));
    // With no parameter row both limits stay 0, nothing is counted, and stat_fonds is still
    // emptied.
    if (q.step()) {
      derniersDocuments = platform::db::columnValue(q.get(), 0).toLongLong();
      derniersAdherents = platform::db::columnValue(q.get(), 1).toLongLong();
    }
  }

  // The summary row of each medium code (upper-cased: the database compares codes ignoring case).
  QHash<QString, int> ligneDeCode;
  for (const QVariant& code : kCodesLivres) ligneDeCode.insert(code.toString(), kLigneLivres);
  ligneDeCode.insert(core::kSupportDisque, kLigneDisques);
  ligneDeCode.insert(core::kSupportCdrom, kLigneCdrom);
  ligneDeCode.insert(core::kSupportVideo, kLigneVideos);
  for (int i = 1; i <= NbSupportsStats; ++i) {
    const QString code = Pad(core::TableSupports[i].left(1), 1).toUpper();
    // A user medium whose code already has a row keeps that earlier row.
    if (!ligneDeCode.contains(code)) ligneDeCode.insert(code, 4 + i);
  }

  // The stat_fonds rows in the order counting one by one would create them.
  struct LigneFonds {
    QString support;
    long long jeunes = 0, adultes = 0;
  };
  std::vector<LigneFonds> fonds;
  QHash<QString, size_t> indexFonds;

  // Steps are a hundredth of the range, at least 1: 1000 documents report every 10 numbers, 50
  // documents every one.
  auto pas = [](long long max) { return std::max<long long>(1, max / 100); };
  {
    const long long saut = pas(derniersDocuments);
    long long prochain = saut;
    StatementUse q(db(),
                   QStringLiteral("SELECT \"No_int_livre\", \"support\", \"Section\" FROM \"Livre\" WHERE "
                                  "\"No_int_livre\" BETWEEN 1 AND ? ORDER BY \"No_int_livre\""),
                   {derniersDocuments});
    if (progres) progres(1, 0, derniersDocuments);
    while (q.step()) {
      const long long n = platform::db::columnValue(q.get(), 0).toLongLong();
      const QString support = Pad(platform::db::columnValue(q.get(), 1).toString(), 1);
      const bool jeune = core::EstJeunesse(platform::db::columnValue(q.get(), 2).toString());
      const QString cle = support.toUpper();
      const auto ligne = ligneDeCode.constFind(cle);
      // Documents whose code maps to no row are skipped but still move the progress on.
      if (ligne != ligneDeCode.cend()) {
        CompteFonds& l = res.lignes[*ligne];
        l.compte = true;
        ++l.total;
        ++(jeune ? l.jeunes : l.adultes);
        auto it = indexFonds.constFind(cle);
        if (it == indexFonds.cend()) {
          // The first document of a code sets the stat_fonds text in its own case; later ones only
          // add counts.
          it = indexFonds.insert(cle, fonds.size());
          fonds.push_back({support});
        }
        ++(jeune ? fonds[*it].jeunes : fonds[*it].adultes);
      }
      // A report fires once the number reaches the next step, and the next step is measured from
      // that number, so a gap in numbering gives one report, not several.
      if (progres && n >= prochain) {
        progres(1, n, derniersDocuments);
        prochain = n + saut;
      }
    }
  }
  {
    const long long saut = pas(derniersAdherents);
    long long prochain = saut;
    StatementUse q(db(),
                   QStringLiteral("SELECT \"no_int_adher\", \"Typadher\" FROM \"adher\" WHERE \"no_int_adher\" "
                                  "BETWEEN 1 AND ? ORDER BY \"no_int_adher\""),
                   {derniersAdherents});
    if (progres) progres(2, 0, derniersAdherents);
    CompteFonds& membres = res.lignes[LigneAdherents()];
    LigneFonds ligneMembres{core::kStatSupportAdherents};
    while (q.step()) {
      const long long n = platform::db::columnValue(q.get(), 0).toLongLong();
      // Only type "J" counts as youth; every other type counts as adult.
      const bool jeune = platform::db::columnValue(q.get(), 1).toString() == QLatin1String("J");
      membres.compte = true;
      ++membres.total;
      ++(jeune ? membres.jeunes : membres.adultes);
      ++(jeune ? ligneMembres.jeunes : ligneMembres.adultes);
      if (progres && n >= prochain) {
        progres(2, n, derniersAdherents);
        prochain = n + saut;
      }
    }
    // A members row is written only when at least one member was read.
    if (membres.compte) fonds.push_back(ligneMembres);
  }

  // The delete and inserts run inside the transaction opened at the start and take effect with the
  // commit below.
  db().exec(QStringLiteral("DELETE FROM \"stat_fonds\""));
  for (const LigneFonds& l : fonds) {
    StatementUse ins(db(),
                     QStringLiteral("INSERT INTO \"stat_fonds\" (\"support\", \"nb_livre_jeune\", \"nb_livre_adulte\") "
                                    "VALUES (?, ?, ?)"),
                     {l.support, l.jeunes, l.adultes});
    ins.step();
  }
  t.commit();
  return res;
}

}  // namespace statistics
