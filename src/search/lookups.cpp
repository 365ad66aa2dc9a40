#include "search/lookups.h"

#include <sqlite3.h>

#include <QVariantList>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "search/result_list.h"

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

// contient_sans_zeros(cle, cherche): whether the stored key, written without the leading
// zeros of its numbers, holds `cherche`. In SQL, so the rows it drops are never joined. It
// runs on every hit of the word index, so it works on the UTF-8 bytes: digits are ASCII, and
// a UTF-8 text holds another only at character boundaries, as FormeSansZeros and
// QString::contains would find it.
void contientSansZeros(sqlite3_context* ctx, int, sqlite3_value** v) {
  auto octets = [](sqlite3_value* x) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(x));
    return t ? std::string_view(t, std::size_t(sqlite3_value_bytes(x))) : std::string_view();
  };
  const std::string_view cle = octets(v[0]), cherche = octets(v[1]);
  auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  thread_local std::string sansZeros;
  try {
    sansZeros.clear();
    bool dansNombre = false;
    for (std::size_t i = 0; i < cle.size(); ++i) {
      const char c = cle[i];
      const bool estUnChiffre = chiffre(c);
      // A zero that starts a number is dropped unless the number ends there.
      if (estUnChiffre && !dansNombre && c == '0' && i + 1 < cle.size() && chiffre(cle[i + 1])) continue;
      dansNombre = estUnChiffre;
      sansZeros += c;
    }
  } catch (...) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  sqlite3_result_int(ctx, std::string_view(sansZeros).find(cherche) != std::string_view::npos ? 1 : 0);
}

// Characters from 1-based position `debut`, at most `n`.
QString Mid(const QString& s, int debut, int n) { return debut > s.size() ? QString() : s.mid(debut - 1, n); }

}  // namespace

namespace {

// The condition on title-index rows `c` of a title search, with its parameters.
using ConditionTitres = ConditionDebuts;

ConditionTitres titreContenant(const QString& cle);

// Title-index rows in key order; rows of equal keys in the order they were filed.
const QString kOrdreTitres = QStringLiteral(" ORDER BY c.\"titre\", c.rowid");

QString ou(const QString& condition) { return condition.isEmpty() ? QStringLiteral("1") : condition; }

void ouvrirTitres(const ConditionTitres& c) {
  ResultatA = db().query(QStringLiteral("SELECT c.* FROM \"cllti\" c WHERE ") + ou(c.sql) + kOrdreTitres, c.params);
}

QString texte(sqlite3_stmt* st, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, col)) : QString();
}

bool egal(sqlite3_stmt* st, int col, const char* valeur) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return t && std::strcmp(t, valeur) == 0;
}

}  // namespace

ConditionDebuts ConditionDebutsTitre(const QString& colonne, const QStringList& debuts) {
  ConditionDebuts c;
  QStringList ou;
  for (const QString& debut : debuts) {
    if (debut.isEmpty()) return {};
    QString plage = colonne + QStringLiteral(" >= ?");
    c.params << debut;
    if (const auto borne = platform::db::prefixUpperBound(debut)) {
      plage += QStringLiteral(" AND ") + colonne + QStringLiteral(" < ?");
      c.params << *borne;
    }
    ou << plage;
  }
  if (ou.size() == 1) c.sql = ou.front();
  else if (!ou.isEmpty()) c.sql = QStringLiteral("((") + ou.join(QStringLiteral(") OR (")) + QStringLiteral("))");
  return c;
}

namespace {

ConditionTitres debutsTitre(const QStringList& debuts) {
  return ConditionDebutsTitre(QStringLiteral("c.\"titre\""), debuts);
}

// ResultatA's rows as RechercherTitre leaves them: ListeCodes and NoLivreCourant set.
int listerTitres(int& count) {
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

}  // namespace

int RechercherTitre(const QStringList& debuts, int& count) {
  ouvrirTitres(debutsTitre(debuts));
  return listerTitres(count);
}

int RechercherTitreContenant(const QString& cle, int& count) {
  ouvrirTitres(titreContenant(cle));
  return compter(ResultatA, count);
}

std::vector<LigneTitre> LignesTitres(const QStringList& debuts) {
  const ConditionTitres c = debutsTitre(debuts);
  return LireLignesTitres(c.sql, c.params);
}

std::vector<LigneTitre> LignesTitresContenant(const QString& cle) {
  const ConditionTitres c = titreContenant(cle);
  return LireLignesTitres(c.sql, c.params);
}

std::vector<LigneTitre> LireLignesTitres(const QString& condition, const QVariantList& params) {
  // Only the columns the line shows, read as they come: a list of thousands of entries pays
  // for its rows, not for a result set of every column.
  platform::db::StatementUse q(
      db(),
      QStringLiteral("SELECT c.\"Adrliv\", c.\"codetit\", c.\"NoStit\", l.\"No_int_livre\" IS NOT NULL, l.\"support\", "
                     "l.\"Section\", l.\"titre\", l.\"Stitre1\", l.\"Stitre2\", l.\"Auteur1\", l.\"codegenre\", "
                     "l.\"Dewey\", a.\"No_int_aut_titre\" IS NOT NULL, a.\"titre\", a.\"auteur\" "
                     "FROM \"cllti\" c LEFT JOIN \"Livre\" l ON l.\"No_int_livre\" = c.\"Adrliv\" "
                     "LEFT JOIN \"Autre_titre\" a ON a.\"No_int_aut_titre\" = c.\"No_aut_titre\" WHERE ") +
          ou(condition) + kOrdreTitres,
      params);
  sqlite3_stmt* st = q.get();
  enum { kAdrliv, kCodetit, kNoStit, kLivre, kSupport, kSection, kTitre, kStitre1, kStitre2, kAuteur1, kCodegenre,
         kDewey, kAutre, kAutreTitre, kAutreAuteur };
  std::vector<LigneTitre> r;
  while (q.step()) {
    LigneTitre t;
    t.document = sqlite3_column_int64(st, kAdrliv);
    t.existe = sqlite3_column_int(st, kLivre) != 0;
    if (t.existe) {
      t.support = texte(st, kSupport);
      t.section = texte(st, kSection);
      // The entry's own title and author: a sub-title's, or an other title's (one whose row
      // is gone shows the main title).
      int titre = kTitre, auteur = kAuteur1;
      QString marque = kMarqueTitre;
      if (egal(st, kCodetit, "S")) {
        const bool premier = egal(st, kNoStit, "1");
        titre = premier ? kStitre1 : kStitre2;
        marque = premier ? kMarqueSousTitre1 : kMarqueSousTitre2;
      } else if (egal(st, kCodetit, "A")) {
        marque = kMarqueAutreTitre;
        if (sqlite3_column_int(st, kAutre) != 0) {
          titre = kAutreTitre;
          auteur = kAutreAuteur;
        }
      }
      const QString codegenre = texte(st, kCodegenre);
      t.texte = LigneListeTrouves(t.support, t.section, texte(st, titre), marque, texte(st, auteur), codegenre,
                                  core::isBlank(codegenre) ? texte(st, kDewey) : QString());
    }
    r.push_back(std::move(t));
  }
  return r;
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

namespace {

ConditionTitres titreContenant(const QString& cle) {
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
  if (requete.isEmpty()) return {garder, {cherche}};
  return {QStringLiteral("c.rowid IN (SELECT rowid FROM \"cllti_mots\" WHERE \"cllti_mots\" MATCH ?) AND ") + garder,
          {requete, cherche}};
}

}  // namespace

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

std::vector<long long> DocumentsAuteur(long long numero) {
  platform::db::StatementUse q(
      db(), QStringLiteral("SELECT \"no_livre\" FROM \"cllau\" WHERE \"no_auteur\" = ? ORDER BY \"titrecomp\", rowid"),
      {numero});
  std::vector<long long> r;
  while (q.step()) r.push_back(sqlite3_column_int64(q.get(), 0));
  return r;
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
