#include "search/lookups.h"

#include <sqlite3.h>

#include <QVariantList>
#include <algorithm>
#include <optional>

#include "core/database.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"

namespace search {

using core::db;
using core::Pad;
using core::ResultatA;
using Mode = platform::db::Recordset::Mode;

namespace {

int compter(platform::db::Recordset& r, int& count) {
  count = r.count();
  if (count > 0) r.moveFirst();
  return count;
}

// Substrings shorter than a trigram cannot use the word index.
constexpr int kTrigramme = 3;

bool estChiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Scans the first `count` rows of ResultatA for the row whose `champ`, blank-filled and cut
// to `largeur` characters, is `valeur` itself: a picked completion line has that width, a
// value typed without its blanks has not. The row's `retour` field, or nothing.
std::optional<QVariant> trouver(const QString& valeur, int count, const QString& champ, int largeur,
                                const QString& retour) {
  const QString& cherche = valeur;
  const int lignes = std::min(count, ResultatA.isOpen() ? ResultatA.count() : 0);
  for (int i = 0; i < lignes; ++i) {
    ResultatA.moveTo(i);
    if (Pad(ResultatA.str(champ), largeur) == cherche) return ResultatA.field(retour);
  }
  return std::nullopt;
}

long long trouverNumero(const QString& valeur, long long& resultat, int count, const char* champ, int largeur,
                        const char* retour) {
  const auto v = trouver(valeur, count, QString::fromUtf8(champ), largeur, QString::fromUtf8(retour));
  resultat = v ? v->toLongLong() : 0;
  return resultat;
}

int ouvrirLiens(const QString& table, const QString& where, const QVariantList& params, int& count) {
  ResultatA = db().select(table, where, params, QStringLiteral("\"auteurcomp\", \"titre\""), Mode::Snapshot);
  return compter(ResultatA, count);
}

QString texteSql(sqlite3_value* v) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

// contient_sans_zeros(cle, cherche): whether the stored key, written without the leading
// zeros of its numbers, holds `cherche`. In SQL, so the rows it drops are never joined.
void contientSansZeros(sqlite3_context* ctx, int, sqlite3_value** v) {
  try {
    sqlite3_result_int(ctx, FormeSansZeros(texteSql(v[0])).contains(texteSql(v[1])) ? 1 : 0);
  } catch (...) {
    sqlite3_result_error_nomem(ctx);
  }
}

// Characters from 1-based position `debut`, at most `n`.
QString Mid(const QString& s, int debut, int n) { return debut > s.size() ? QString() : s.mid(debut - 1, n); }

}  // namespace

void OuvrirTitresEtLivres(const QString& condition, const QVariantList& params) {
  ResultatA = db().query(
      QStringLiteral("SELECT c.*, l.\"No_int_livre\" AS \"Livre_No_int_livre\", l.\"support\" AS \"Livre_support\", "
                     "l.\"Section\" AS \"Livre_Section\", l.\"titre\" AS \"Livre_titre\", "
                     "l.\"Stitre1\" AS \"Livre_Stitre1\", l.\"Stitre2\" AS \"Livre_Stitre2\", "
                     "l.\"Auteur1\" AS \"Livre_Auteur1\", l.\"codegenre\" AS \"Livre_codegenre\", "
                     "l.\"Dewey\" AS \"Livre_Dewey\", a.\"No_int_aut_titre\" AS \"Autre_No_int_aut_titre\", "
                     "a.\"titre\" AS \"Autre_titre\", a.\"auteur\" AS \"Autre_auteur\" "
                     "FROM \"cllti\" c LEFT JOIN \"Livre\" l ON l.\"No_int_livre\" = c.\"Adrliv\" "
                     "LEFT JOIN \"Autre_titre\" a ON a.\"No_int_aut_titre\" = c.\"No_aut_titre\" WHERE ") +
          (condition.isEmpty() ? QStringLiteral("1") : condition) + QStringLiteral(" ORDER BY c.\"titre\", c.rowid"),
      params);
}

int RechercherTitre(const QString& cle, int n, int& count) {
  QString where;
  QVariantList params;
  if (n == 60) {
    where = QStringLiteral("c.\"titre\" = ?");
    params << cle.left(60);
  } else if (n > 0) {
    const QString prefixe = cle.left(n);
    where = QStringLiteral("c.\"titre\" >= ?");
    params << prefixe;
    if (const auto borne = platform::db::prefixUpperBound(prefixe)) {
      where += QStringLiteral(" AND c.\"titre\" < ?");
      params << *borne;
    }
  }
  OuvrirTitresEtLivres(where, params);
  compter(ResultatA, count);
  const int lignes = std::min(count, core::kCapaciteListe);
  for (int i = 1; i <= lignes; ++i) {
    ResultatA.moveTo(i - 1);
    core::ListeCodes[i] = QString::number(ResultatA.number(QStringLiteral("Adrliv")));
  }
  if (count == 1) core::NoLivreCourant = core::Val(core::ListeCodes[1]);
  if (count > 0) ResultatA.moveFirst();
  return count;
}

QString FormeSansZeros(const QString& cle) {
  QString r;
  r.reserve(cle.size());
  bool dansNombre = false;
  for (qsizetype i = 0; i < cle.size(); ++i) {
    const QChar c = cle.at(i);
    const bool chiffre = estChiffre(c);
    // A zero that starts a number is dropped unless the number ends there.
    if (chiffre && !dansNombre && c == QLatin1Char('0') && i + 1 < cle.size() && estChiffre(cle.at(i + 1)))
      continue;
    dansNombre = chiffre;
    r += c;
  }
  return r;
}

int RechercherTitreContenant(const QString& cle, int& count) {
  // The stored keys pad some numbers with zeros and a typed value may or may not: both sides
  // are compared without the leading zeros of their numbers.
  const QString cherche = FormeSansZeros(cle);
  // The full-text index narrows the rows: every run of digits or of other characters of
  // the key must appear in the stored key (a number stands in it with or without its zeros).
  // A NUL ends a query text of the full-text engine: it stays out of every run, and only the
  // final comparison looks for it, as for any character no title holds.
  QStringList morceaux;
  QString court;  // the longest run shorter than a trigram
  for (qsizetype i = 0; i < cherche.size();) {
    if (cherche.at(i).isNull()) {
      ++i;
      continue;
    }
    const bool chiffre = estChiffre(cherche.at(i));
    qsizetype j = i;
    while (j < cherche.size() && !cherche.at(j).isNull() && estChiffre(cherche.at(j)) == chiffre) ++j;
    const QString m = cherche.mid(i, j - i);
    if (m.size() >= kTrigramme) morceaux << m;
    else if (m.size() > court.size()) court = m;
    i = j;
  }
  auto phrase = [](const QString& m) {
    return QLatin1Char('"') + QString(m).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
  };
  // A database made before the word index existed is read whole.
  const bool indexe = db().hasTable(QStringLiteral("cllti_mots")) && db().hasTable(QStringLiteral("cllti_alphabet"));
  QString requete;
  if (indexe && !morceaux.isEmpty()) {
    QStringList p;
    for (const QString& m : morceaux) p << phrase(m);
    requete = p.join(QStringLiteral(" AND "));
  } else if (indexe && court.size() == 2) {
    // Two characters: the trigrams that start or end with them, over every character the
    // keys hold.
    QStringList p;
    platform::db::StatementUse q(db(), QStringLiteral("SELECT \"c\" FROM \"cllti_alphabet\""));
    while (q.step()) {
      const QString c = platform::db::columnValue(q.get(), 0).toString();
      if (c.contains(QChar(0))) continue;
      p << phrase(court + c) << phrase(c + court);
    }
    requete = p.isEmpty() ? phrase(court + court) : p.join(QStringLiteral(" OR "));
  }
  // The hits of the index, kept when they hold the key, with their list lines' columns, in
  // one statement. A key of one character (or none) is in nearly every title: the titles
  // are read whole.
  db().defineFunction("contient_sans_zeros", 2, contientSansZeros);
  const QString garder = QStringLiteral("contient_sans_zeros(c.\"titre\", ?)");
  if (requete.isEmpty()) OuvrirTitresEtLivres(garder, {cherche});
  else
    OuvrirTitresEtLivres(
        QStringLiteral("c.rowid IN (SELECT rowid FROM \"cllti_mots\" WHERE \"cllti_mots\" MATCH ?) AND ") + garder,
        {requete, cherche});
  return compter(ResultatA, count);
}

int RechercherLivresEntreNumeros(const QString& a, const QString& b, int& count) {
  ResultatA = db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" BETWEEN ? AND ?"),
                          {core::Val(core::Trim(a)), core::Val(core::Trim(b))}, QStringLiteral("\"No_int_livre\""),
                          Mode::Snapshot);
  return compter(ResultatA, count);
}

int RechercherLivreCodeBarre(const QString& code, int& count) {
  core::LivreCourant = db().select(QStringLiteral("Livre"), QStringLiteral("\"codbarre\" = ?"), {code});
  compter(core::LivreCourant, count);
  if (count > 0) core::NoLivreCourant = core::LivreCourant.number(QStringLiteral("No_int_livre"));
  return count;
}

int OuvrirLiensDeweyLivre(long long numero, int& count) {
  return ouvrirLiens(QStringLiteral("cllrf"), QStringLiteral("\"No_dewey\" = ?"), {numero}, count);
}

int OuvrirLiensDeweyAudiovisuel(long long numero, int& count) {
  return ouvrirLiens(QStringLiteral("cldrf"), QStringLiteral("\"No_dewey\" = ?"), {numero}, count);
}

int OuvrirLiensGenre(const QString& code, int& count) {
  return ouvrirLiens(QStringLiteral("cllcg"), QStringLiteral("\"codegenre\" = ?"), {code}, count);
}

int ChargerTableauGenres(int& count) {
  ResultatA = db().select(QStringLiteral("Genre"), {}, {}, QStringLiteral("\"Libelle\""), Mode::Snapshot);
  const int lignes = ResultatA.count();
  count = std::min(lignes, core::kCapaciteListe);
  for (int i = 1; i <= count; ++i) {
    ResultatA.moveTo(i - 1);
    core::ListeAffichage[i] = Pad(ResultatA.str(QStringLiteral("Libelle")), 30);
  }
  if (lignes > 0) ResultatA.moveFirst();
  if (lignes > core::kCapaciteListe) core::SignalerListeTronquee(core::kCapaciteListe);
  core::IndiceTravail = count;
  return count;
}

long long TrouverNoAuteur(const QString& valeur, long long& resultat, int count) {
  return trouverNumero(valeur, resultat, count, "auteur", 50, "No_int_auteur");
}

long long TrouverNoMatiere(const QString& valeur, long long& resultat, int count) {
  // All 70 characters: two long subjects alike in their first 50 are two headings.
  return trouverNumero(valeur, resultat, count, "vedette", 70, "No_int_mat");
}

long long TrouverNoEditeur(const QString& valeur, long long& resultat, int count) {
  return trouverNumero(valeur, resultat, count, "editeur", 70, "No_int_editeur");
}

long long TrouverNoCollection(const QString& valeur, long long& resultat, int count) {
  return trouverNumero(valeur, resultat, count, "Collection", 70, "No_int_collec");
}

long long TrouverNoDewey(const QString& valeur, long long& resultat, int count) {
  return trouverNumero(valeur, resultat, count, "Dewey", 9, "No_int_dewey");
}

long long TrouverNoDewey2(const QString& valeur, long long& resultat, int count) {
  return trouverNumero(valeur, resultat, count, "Dewey", 9, "No_int_dewey");
}

QString TrouverCodeGenre(const QString& valeur, QString& resultat, int count) {
  const auto v = trouver(valeur, count, QStringLiteral("Libelle"), 30, QStringLiteral("codegenre"));
  resultat = v ? v->toString() : QStringLiteral("   ");
  return resultat;
}

QString CleDeweyChoisie(const QString& v) {
  if (core::Modulbib2 == QLatin1String("1")) return Mid(v, 1, 9);
  if (core::Modulbib3 == QLatin1String("1")) return Mid(v, 1, 3) + Mid(v, 5, 6);
  return Mid(v, 1, 3) + Mid(v, 5, 3) + Mid(v, 9, 3);
}

QString CleDeweySaisie(const QString& valeur) {
  const QString v = core::Trim(valeur);
  const int n = int(v.size());
  const QChar quatre = n >= 4 ? v.at(3) : QChar();
  if (core::Modulbib2 == QLatin1String("1")) return v;
  if (core::Modulbib3 == QLatin1String("1")) {
    if (quatre == QLatin1Char('.')) return core::Trim(Mid(v, 1, 3) + Mid(v, 5, n - 4));
    return v;
  }
  if (n > 3 && (quatre == QLatin1Char('.') || quatre == QLatin1Char(' ')))
    return core::Trim(Mid(v, 1, 3) + Mid(v, 5, 3));
  return v;
}

QString LigneDewey(const QString& cle, const QString& libelle) {
  const QString c = Pad(cle, 9);
  if (core::Modulbib2 == QLatin1String("1")) return c + libelle;
  if (core::Modulbib3 == QLatin1String("1")) return c.left(3) + QLatin1Char('.') + c.mid(3, 6) + libelle.left(30);
  return c.left(3) + QLatin1Char('.') + c.mid(3, 3) + QLatin1Char(' ') + c.mid(6, 3) + libelle.left(30);
}

}  // namespace search
