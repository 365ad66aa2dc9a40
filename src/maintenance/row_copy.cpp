#include "maintenance/row_copy.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "core/database.h"
#include "core/schema_text.h"
#include "core/settings.h"
#include "maintenance/lxrecons.h"
#include "platform/db/database.h"
#include "platform/db/engine_file.h"
#include "platform/runtime_error.h"

namespace maintenance {

namespace {

using platform::RuntimeError;
using platform::db::quoteIdent;

[[noreturn]] void echec(sqlite3* db, int rc, const QString& contexte) {
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
  throw RuntimeError(platform::db::numberFor(rc, msg), msg, contexte);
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

bool existe(sqlite3* db, const QString& table) {
  Requete q(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
  q.lier(1, table);
  return !q.lignes().isEmpty();
}

void lierValeur(sqlite3_stmt* st, int i, const Valeur& v, int encodage) {
  switch (v.type) {
    case Valeur::Nul: sqlite3_bind_null(st, i); break;
    case Valeur::Entier: sqlite3_bind_int64(st, i, v.entier); break;
    case Valeur::Reel: sqlite3_bind_double(st, i, v.reel); break;
    case Valeur::Texte:
      sqlite3_bind_text64(st, i, v.octets.constData(), sqlite3_uint64(v.octets.size()), SQLITE_TRANSIENT,
                          encodage == 2   ? SQLITE_UTF16LE
                          : encodage == 3 ? SQLITE_UTF16BE
                                          : SQLITE_UTF8);
      break;
    case Valeur::Octets:
      sqlite3_bind_blob64(st, i, v.octets.constData(), sqlite3_uint64(v.octets.size()), SQLITE_TRANSIENT);
      break;
  }
}

// One table's rows found on the pages, written into the copy: each value goes to its column,
// the row number with it. The copy is made from the program's schema, whose columns the rows
// were fitted to: its columns are those the reader already has.
class CopieTable {
 public:
  CopieTable(LecturePages& pages, sqlite3* copie, const QString& table, const TableTrouvee& trouvee)
      : pages_(pages), copie_(copie), table_(table), trouvee_(trouvee) {
    for (const ColonneDeclaree& c : trouvee.forme.colonnes) {
      if (c.aliasRowid) alias_ = c.nom;
      destination_ << (c.aliasRowid ? QString() : c.nom);
    }
  }

  // The values of a row found; false when its page can no longer be read.
  bool lire(const LigneTrouvee& l, std::vector<Valeur>& valeurs) { return pages_.lire(l, valeurs); }

  // A row goes in whole or not at all: one whose values are not one per column is not the
  // table's. A row a unique index of the copy already holds (a second row of one key) is
  // counted and left out; the first stays.
  void ajouter(const LigneTrouvee& l, const std::vector<Valeur>& valeurs) {
    if (valeurs.size() != std::size_t(destination_.size())) {
      ++invalides_;
      return;
    }
    sqlite3_stmt* a = ajout().st();
    sqlite3_bind_int64(a, 1, l.rowid);
    int p = 2;
    for (std::size_t i = 0; i < valeurs.size(); ++i)
      if (!destination_[qsizetype(i)].isEmpty()) lierValeur(a, p++, valeurs[i], pages_.encodage());
    const int rc = sqlite3_step(a);
    sqlite3_reset(a);
    if (rc == SQLITE_DONE)
      ++copiees_;
    else if ((rc & 0xff) == SQLITE_CONSTRAINT)
      ++refusees_;
    else
      echec(copie_, rc, table_);
  }

  void copier() {
    std::vector<Valeur> valeurs;
    for (const LigneTrouvee& l : trouvee_.lignes)
      if (lire(l, valeurs)) ajouter(l, valeurs);
  }

  long long copiees() const { return copiees_; }
  long long refusees() const { return refusees_; }
  long long invalides() const { return invalides_; }
  // Position of a column among the values of a row, -1 when the rows have none of that name.
  int position(const QString& nom) const {
    const auto& c = trouvee_.forme.colonnes;
    for (std::size_t i = 0; i < c.size(); ++i)
      if (c[i].nom.compare(nom, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }

 private:
  Requete& ajout() {
    if (!ajout_) {
      QStringList ecrits{alias_.isEmpty() ? QStringLiteral("rowid") : quoteIdent(alias_)};
      for (const QString& c : destination_)
        if (!c.isEmpty()) ecrits << quoteIdent(c);
      ajout_ =
          std::make_unique<Requete>(copie_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(quoteIdent(table_), ecrits.join(QLatin1Char(',')),
                                                     QStringLiteral("?,").repeated(int(ecrits.size())).chopped(1)));
    }
    return *ajout_;
  }

  LecturePages& pages_;
  sqlite3* copie_;
  QString table_;
  const TableTrouvee& trouvee_;
  QString alias_;
  QStringList destination_;  // per value of a row: the copy's column, empty when it has none
  std::unique_ptr<Requete> ajout_;
  long long copiees_ = 0, refusees_ = 0, invalides_ = 0;
};

// A file from before the one-loan rule may lend a document twice; the copy keeps one
// current loan per document, the earliest: by the loan date the history gives for its
// member and document (the latest there, the current loan being the last made), then by
// row number. Returns how many loan rows were left out.
long long copierPrets(CopieTable& t, const TableTrouvee& trouvee, sqlite3* copie, int encodage) {
  struct Pret {
    LigneTrouvee ligne;
    std::vector<Valeur> valeurs;
    QString date;
    bool dateConnue = false;
  };
  std::vector<Pret> prets;
  for (const LigneTrouvee& l : trouvee.lignes) {
    Pret p{l, {}, {}, false};
    if (t.lire(l, p.valeurs)) prets.push_back(std::move(p));
  }
  const int livre = t.position(QStringLiteral("no_livre")), adher = t.position(QStringLiteral("No_adher"));
  const auto document = [&](const Pret& p) -> const Valeur* {
    return livre >= 0 && std::size_t(livre) < p.valeurs.size() && p.valeurs[std::size_t(livre)].type == Valeur::Entier
               ? &p.valeurs[std::size_t(livre)]
               : nullptr;
  };
  std::map<std::int64_t, int> parDocument;
  for (const Pret& p : prets)
    if (const Valeur* v = document(p)) ++parDocument[v->entier];
  if (std::none_of(parDocument.begin(), parDocument.end(), [](const auto& e) { return e.second > 1; })) {
    for (const Pret& p : prets) t.ajouter(p.ligne, p.valeurs);
    return 0;
  }
  const bool historique = existe(copie, QStringLiteral("AdherDoc"));
  std::optional<Requete> date;
  if (historique)
    date.emplace(copie, QStringLiteral("SELECT max(\"Date_Pret\") FROM \"AdherDoc\" WHERE \"Adher\" = ?1 AND "
                                       "\"no_livre\" = ?2"));
  for (Pret& p : prets) {
    const Valeur* v = document(p);
    if (!v || parDocument[v->entier] < 2 || !date || adher < 0 || std::size_t(adher) >= p.valeurs.size()) continue;
    sqlite3_stmt* st = date->st();
    lierValeur(st, 1, p.valeurs[std::size_t(adher)], encodage);
    lierValeur(st, 2, *v, encodage);
    const QVariantList r = date->lignes();
    if (!r.isEmpty() && !r.first().isNull()) {
      p.date = r.first().toString();
      p.dateConnue = true;
    }
  }
  // Per document, the loans in the order of their dates (an unknown date last), then of
  // their row numbers; the first is kept.
  std::vector<const Pret*> ordre;
  for (const Pret& p : prets) ordre.push_back(&p);
  std::stable_sort(ordre.begin(), ordre.end(), [&](const Pret* a, const Pret* b) {
    const Valeur *da = document(*a), *db = document(*b);
    if (!da || !db) return bool(da) < bool(db);
    if (da->entier != db->entier) return da->entier < db->entier;
    if (a->dateConnue != b->dateConnue) return a->dateConnue;
    if (a->date != b->date) return a->date < b->date;
    return a->ligne.rowid < b->ligne.rowid;
  });
  std::vector<const Pret*> gardes;
  long long ecartes = 0;
  const Valeur* precedent = nullptr;
  for (const Pret* p : ordre) {
    const Valeur* v = document(*p);
    if (v && precedent && v->entier == precedent->entier) {
      ++ecartes;
      continue;
    }
    precedent = v;
    gardes.push_back(p);
  }
  std::sort(gardes.begin(), gardes.end(), [](const Pret* a, const Pret* b) { return a->ligne.rowid < b->ligne.rowid; });
  for (const Pret* p : gardes) t.ajouter(p->ligne, p->valeurs);
  return ecartes;
}

// The steps of the index rebuild (by their place among the settings screen's check boxes),
// their tables, and the column by which their rows name a document.
struct Groupe {
  int etape;
  std::initializer_list<const char*> tables;
  const char* table;
  const char* colonneDocument;
};

const Groupe kGroupes[] = {
    {0, {"cllti"}, "cllti", "Adrliv"},
    {1, {"Auteur", "cllau", "cllar"}, "cllau", "no_livre"},
    {2, {"Editeur", "clled"}, "clled", "no_livre"},
    {3, {"Collection", "cllco"}, "cllco", "no_livre"},
    {4, {"Matière", "cllma", "cllmr"}, "cllma", "no_livre"},
    {5, {"cllcg"}, "cllcg", "no_livre"},
    {6, {"cllrf"}, "cllrf", "no_livre"},
    {7, {"cldrf"}, "cldrf", "no_livre"},
    {8, {"Localisation", "cllst"}, "cllst", "no_livre"},
    {9, {"cllor"}, "cllor", "no_livre"},
    {10, {"Pret"}, "Pret", "no_livre"},
    {11, {"reservation"}, "reservation", "no_livre"},
};

// A derived table of the copy is to be rebuilt when rows of its group were not copied, or
// it names documents that are not in the copy.
void verifierDerivees(sqlite3* db, Recopie& r) {
  const auto nomme = [](const auto& liste, const char* t) {
    return std::any_of(liste.begin(), liste.end(), [&](const auto& p) { return p.table == QString::fromUtf8(t); });
  };
  for (const Groupe& g : kGroupes) {
    bool aRefaire = std::any_of(g.tables.begin(), g.tables.end(), [&](const char* t) {
      return nomme(r.perdues, t) || nomme(r.invalides, t) || nomme(r.doublons, t);
    });
    const QString table = QString::fromUtf8(g.table);
    if (table == QLatin1String("Pret") && r.pretsEcartes > 0) aRefaire = true;
    if (!aRefaire && existe(db, table)) {
      Requete q(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (SELECT \"No_int_livre\" FROM \"Livre\")")
                        .arg(quoteIdent(table), quoteIdent(QString::fromUtf8(g.colonneDocument))));
      aRefaire = q.lignes().value(0).toLongLong() > 0;
    }
    const LegendeEtape& l = kLegendesReconstruction[g.etape];
    if (aRefaire) r.aReconstruire.push_back({QString::fromUtf8(l.francais), QString::fromUtf8(l.anglais)});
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

// How many documents, members and loans the file held by its own counters and indexes
// (the copy holds the counter rows as the file had them), against how many the copy holds.
// Where the count of lost rows was not exact, the difference is a floor.
void compterEffectifs(sqlite3* copie, const LecturePages& pages, Recopie& r) {
  const bool compteurs = existe(copie, QStringLiteral("stat_fonds")) && existe(copie, QStringLiteral("statistiques"));
  const auto nombre = [&](const char* sql) {
    return compteurs ? Requete(copie, QString::fromUtf8(sql)).lignes().value(0).toLongLong() : 0;
  };
  const struct {
    const char* table;
    const char* compteurs;
  } effectifs[] = {
      {"Livre",
       "SELECT total(coalesce(\"nb_livre_jeune\", 0) + coalesce(\"nb_livre_adulte\", 0)) FROM "
       "\"stat_fonds\" WHERE \"support\" <> '0'"},
      {"adher",
       "SELECT total(coalesce(\"nb_livre_jeune\", 0) + coalesce(\"nb_livre_adulte\", 0)) FROM "
       "\"stat_fonds\" WHERE \"support\" = '0'"},
      {"Pret",
       "SELECT max((SELECT total(\"Nb_Livre\") FROM \"statistiques\" WHERE \"année\" = 'TTTT' "
       "AND \"mois\" = '00' AND \"genre_dewey\" = 'TTT'), (SELECT count(*) FROM \"Livre\" WHERE "
       "\"Emprunteur\" > 0))"},
  };
  for (const auto& e : effectifs) {
    const QString table = QString::fromUtf8(e.table);
    const TableTrouvee* t = pages.table(table);
    if (!t || !existe(copie, table)) continue;
    Effectif f{
        table,
        Requete(copie, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(table))).lignes().value(0).toLongLong(),
        0, std::max(t->nommees, nombre(e.compteurs))};
    for (const LignesDeTable& l : r.doublons) f.ecartees += l.table == table ? l.nombre : 0;
    if (table == QLatin1String("Pret")) f.ecartees += r.pretsEcartes;
    r.effectifs.push_back(f);
    auto p = std::find_if(r.perdues.begin(), r.perdues.end(), [&](const LignesPerdues& l) { return l.table == table; });
    if (p != r.perdues.end() && p->compte == Compte::Exact) continue;
    long long invalides = 0;
    for (const LignesDeTable& l : r.invalides) invalides += l.table == table ? l.nombre : 0;
    const long long manque = f.attendues - f.copiees - f.ecartees - invalides;
    if (manque <= 0) continue;
    if (p == r.perdues.end()) p = r.perdues.insert(r.perdues.end(), {table, 0, Compte::AuMoins});
    if (p->compte == Compte::Inconnu || manque > p->nombre) *p = {table, std::max(manque, p->nombre), Compte::AuMoins};
  }
}

}  // namespace

QString NomDeTable(const QString& table) {
  static const struct {
    const char* table;
    const char* francais;
    const char* anglais;
  } noms[] = {
      {"Paramètres", "paramètres", "settings"},
      {"Livre", "documents", "documents"},
      {"cllti", "index des titres", "title index"},
      {"Auteur", "auteurs", "authors"},
      {"cllau", "liens des auteurs", "author links"},
      {"Matière", "matières", "subjects"},
      {"cllma", "liens des matières", "subject links"},
      {"Collection", "collections", "series"},
      {"cllco", "liens des collections", "series links"},
      {"Editeur", "éditeurs", "publishers"},
      {"clled", "liens des éditeurs", "publisher links"},
      {"genre", "codes de classement", "class codes"},
      {"cllcg", "liens des classements", "class links"},
      {"classif", "Dewey des livres", "book Dewey numbers"},
      {"cllrf", "liens Dewey des livres", "book Dewey links"},
      {"classifd", "Dewey des audiovisuels", "audiovisual Dewey numbers"},
      {"cldrf", "liens Dewey des audiovisuels", "audiovisual Dewey links"},
      {"Autre_titre", "autres titres", "other titles"},
      {"cllst", "liens des localisations", "storage place links"},
      {"Localisation", "localisations", "storage places"},
      {"adher", "adhérents", "members"},
      {"Pret", "prêts", "loans"},
      {"Support", "supports", "media"},
      {"textes", "textes", "free texts"},
      {"AdherDoc", "historique des prêts", "loan history"},
      {"reservation", "réservations", "reservations"},
      {"cllar", "renvois d'auteurs", "author see-references"},
      {"cllmr", "renvois de matières", "subject see-references"},
      {"cllor", "liens des appartenances", "owner links"},
      {"statistiques", "statistiques", "statistics"},
      {"stat_fonds", "statistiques du fonds", "holdings statistics"},
  };
  for (const auto& n : noms)
    if (QString::fromUtf8(n.table).compare(table, Qt::CaseInsensitive) == 0)
      return core::FrEn(QString::fromUtf8(n.francais), QString::fromUtf8(n.anglais));
  return core::FrEn(QStringLiteral("autre table"), QStringLiteral("other table"));
}

Recopie RecopierLignes(sqlite3* source, sqlite3* copie) {
  Recopie r;
  const SourceMoteur fichier(source);
  LecturePages pages(fichier, FormesDuSchema(core::TexteSchema()));
  TransactionCopie transaction(copie);
  // The current loans last: the history, already copied, dates them.
  std::vector<QString> ordre;
  for (const char* nom : core::kTables)
    if (QString::fromUtf8(nom) != QLatin1String("Pret")) ordre.push_back(QString::fromUtf8(nom));
  ordre.push_back(QStringLiteral("Pret"));
  for (const QString& table : ordre) {
    const TableTrouvee* trouvee = pages.table(table);
    // A table the file does not have (an older catalogue) has no row to lose.
    if (!trouvee || !existe(copie, table)) continue;
    CopieTable t(pages, copie, table, *trouvee);
    if (table == QLatin1String("Pret")) r.pretsEcartes = copierPrets(t, *trouvee, copie, pages.encodage());
    else t.copier();
    r.lignes += t.copiees();
    if (trouvee->perdues > 0 || trouvee->compte == Compte::Inconnu)
      r.perdues.push_back({table, trouvee->perdues, trouvee->compte});
    if (const long long n = trouvee->invalides + t.invalides()) r.invalides.push_back({table, n});
    if (const long long n = trouvee->doublons + t.refusees()) r.doublons.push_back({table, n});
  }
  r.ambigues = pages.ambigues();
  r.tablesAmbigues = pages.tablesAmbigues();
  r.pagesManquantes = pages.pagesManquantes();
  r.pagesIllisibles = pages.pagesIllisibles();
  r.enteteDetruit = pages.enteteDetruit();
  compterEffectifs(copie, pages, r);
  // The rows keep the keys they were written with: the copy says which version they are,
  // so that an older catalogue has its keys made again at its next open.
  Requete(copie, QStringLiteral("PRAGMA user_version = %1").arg(pages.versionUtilisateur())).lignes();
  transaction.valider();
  verifierDerivees(copie, r);
  return r;
}

}  // namespace maintenance
