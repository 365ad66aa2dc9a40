#pragma once
// The running counters behind the statistics screen. `statistiques` counts loans and
// returns per month, medium, section and class, split by member type, plus one all-time
// row per medium and section with the documents currently out; `stat_fonds` counts the
// holdings per medium and, in its row "0", the members.
//
// These routines write several rows but open no transaction of their own beyond a
// savepoint: the loan, return or save that calls them owns the transaction, so the
// counters move together with the rows they count.

#include <QString>

namespace core {

// Key values of the rows that total all classes, and of the all-time rows.
inline const QString kStatToutesClasses = QStringLiteral("TTT");
inline const QString kStatAnneeTotale = QStringLiteral("TTTT");
inline const QString kStatMoisTotal = QStringLiteral("00");
// `support` of the members row of `stat_fonds`.
inline const QString kStatSupportAdherents = QStringLiteral("0");

// The class a document is counted under: its class code when it has one, else the first
// three characters of its Dewey key; always 3 characters, blank-padded.
QString ClasseStatistique(const QString& codegenre, const QString& dewey);

// Counts a loan ("S") or a return ("E") in this month's rows and the all-time row, for a
// document and member whose values the caller has read: medium, section, class
// (ClasseStatistique) and member type.
void MajStatistiquesPret(const QString& mode, const QString& support, const QString& section, const QString& classe,
                         const QString& typeAdherent);
// "C" adds the document LivreCourant to the holdings of its medium; any other mode takes it
// away.
void MajStatFonds(const QString& mode);
// "C" adds the member TableAdher to the members row; any other mode takes it away.
void MajStatFondsAdherents(const QString& mode);

}  // namespace core
