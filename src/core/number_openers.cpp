/*
 * Opens the member and document-number lists in ResultatC. Each range filter is built by entre,
 * and each opener ends in compter, which records the count and positions on the first row. Numeric
 * bounds go through numero, which refuses anything BorneNumeroValide rejects.
 */
#include "core/number_openers.h"

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/text.h"
#include "platform/runtime_error.h"

namespace core {
namespace {

using Mode = platform::db::Recordset::Mode;

int compter(int& count) {
  count = ResultatC.count();
  if (count > 0) ResultatC.moveFirst();
  return count;
}

// Quotes the column name as an identifier; the two bounds stay as placeholders to be bound by the
// caller.
QString entre(const char* colonne) {
  const QString c = platform::db::quoteIdent(QLatin1String(colonne));
  return c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" <= ?");
}

// More than 15 digits would overflow before it could name a document.
constexpr int kChiffresMax = 15;

// Validates before converting, so " 42 " gives 42, a blank bound gives siBlanc, and "4a" throws
// rather than converting to 0.
long long numero(const QString& borne, long long siBlanc) {
  if (!BorneNumeroValide(borne))
    throw platform::RuntimeError(platform::err::TypeMismatch, QStringLiteral("Not a whole number: ") + borne);
  return isBlank(borne) ? siBlanc : Trim(borne).toLongLong();
}

}  // namespace

// An empty trimmed bound never enters the loop and is accepted as blank. A sign is rejected, and
// so is a sixteenth digit.
bool BorneNumeroValide(const QString& borne) {
  const QString t = Trim(borne);
  if (t.size() > kChiffresMax) return false;
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

int OuvrirListeAdherents(const QString& debut, const QString& fin, int& count) {
  const QString ordre = QStringLiteral("\"NomAdherComp\"");
  if (isBlank(debut) && isBlank(fin)) {
    ResultatC = db().select(QStringLiteral("adher"), {}, {}, ordre, Mode::Snapshot);
  } else {
    // Uses the same defaults and key rule as the authority lists, applied to NomAdherComp.
    const QString bas = CalculerComp(Trim(isBlank(debut) ? QStringLiteral("0000") : debut), 20, 0);
    const QString haut = CalculerComp(Trim(isBlank(fin) ? QStringLiteral("ZZZZ") : fin), 20, 0);
    ResultatC = db().select(QStringLiteral("adher"), entre("NomAdherComp"), {bas, haut}, ordre, Mode::Snapshot);
  }
  return compter(count);
}

int OuvrirListeIdentifiants(const QString& debut, const QString& fin, int& count) {
  const QString ordre = QStringLiteral("\"codbarre\"");
  if (isBlank(debut) && isBlank(fin)) {
    // The collation ignores trailing blanks: 20 blanks, the mark of no bar code, is ''.
    ResultatC = db().query(
        QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\" WHERE \"codbarre\" <> ? ORDER BY \"codbarre\""),
        {Space(20)});
  } else {
    // Both default bounds are 20 characters wide, so they match the padded width of the stored
    // codes.
    const QString bas = isBlank(debut) ? QString(20, QLatin1Char('0')) : Pad(debut, 20);
    const QString haut = isBlank(fin) ? QString(20, QLatin1Char('Z')) : Pad(fin, 20);
    ResultatC = db().query(QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\" WHERE ") + entre("codbarre") +
                               QStringLiteral(" ORDER BY \"codbarre\""),
                           {bas, haut});
  }
  return compter(count);
}

int OuvrirListeNumerosInternes(const QString& debut, const QString& fin, int& count) {
  const QString sql = QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\"");
  const QString ordre = QStringLiteral(" ORDER BY \"No_int_livre\"");
  if (isBlank(debut) && isBlank(fin)) {
    // Without bounds the query needs no parameters and reads every document.
    ResultatC = db().query(sql + ordre);
  } else {
    const long long bas = numero(debut, 0);
    // For example, "100" with a blank upper bound reads 100 to 999999, so higher numbers are left
    // out.
    const long long haut = numero(fin, 999999);
    ResultatC = db().query(sql + QStringLiteral(" WHERE ") + entre("No_int_livre") + ordre, {bas, haut});
  }
  return compter(count);
}

}  // namespace core
