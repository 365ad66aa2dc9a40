#include "maintenance/row_copy.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "core/catalogue_tables.h"
#include "core/database.h"
#include "core/schema_text.h"
#include "core/settings.h"
#include "maintenance/rebuild.h"
#include "platform/db/database.h"
#include "platform/db/engine_file.h"
#include "platform/db/raw_statement.h"
#include "platform/runtime_error.h"

namespace maintenance {

namespace {

using platform::RuntimeError;
using platform::db::quoteIdent;

using platform::db::RawStatement;

bool existe(sqlite3* db, const QString& table) {
  RawStatement q(db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"));
  return q.bind(1, table).step();
}

long long nombre(sqlite3* db, const QString& sql) { return RawStatement(db, sql).firstColumn().value(0).toLongLong(); }

void lierValeur(sqlite3_stmt* st, int i, const Valeur& v) {
  switch (v.type) {
    case Valeur::Nul: sqlite3_bind_null(st, i); break;
    case Valeur::Entier: sqlite3_bind_int64(st, i, v.entier); break;
    case Valeur::Reel: sqlite3_bind_double(st, i, v.reel); break;
    case Valeur::Texte:
      sqlite3_bind_text64(st, i, v.octets.constData(), sqlite3_uint64(v.octets.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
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
    RawStatement& a = ajout();
    a.bind(1, static_cast<long long>(l.rowid));
    int p = 2;
    for (std::size_t i = 0; i < valeurs.size(); ++i)
      if (!destination_[qsizetype(i)].isEmpty()) lierValeur(a.get(), p++, valeurs[i]);
    if (a.tryRun())
      ++copiees_;
    else
      ++refusees_;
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
  RawStatement& ajout() {
    if (!ajout_) {
      QStringList ecrits{alias_.isEmpty() ? QStringLiteral("rowid") : quoteIdent(alias_)};
      for (const QString& c : destination_)
        if (!c.isEmpty()) ecrits << quoteIdent(c);
      ajout_ = std::make_unique<RawStatement>(copie_,
                                              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(quoteIdent(table_), ecrits.join(QLatin1Char(',')),
                                                       QStringLiteral("?,").repeated(int(ecrits.size())).chopped(1)),
                                              table_);
    }
    return *ajout_;
  }

  LecturePages& pages_;
  sqlite3* copie_;
  QString table_;
  const TableTrouvee& trouvee_;
  QString alias_;
  QStringList destination_;  // per value of a row: the copy's column, empty when it has none
  std::unique_ptr<RawStatement> ajout_;
  long long copiees_ = 0, refusees_ = 0, invalides_ = 0;
};

// A file from before the one-loan rule may lend a document twice; the copy keeps one
// current loan per document, the earliest: by the loan date the history gives for its
// member and document (the latest there, the current loan being the last made), then by
// row number. Returns how many loan rows were left out.
long long copierPrets(CopieTable& t, const TableTrouvee& trouvee, sqlite3* copie) {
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
  std::optional<RawStatement> date;
  if (historique)
    date.emplace(copie, QStringLiteral("SELECT max(\"Date_Pret\") FROM \"AdherDoc\" WHERE \"Adher\" = ?1 AND "
                                       "\"no_livre\" = ?2"));
  for (Pret& p : prets) {
    const Valeur* v = document(p);
    if (!v || parDocument[v->entier] < 2 || !date || adher < 0 || std::size_t(adher) >= p.valeurs.size()) continue;
    lierValeur(date->get(), 1, p.valeurs[std::size_t(adher)]);
    lierValeur(date->get(), 2, *v);
    const QVariantList r = date->firstColumn();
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

// A rebuild step is to be run when rows of its tables were not copied, or its link table in
// the copy names documents that are not in the copy.
void verifierDerivees(sqlite3* db, Recopie& r) {
  const auto nomme = [](const auto& liste, const char* t) {
    return std::any_of(liste.begin(), liste.end(), [&](const auto& p) { return p.table == QString::fromUtf8(t); });
  };
  for (int etape = 1; etape <= kNbEtapesReconstruction; ++etape) {
    bool aRefaire = false;
    for (const core::TableCatalogue& t : core::TablesCatalogue())
      if (t.etape == etape && (nomme(r.perdues, t.nom) || nomme(r.invalides, t.nom) || nomme(r.doublons, t.nom)))
        aRefaire = true;
    if (etape == int(EtapeReconstruction::Prets) && r.pretsEcartes > 0) aRefaire = true;
    const core::TableCatalogue& liens = core::TableLiensEtape(etape);
    const QString table = QString::fromUtf8(liens.nom);
    if (!aRefaire && existe(db, table))
      aRefaire = nombre(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (SELECT \"No_int_livre\" FROM \"Livre\")")
                                .arg(quoteIdent(table), quoteIdent(QString::fromUtf8(liens.colonneDocument)))) > 0;
    const LegendeEtape& l = kLegendesReconstruction[etape - 1];
    if (aRefaire) r.aReconstruire.push_back({QString::fromUtf8(l.francais), QString::fromUtf8(l.anglais)});
  }
}

// The copy's one transaction, rolled back unless it was committed.
class TransactionCopie {
 public:
  explicit TransactionCopie(sqlite3* db) : db_(db) { platform::db::execOn(db_, QStringLiteral("BEGIN IMMEDIATE")); }
  ~TransactionCopie() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void valider() { platform::db::execOn(db_, QStringLiteral("COMMIT")); }

 private:
  sqlite3* db_;
};

// A table whose tree the reader read whole is checked once more against the engine's own
// reading of the same tree: rows it reads beyond those the reader found are lost, at least. A
// read the damage stops counts the rows read before it.
void controlerParMoteur(sqlite3* source, const QString& table, const TableTrouvee& trouvee, Recopie& r) {
  long long lues = 0;
  try {
    RawStatement q(source, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(quoteIdent(table)));
    if (q.step()) lues = q.integer(0);
  } catch (const RuntimeError&) {
    try {
      RawStatement q(source, QStringLiteral("SELECT 1 FROM %1 NOT INDEXED").arg(quoteIdent(table)));
      while (q.step()) ++lues;
    } catch (const RuntimeError&) {
    }
  }
  const long long manque = lues - qsizetype(trouvee.lignes.size()) - trouvee.invalides - trouvee.doublons;
  if (manque > 0) r.perdues.push_back({table, manque, Compte::AuMoins});
}

// How many documents, members and loans the file held by its own counters and indexes
// (the copy holds the counter rows as the file had them), against how many the copy holds.
// Where they say more were lost than the count of lost rows, even one the indexes made, the
// difference is a floor.
void compterEffectifs(sqlite3* copie, const LecturePages& pages, Recopie& r) {
  const bool compteurs = existe(copie, QStringLiteral("stat_fonds")) && existe(copie, QStringLiteral("statistiques"));
  const auto selonCompteurs = [&](const char* sql) {
    return compteurs ? nombre(copie, QString::fromUtf8(sql)) : 0;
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
        nombre(copie, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(table))),
        0, std::max(t->nommees, selonCompteurs(e.compteurs))};
    for (const LignesDeTable& l : r.doublons) f.ecartees += l.table == table ? l.nombre : 0;
    if (table == QLatin1String("Pret")) f.ecartees += r.pretsEcartes;
    auto p = std::find_if(r.perdues.begin(), r.perdues.end(), [&](const LignesPerdues& l) { return l.table == table; });
    long long invalides = 0;
    for (const LignesDeTable& l : r.invalides) invalides += l.table == table ? l.nombre : 0;
    // The file held at least what the copy holds, left out, and knows lost.
    f.attendues =
        std::max(f.attendues, f.copiees + f.ecartees + invalides + (p != r.perdues.end() ? p->nombre : 0));
    r.effectifs.push_back(f);
    const long long manque = f.attendues - f.copiees - f.ecartees - invalides;
    if (manque <= 0) continue;
    if (p == r.perdues.end()) p = r.perdues.insert(r.perdues.end(), {table, 0, Compte::AuMoins});
    if (p->compte == Compte::Inconnu || manque > p->nombre) *p = {table, std::max(manque, p->nombre), Compte::AuMoins};
  }
}

// The numbers the file's own unique index of `table` names, read through the engine from
// the index alone (no page of the table is read); none when the engine cannot read it.
std::optional<std::vector<long long>> numerosDuFichier(sqlite3* source, const char* table, const char* colonne,
                                                       const char* index) {
  try {
    RawStatement q(source, QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3 WHERE %1 IS NOT NULL")
                               .arg(quoteIdent(QString::fromUtf8(colonne)), quoteIdent(QString::fromUtf8(table)),
                                    quoteIdent(QString::fromUtf8(index))));
    std::vector<long long> r;
    while (q.step()) r.push_back(q.integer(0));
    return r;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// What the lost members and documents leave behind in the copy: current loans, reservations
// and queue places that name a member or document it does not hold (the program never
// leaves one when it deletes them), and history rows that name one the file held, by its
// indexes, or that those name. Documents on loan without a current loan are counted too.
void compterOrphelins(sqlite3* source, sqlite3* copie, Recopie& r) {
  const auto perdue = [&r](const char* table) {
    return std::any_of(r.perdues.begin(), r.perdues.end(), [&](const LignesPerdues& p) { return p.table == QLatin1String(table); });
  };
  const auto executer = [copie](const QString& sql) { RawStatement(copie, sql).firstColumn(); };
  executer(QStringLiteral("CREATE TEMP TABLE \"perdus\" (\"sorte\" INTEGER, \"numero\" INTEGER, PRIMARY KEY "
                          "(\"sorte\", \"numero\")) WITHOUT ROWID"));
  const struct {
    int sorte;
    const char *table, *colonne, *index;
  } sortes[] = {{1, "adher", "no_int_adher", "ix_adher_no_int_adher"}, {2, "Livre", "No_int_livre", "ix_Livre_No_int_livre"}};
  for (const auto& s : sortes) {
    const auto numeros = numerosDuFichier(source, s.table, s.colonne, s.index);
    bool lus = bool(numeros);
    if (lus) {
      RawStatement ajout(copie, QStringLiteral("INSERT OR IGNORE INTO temp.\"perdus\" VALUES (?, ?)"));
      for (const long long n : *numeros) ajout.bind(1, s.sorte).bind(2, n).tryRun();
      // An index read at face value is believed only where it names every row the copy holds.
      lus = nombre(copie, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND %2 NOT IN (SELECT \"numero\" "
                                         "FROM temp.\"perdus\" WHERE \"sorte\" = %3)")
                              .arg(quoteIdent(QString::fromUtf8(s.table)), quoteIdent(QString::fromUtf8(s.colonne)))
                              .arg(s.sorte)) == 0;
      if (!lus) executer(QStringLiteral("DELETE FROM temp.\"perdus\" WHERE \"sorte\" = %1").arg(s.sorte));
    }
    if (!lus && perdue(s.table)) r.orphelins.historiqueAuMoins = true;
  }
  executer(QStringLiteral(
      "INSERT OR IGNORE INTO temp.\"perdus\" SELECT 1, \"No_adher\" FROM \"Pret\" UNION SELECT 1, \"No_adher\" FROM "
      "\"reservation\" UNION SELECT 1, \"Emprunteur\" FROM \"Livre\" UNION SELECT 1, \"AdhResa1\" FROM \"Livre\" "
      "UNION SELECT 1, \"AdhResa2\" FROM \"Livre\" UNION SELECT 1, \"AdhResa3\" FROM \"Livre\" UNION SELECT 1, "
      "\"AdhResa4\" FROM \"Livre\" UNION SELECT 1, \"AdhResa5\" FROM \"Livre\" UNION SELECT 2, \"no_livre\" FROM "
      "\"Pret\" UNION SELECT 2, \"no_livre\" FROM \"reservation\""));
  executer(QStringLiteral(
      "DELETE FROM temp.\"perdus\" WHERE \"numero\" IS NULL OR \"numero\" <= 0 OR (\"sorte\" = 1 AND \"numero\" IN "
      "(SELECT \"no_int_adher\" FROM \"adher\")) OR (\"sorte\" = 2 AND \"numero\" IN (SELECT \"No_int_livre\" FROM "
      "\"Livre\"))"));
  static const QString membres = QStringLiteral("(SELECT \"numero\" FROM temp.\"perdus\" WHERE \"sorte\" = 1)");
  static const QString documents = QStringLiteral("(SELECT \"numero\" FROM temp.\"perdus\" WHERE \"sorte\" = 2)");
  Orphelins& o = r.orphelins;
  o.prets = nombre(copie, QStringLiteral("SELECT count(*) FROM \"Pret\" WHERE \"No_adher\" IN %1 OR \"no_livre\" IN %2")
                              .arg(membres, documents));
  o.reservations = nombre(copie, QStringLiteral("SELECT count(*) FROM \"reservation\" WHERE \"No_adher\" IN %1 OR "
                                                "\"no_livre\" IN %2")
                                     .arg(membres, documents));
  o.files = nombre(copie, QStringLiteral("SELECT count(*) FROM (SELECT \"AdhResa1\" AS m FROM \"Livre\" UNION ALL "
                                         "SELECT \"AdhResa2\" FROM \"Livre\" UNION ALL SELECT \"AdhResa3\" FROM "
                                         "\"Livre\" UNION ALL SELECT \"AdhResa4\" FROM \"Livre\" UNION ALL SELECT "
                                         "\"AdhResa5\" FROM \"Livre\") WHERE m IN %1")
                              .arg(membres));
  o.historique = nombre(copie, QStringLiteral("SELECT count(*) FROM \"AdherDoc\" WHERE \"Adher\" IN %1 OR "
                                              "\"no_livre\" IN %2")
                                   .arg(membres, documents));
  executer(QStringLiteral("DROP TABLE temp.\"perdus\""));
  r.pretesSansPret =
      nombre(copie, QStringLiteral("SELECT count(*) FROM \"Livre\" WHERE \"dispo\" = '2' AND \"No_int_livre\" NOT IN "
                                   "(SELECT \"no_livre\" FROM \"Pret\" WHERE \"no_livre\" IS NOT NULL)"));
}

}  // namespace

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
    if (table == QLatin1String("Pret")) r.pretsEcartes = copierPrets(t, *trouvee, copie);
    else t.copier();
    r.lignes += t.copiees();
    if (trouvee->perdues > 0 || trouvee->compte == Compte::Inconnu)
      r.perdues.push_back({table, trouvee->perdues, trouvee->compte});
    if (const long long n = trouvee->invalides + t.invalides()) r.invalides.push_back({table, n});
    if (const long long n = trouvee->doublons + t.refusees()) r.doublons.push_back({table, n});
    if (trouvee->sansControle) r.sansControle << table;
    if (trouvee->entiere && trouvee->perdues == 0) controlerParMoteur(source, table, *trouvee, r);
  }
  r.ambigues = pages.ambigues();
  r.tablesAmbigues = pages.tablesAmbigues();
  r.pagesManquantes = pages.pagesManquantes();
  r.pagesIllisibles = pages.pagesIllisibles();
  r.enteteDetruit = pages.enteteDetruit();
  compterEffectifs(copie, pages, r);
  // The rows keep the keys they were written with: the copy says which version they are,
  // so that an older catalogue has its keys made again at its next open.
  RawStatement(copie, QStringLiteral("PRAGMA user_version = %1").arg(pages.versionUtilisateur())).firstColumn();
  transaction.valider();
  verifierDerivees(copie, r);
  compterOrphelins(source, copie, r);
  return r;
}

}  // namespace maintenance
