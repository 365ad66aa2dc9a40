#include "maintenance/row_copy.h"

#include <sqlite3.h>

#include <QMap>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/database.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"

namespace maintenance {

namespace {

using platform::RuntimeError;
using platform::db::quoteIdent;

[[noreturn]] void echec(sqlite3* db, int rc, const QString& contexte) {
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
  throw RuntimeError(platform::db::numberFor(rc, msg), msg, contexte);
}

// What SQLite says of a page it cannot read: damaged, or cut off by a short file.
bool pageIllisible(sqlite3* db, int rc) {
  const int p = rc & 0xff;
  return p == SQLITE_CORRUPT || p == SQLITE_NOTADB || sqlite3_extended_errcode(db) == SQLITE_IOERR_SHORT_READ;
}

class Requete {
 public:
  Requete(sqlite3* db, const QString& sql) : db_(db), sql_(sql) {
    const QByteArray texte = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, texte.constData(), int(texte.size()), &st_, nullptr);
    if (rc != SQLITE_OK) echec(db, rc, sql);
  }
  ~Requete() { sqlite3_finalize(st_); }
  Requete(const Requete&) = delete;
  Requete& operator=(const Requete&) = delete;

  sqlite3_stmt* st() const { return st_; }
  Requete& lier(int i, long long v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Requete& lier(int i, const QString& v) {
    const QByteArray t = v.toUtf8();
    sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // The step's own result; the statement is reset by the next call to recommencer().
  int pas() { return sqlite3_step(st_); }
  void recommencer() { sqlite3_reset(st_); }
  // Runs to the end; every failure is an error.
  QVariantList lignes() {
    QVariantList r;
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) r << platform::db::columnValue(st_, 0);
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) echec(db_, rc, sql_);
    return r;
  }

 private:
  sqlite3* db_;
  QString sql_;
  sqlite3_stmt* st_ = nullptr;
};

struct Colonne {
  QString nom;
  bool aliasRowid = false;  // INTEGER PRIMARY KEY: the row number itself
};

std::vector<Colonne> colonnes(sqlite3* db, const QString& table) {
  Requete q(db, QStringLiteral("SELECT name, upper(type), pk, (SELECT count(*) FROM pragma_table_info(?1) "
                               "WHERE pk > 0) FROM pragma_table_info(?1)"));
  q.lier(1, table);
  std::vector<Colonne> r;
  int rc;
  while ((rc = q.pas()) == SQLITE_ROW) {
    const auto texte = [&](int i) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.st(), i)));
    };
    r.push_back({texte(0), texte(1) == QLatin1String("INTEGER") && sqlite3_column_int(q.st(), 2) == 1 &&
                               sqlite3_column_int(q.st(), 3) == 1});
  }
  if (rc != SQLITE_DONE) echec(db, rc, table);
  return r;
}

bool existe(sqlite3* db, const QString& table) {
  Requete q(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
  q.lier(1, table);
  return !q.lignes().isEmpty();
}

// How many rows the table's indexes know of, each counted alone; -1 when none can say.
long long selonLesIndex(sqlite3* db, const QString& table) {
  Requete noms(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? "
                                  "COLLATE NOCASE"));
  noms.lier(1, table);
  long long n = -1;
  QVariantList liste;
  try {
    liste = noms.lignes();
  } catch (const RuntimeError&) {
    return -1;
  }
  for (const QVariant& index : liste) {
    try {
      Requete compte(db, QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2")
                             .arg(quoteIdent(table), quoteIdent(index.toString())));
      const QVariantList c = compte.lignes();
      if (!c.isEmpty()) n = std::max(n, c.first().toLongLong());
    } catch (const RuntimeError&) {
      // A damaged index: another may count.
    }
  }
  return n;
}

// One table, row number by row number. A read that meets a page it cannot read goes on
// from the first row number beyond it that reads again.
class CopieTable {
 public:
  CopieTable(sqlite3* source, sqlite3* copie, const QString& table) : db_(source), copie_(copie), table_(table) {
    QStringList lus, ecrits;
    QString alias;
    const std::vector<Colonne> dansSource = colonnes(source, table);
    for (const Colonne& c : colonnes(copie, table)) {
      const bool presente = std::any_of(dansSource.begin(), dansSource.end(), [&](const Colonne& s) {
        return s.nom.compare(c.nom, Qt::CaseInsensitive) == 0;
      });
      if (c.aliasRowid) alias = c.nom;
      else if (presente) lus << quoteIdent(c.nom);
    }
    ecrits = lus;
    ecrits.prepend(alias.isEmpty() ? QStringLiteral("rowid") : quoteIdent(alias));
    lus.prepend(QStringLiteral("rowid"));
    const QString lecture = QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                                .arg(lus.join(QLatin1Char(',')), quoteIdent(table));
    lecture_.emplace(source, lecture);
    sonde_.emplace(source, lecture + QStringLiteral(" LIMIT 1"));
    seule_.emplace(source, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(lus.join(QLatin1Char(',')), quoteIdent(table)));
    ajout_.emplace(copie, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoteIdent(table), ecrits.join(QLatin1Char(',')),
                                QStringLiteral("?,").repeated(int(ecrits.size())).chopped(1)));
    nbColonnes_ = int(lus.size());
  }

  void copier() {
    long long dernier = std::numeric_limits<long long>::min();
    for (;;) {
      lecture_->recommencer();
      lecture_->lier(1, dernier);
      int rc;
      while ((rc = lecture_->pas()) == SQLITE_ROW) {
        dernier = sqlite3_column_int64(lecture_->st(), 0);
        ajouter(lecture_->st());
      }
      if (rc == SQLITE_DONE) break;
      if (!pageIllisible(db_, rc)) echec(db_, rc, table_);
      lecture_->recommencer();
      illisible_ = true;
      const std::optional<long long> reprise = audela(dernier);
      if (!reprise) break;
      dernier = *reprise;
      // The row at that number may lie beyond the damage too: a search for the rows after
      // the one before it met the damaged page, a search for the row itself may not.
      seule_->recommencer();
      seule_->lier(1, dernier);
      if (seule_->pas() == SQLITE_ROW) ajouter(seule_->st());
      seule_->recommencer();
    }
    lecture_->recommencer();
  }

  long long lues() const { return lues_; }
  long long copiees() const { return copiees_; }
  bool illisible() const { return illisible_; }
  long long refusees() const { return refusees_; }
  const QString& raisonRefus() const { return raison_; }

 private:
  void ajouter(sqlite3_stmt* ligne) {
    ++lues_;
    sqlite3_stmt* a = ajout_->st();
    for (int i = 0; i < nbColonnes_; ++i) sqlite3_bind_value(a, i + 1, sqlite3_column_value(ligne, i));
    const int rc = ajout_->pas();
    ajout_->recommencer();
    if (rc == SQLITE_DONE) {
      ++copiees_;
    } else if ((rc & 0xff) == SQLITE_CONSTRAINT) {
      if (refusees_++ == 0) raison_ = QString::fromUtf8(sqlite3_errmsg(copie_));
    } else {
      echec(copie_, rc, table_);
    }
  }

  // Whether the first row after row number `n` can be read (or there is none).
  bool lisible(long long n) {
    sonde_->recommencer();
    sonde_->lier(1, n);
    const int rc = sonde_->pas();
    sonde_->recommencer();
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
    if (!pageIllisible(db_, rc)) echec(db_, rc, table_);
    return false;
  }

  // The smallest row number after `n` from which the table reads again: steps that double
  // until a read works, then halved back. Empty when no row number beyond reads.
  std::optional<long long> audela(long long n) {
    long long bas = n, pas = 1, haut;
    for (;;) {
      if (bas > std::numeric_limits<long long>::max() - pas) return std::nullopt;
      haut = bas + pas;
      if (lisible(haut)) break;
      bas = haut;
      if (pas < std::numeric_limits<long long>::max() / 2) pas *= 2;
    }
    while (haut - bas > 1) {
      const long long milieu = bas + (haut - bas) / 2;
      (lisible(milieu) ? haut : bas) = milieu;
    }
    return haut;
  }

  sqlite3* db_;     // the damaged file
  sqlite3* copie_;  // the fresh database
  QString table_;
  std::optional<Requete> lecture_, sonde_, seule_, ajout_;
  int nbColonnes_ = 0;
  long long lues_ = 0, copiees_ = 0, refusees_ = 0;
  bool illisible_ = false;
  QString raison_;
};

// The groups of the index rebuild, their tables, and the column by which their rows name
// a document.
struct Groupe {
  const char* francais;
  const char* anglais;
  std::initializer_list<const char*> tables;
  const char* table;
  const char* colonneDocument;
};

const Groupe kGroupes[] = {
    {"Titre", "Title", {"cllti"}, "cllti", "Adrliv"},
    {"Auteur", "Author", {"Auteur", "cllau", "cllar"}, "cllau", "no_livre"},
    {"Editeur", "Publisher", {"Editeur", "clled"}, "clled", "no_livre"},
    {"Collection", "Collection", {"Collection", "cllco"}, "cllco", "no_livre"},
    {"Matière - Sujet", "Subject", {"Matière", "cllma", "cllmr"}, "cllma", "no_livre"},
    {"Classement", "Classification", {"cllcg"}, "cllcg", "no_livre"},
    {"Clt par Dewey Livre", "Cln par Book Dewey", {"cllrf"}, "cllrf", "no_livre"},
    {"Clt par Dewey Audio.", "Cln par Audiov. Dewey", {"cldrf"}, "cldrf", "no_livre"},
    {"Localisation", "Stock Place", {"Localisation", "cllst"}, "cllst", "no_livre"},
    {"Appartenance", "Owner", {"cllor"}, "cllor", "no_livre"},
    {"Prêts", "Take out", {"Pret"}, "Pret", "no_livre"},
    {"Réservation", "Reservation", {"reservation"}, "reservation", "no_livre"},
};

// A derived table of the copy is to be rebuilt when it lost rows or names documents that
// are not in the copy.
void verifierDerivees(sqlite3* db, Recopie& r) {
  for (const Groupe& g : kGroupes) {
    bool aRefaire = std::any_of(g.tables.begin(), g.tables.end(), [&](const char* t) {
      return std::any_of(r.perdues.begin(), r.perdues.end(),
                         [&](const LignesPerdues& p) { return p.table == QString::fromUtf8(t); });
    });
    const QString table = QString::fromUtf8(g.table);
    if (!aRefaire && existe(db, table)) {
      Requete q(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (SELECT \"No_int_livre\" FROM \"Livre\")")
                        .arg(quoteIdent(table), quoteIdent(QString::fromUtf8(g.colonneDocument))));
      aRefaire = q.lignes().value(0).toLongLong() > 0;
    }
    if (aRefaire) r.aReconstruire.push_back({QString::fromUtf8(g.francais), QString::fromUtf8(g.anglais)});
  }
}

// The copy's one transaction, rolled back unless it was committed.
class TransactionCopie {
 public:
  explicit TransactionCopie(sqlite3* db) : db_(db) { executer("BEGIN IMMEDIATE"); }
  ~TransactionCopie() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void valider() { executer("COMMIT"); }

 private:
  void executer(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) echec(db_, rc, QString::fromLatin1(sql));
  }
  sqlite3* db_;
};

}  // namespace

Recopie RecopierLignes(sqlite3* source, sqlite3* copie) {
  Recopie r;
  TransactionCopie transaction(copie);
  for (const char* nom : core::kTables) {
    const QString table = QString::fromUtf8(nom);
    // A table the file does not have (an older catalogue) has no row to lose.
    if (!existe(source, table) || !existe(copie, table)) continue;
    CopieTable t(source, copie, table);
    t.copier();
    r.lignes += t.copiees();
    if (t.illisible()) {
      const long long selonIndex = selonLesIndex(source, table);
      r.perdues.push_back({table, selonIndex > t.lues() ? selonIndex - t.lues() : -1});
    }
    if (t.refusees() > 0)
      r.refusees << QStringLiteral("%1 : %2 (%3)").arg(table).arg(t.refusees()).arg(t.raisonRefus());
  }
  transaction.valider();
  verifierDerivees(copie, r);
  return r;
}

}  // namespace maintenance
