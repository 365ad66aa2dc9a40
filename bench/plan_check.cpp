#include "plan_check.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/statistics.h"
#include "generator.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace benchsupport {

namespace {

// A statement of our own, outside the connection's statement cache, so that it is not
// itself among the statements checked.
std::vector<QStringList> lignes(sqlite3* h, const QByteArray& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot prepare %s: %s\n", sql.constData(), sqlite3_errmsg(h));
    std::abort();
  }
  std::vector<QStringList> r;
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList l;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    r.push_back(l);
  }
  sqlite3_finalize(st);
  return r;
}

// The table a plan line scans ("SCAN t", "SCAN TABLE t", "SCAN t USING INDEX ..."), or "".
QString tableParcourue(const QString& detail) {
  if (!detail.startsWith(QLatin1String("SCAN "))) return {};
  QString reste = detail.mid(5);
  if (reste.startsWith(QLatin1String("TABLE "))) reste = reste.mid(6);
  return reste.section(QLatin1Char(' '), 0, 0);
}

// The queries a user's work runs, on the catalogue as it stands; all undone at the end.
void exercer(int documents) {
  using namespace core;
  platform::db::Transaction t(db());
  Generateur g(documents, 0xC4EC4ull);
  const DocumentSynthetique d = g.suivant();
  const long long doc = EnregistrerDocument(d);

  int n = 0;
  const QString cleAuteur = CalculerComp(d.auteurs[0], 20, 0);
  RechercherAuteurs(cleAuteur, d.roles[0], 21, n);
  const long long noAuteur = n > 0 ? ResultatA.number(QStringLiteral("No_int_auteur")) : 0;
  RechercherAuteurs(cleAuteur, {}, 20, n);
  RechercherAuteurs(cleAuteur, {}, 4, n);
  RechercherMatieres(QStringLiteral("HISTOIRE"), 20, n);
  RechercherMatieres(QStringLiteral("HIST"), 4, n);
  const long long noMatiere = n > 0 ? ResultatA.number(QStringLiteral("No_int_mat")) : 0;
  RechercherEditeurs(CalculerComp(d.editeur, 20, 0), 20, n);
  const long long noEditeur = n > 0 ? ResultatA.number(QStringLiteral("No_int_editeur")) : 0;
  RechercherEditeurs(QStringLiteral("GAL"), 3, n);
  RechercherCollections(QStringLiteral("FOLIO"), 20, n);
  const long long noCollection = n > 0 ? ResultatA.number(QStringLiteral("No_int_collec")) : 0;
  RechercherCollections(QStringLiteral("BIB"), 3, n);
  RechercherDeweyLivre(QStringLiteral("843"), 9, n);
  const long long noDewey = n > 0 ? ResultatA.number(QStringLiteral("No_int_dewey")) : 0;
  RechercherDeweyLivre(QStringLiteral("84"), 2, n);
  RechercherDeweyAudiovisuel(QStringLiteral("780"), 9, n);
  RechercherDeweyAudiovisuel(QStringLiteral("78"), 2, n);
  RechercherGenres(QStringLiteral("R"), n);
  RechercherLocalisations(QStringLiteral("ADU"), 15, n);
  const long long noLieu = n > 0 ? ResultatA.number(QStringLiteral("no_int_lieu")) : 0;
  RechercherLocalisations(QStringLiteral("A"), 1, n);

  OuvrirLiensAuteur(noAuteur, n);
  OuvrirLiensMatiere(noMatiere, n);
  OuvrirLiensEditeur(noEditeur, n);
  OuvrirLiensCollection(noCollection, n);
  OuvrirLiensLocalisation(noLieu, 0, n);
  OuvrirLiensLocalisation(noLieu, doc, n);

  // A title search by key prefix and a bar-code look-up, as the search screens run them.
  const QString prefixe = CalculerComp(d.titre, 60, 1).left(4);
  QVariantList p{prefixe};
  QString where = QStringLiteral("\"titre\" >= ?");
  if (const auto borne = platform::db::prefixUpperBound(prefixe)) {
    where += QStringLiteral(" AND \"titre\" < ?");
    p << *borne;
  }
  db().select(QStringLiteral("cllti"), where, p, QStringLiteral("\"titre\""), platform::db::Recordset::Mode::Snapshot)
      .count();
  db().select(QStringLiteral("Livre"), QStringLiteral("\"codbarre\" = ?"), {d.codbarre}).count();

  NoLivreCourant = doc;
  LireFicheLivre();
  IndiceTravail = doc;
  TitreCourant = QStringLiteral("Autre titre");
  AuteurCourant = d.auteurs[0];
  CodauteurCourant = QStringLiteral("A");
  NoSeqTitre = 0;
  CreerAutreTitre();
  LireAutresTitres(n);
  SupprimerAutreTitre();
  SupprimerIndexTitre(CalculerComp(d.titre, 60, 1), CalculerComp(d.auteurs[0], 20, 0), QStringLiteral(" "),
                      QStringLiteral("0"), doc);

  SupprimerLienAuteur(noAuteur, doc);
  SupprimerLienMatiere(noMatiere, doc);
  SupprimerLienEditeur(noEditeur, doc);
  SupprimerLienCollection(noCollection, doc);
  SupprimerLienDeweyLivre(noDewey, doc);
  SupprimerLienDeweyAudiovisuel(noDewey, doc);
  SupprimerLienGenre(CalculerComp(d.codegenre, 3, 0), doc);
  LieustockCourant = Pad(QStringLiteral("ADU"), 15);
  SupprimerLienLocalisation();
  OrigineCourante = QStringLiteral("D");
  SupprimerLienOrigine();
  SupprimerAuteur(noAuteur);
  SupprimerMatiere(noMatiere);
  SupprimerEditeur(noEditeur);
  SupprimerCollection(noCollection);

  // The lending desk's shared look-ups and counters: a member by number, a document by bar
  // code, a loan and a return counted (the desk's own statements: bench/circulation_bench).
  AjouterLigne(QStringLiteral("adher"), {{"no_int_adher", -1}, {"Typadher", QStringLiteral("A")}});
  NoAdherentCourant = -1;
  LireAdherent();
  long long trouve = 0;
  QString titre, auteur;
  RechercherCodeBarre(d.codbarre, trouve, titre, auteur, n);
  LireFicheLivre();
  for (const char* mode : {"S", "E"})
    MajStatistiquesPret(QString::fromLatin1(mode), LivreCourant.str(QStringLiteral("support")),
                        LivreCourant.str(QStringLiteral("Section")),
                        ClasseStatistique(LivreCourant.str(QStringLiteral("codegenre")), LivreCourant.str(QStringLiteral("Dewey"))),
                        TableAdher.str(QStringLiteral("Typadher")));
  // Rolled back: the catalogue is left as generated.
}

}  // namespace

void VerifierPlans(int documents) {
  exercer(documents);
  VerifierPlansPrepares(QStringLiteral("Query plans at %1 documents").arg(documents));
}

void VerifierPlansPrepares(const QString& quoi) {
  sqlite3* h = core::db().handle();

  QSet<QString> catalogue;
  for (const char* t : core::kTables)
    if (QString::fromUtf8(t) != QStringLiteral("Paramètres"))
      catalogue.insert(platform::db::asciiLower(QString::fromUtf8(t)));
  // The word-in-title index holds a row per title: reading it whole is a scan like any other.
  catalogue.insert(QStringLiteral("cllti_mots"));

  std::vector<std::pair<QByteArray, sqlite3_stmt*>> instructions;
  for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
    instructions.emplace_back(QByteArray(sqlite3_sql(st)), st);

  const bool tout = qgetenv("LEXORA_BENCH_PLANS") == "1";
  int verifiees = 0;
  QStringList tris;
  for (const auto& [sql, st] : instructions) {
    // Schema statements (a batch setting the word index's triggers aside and back) have no
    // plan, and a CREATE cannot be explained while its object exists.
    if (sql.startsWith("CREATE ") || sql.startsWith("DROP ")) continue;
    const auto plan = lignes(h, "EXPLAIN QUERY PLAN " + sql);
    if (plan.empty()) continue;  // BEGIN, SAVEPOINT, PRAGMA...
    ++verifiees;
    QString texte;
    QString parcourue;
    for (const auto& l : plan) {
      const QString detail = l.value(3);
      texte += QStringLiteral("    ") + detail + QLatin1Char('\n');
      const QString table = tableParcourue(detail);
      // A virtual table is served when its own index takes a constraint: the text after
      // "VIRTUAL TABLE INDEX n:" names them (full-text MATCH "M", rowid "="); none is a scan.
      const qsizetype v = detail.indexOf(QLatin1String(" VIRTUAL TABLE INDEX "));
      const bool servie = v >= 0 && (detail.mid(v).section(QLatin1Char(':'), 1).contains(QLatin1Char('M')) ||
                                     detail.mid(v).section(QLatin1Char(':'), 1).contains(QLatin1Char('=')));
      if (!table.isEmpty() && !servie && catalogue.contains(platform::db::asciiLower(table))) parcourue = table;
      if (detail.contains(QLatin1String("TEMP B-TREE"))) tris << QString::fromUtf8(sql);
    }
    if (tout) std::fprintf(stderr, "%s\n%s", sql.constData(), qPrintable(texte));
    if (parcourue.isEmpty()) continue;
    // Emptying a table (the index rebuild's steps) goes through every row by definition.
    if (sql.startsWith("DELETE FROM ") && !sql.contains(" WHERE ")) continue;
    std::fprintf(stderr, "\nFULL SCAN of catalogue table %s:\n  %s\n%s  (%d rows stepped in full scans so far)\n",
                 qPrintable(parcourue), sql.constData(), qPrintable(texte),
                 sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0));
    std::abort();
  }
  std::fprintf(stderr, "%s: %d statements, no scan of a catalogue table\n", qPrintable(quoi), verifiees);
  tris.removeDuplicates();
  for (const QString& s : tris) std::fprintf(stderr, "  note: sorts its rows: %s\n", qPrintable(s));
}

void DecrireCatalogue() {
  sqlite3* h = core::db().handle();
  QString ligne = QStringLiteral("  rows:");
  for (const char* t : {"Livre", "cllti", "Auteur", "cllau", "Matière", "cllma", "Editeur", "clled", "Collection",
                        "cllco", "Genre", "cllcg", "classif", "cllrf", "Localisation", "cllst", "cllor"}) {
    const auto r = lignes(h, QByteArray("SELECT COUNT(*) FROM \"") + t + '"');
    ligne += QStringLiteral(" %1 %2").arg(QString::fromUtf8(t), r.at(0).at(0));
  }
  std::fprintf(stderr, "%s\n", qPrintable(ligne));
}

}  // namespace benchsupport
