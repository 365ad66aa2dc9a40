// The searches on synthetic catalogues of 10,000 and 100,000 documents: title and
// word-in-title searches, a heading search from a picked completion line, a completion
// reload, a two-line "and"/"or" combination, and the filling of the result list. None may
// grow with the catalogue: every statement they prepare goes through the plan check. Then the
// searches as a user runs them, side by side with raw SQLite.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "generator.h"
#include "plan_check.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "search/completion.h"
#include "search/listehomonymes.h"
#include "search/lookups.h"
#include "search/recherchedocumentaire.h"
#include "search/result_list.h"
#include "search/state.h"
#include "side_by_side.h"

using benchsupport::CatalogueGenere;
using benchsupport::Generateur;
using benchsupport::Brut;
using benchsupport::coteACote;
using platform::ui::Screens;

namespace {

constexpr std::size_t kJeu = 256;

// Title keys and author headings drawn as the documents were.
struct Jeu {
  std::vector<QString> titres, auteurs;
};

const Jeu& jeu(int taille) {
  static std::map<int, Jeu> jeux;
  Jeu& j = jeux[taille];
  if (j.titres.empty()) {
    Generateur g(taille, 0x5EA2C4ull);
    for (std::size_t i = 0; i < kJeu; ++i) {
      j.titres.push_back(core::CalculerComp(g.titre(), 60, 1));
      j.auteurs.push_back(g.auteur());
    }
  }
  return j;
}

// A word of `n` characters from the middle of a title key.
QString mot(const QString& cle, int n) {
  const QString t = core::Trim(cle);
  const int debut = std::max(0, int(t.size()) / 2 - n / 2);
  return t.mid(debut, n);
}

// Runs each search once and checks the plans of everything prepared, once per catalogue.
void verifier(int taille) {
  static std::set<int> faits;
  if (!faits.insert(taille).second) return;
  benchsupport::ApplicationQt();
  const Jeu& j = jeu(taille);
  int n = 0;
  search::RechercherTitre(QStringList{j.titres[0].left(4)}, n);
  // A typed beginning with an article looks up two prefixes.
  search::RechercherTitre(QStringList{j.titres[0].left(4), QStringLiteral("A ") + j.titres[0].left(4)}, n);
  for (int l : {2, 3, 6}) search::RechercherTitreContenant(mot(j.titres[1], l), n);
  search::LignesAuteurs(core::CalculerComp(j.auteurs[0], 20, 0).left(6));
  search::LignesMatieres(QStringLiteral("HISTOI"));
  search::LignesEditeurs(QStringLiteral("GALLIM"));
  search::LignesDewey(true, QStringLiteral("843"));
  search::OuvrirLiensGenre(QStringLiteral("R"), n);
  search::OuvrirLiensDeweyLivre(1, n);
  search::RechercherLivreCodeBarre(QStringLiteral("1234"), n);
  search::RechercherLivresEntreNumeros(QStringLiteral("1"), QStringLiteral("10"), n);
  search::NouvelleListe(QString());
  search::RemplirListeTrouvesLivres(n);
  search::RemplirListeTitres(search::LignesTitres(QStringList{j.titres[0].left(4)}));
  search::RemplirListeTitres(search::LignesTitres(QStringList{j.titres[0].left(4), QStringLiteral("A ") + j.titres[0].left(4)}));
  for (int l : {2, 3, 6}) search::RemplirListeTitres(search::LignesTitresContenant(mot(j.titres[1], l)));
  Screens::unload<search::ListeHomonymes>();
  Screens::flushUnloaded();
  benchsupport::VerifierPlansPrepares(QStringLiteral("Search plans at %1 documents").arg(taille));
}

void preparer(benchmark::State& state) {
  CatalogueGenere(int(state.range(0)));
  verifier(int(state.range(0)));
}

// Title search by the beginning of its key (4 characters), as the title criterion runs it.
void BM_RechercherTitre(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    int n = 0;
    search::RechercherTitre(QStringList{j.titres[i++ % kJeu].left(4)}, n);
    trouves += n;
  }
  state.counters["rows"] = benchmark::Counter(double(trouves) / double(state.iterations()));
}
BENCHMARK(BM_RechercherTitre)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A word anywhere in the titles, keys of 2, 3 and 6 characters.
void BM_RechercherTitreContenant(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  const int longueur = int(state.range(1));
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    int n = 0;
    search::RechercherTitreContenant(mot(j.titres[i++ % kJeu], longueur), n);
    trouves += n;
  }
  state.counters["rows"] = benchmark::Counter(double(trouves) / double(state.iterations()));
}
BENCHMARK(BM_RechercherTitreContenant)
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Args({10000, 3})
    ->Args({100000, 3})
    ->Args({10000, 6})
    ->Args({100000, 6})
    ->Unit(benchmark::kMillisecond);

// An author line picked from the completion list: the heading found by key and role, matched
// exactly, and its documents opened.
void BM_VedetteChoisie(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const QString& auteur = j.auteurs[i++ % kJeu];
    int n = 0;
    core::RechercherAuteurs(core::CalculerComp(auteur, 20, 0), QStringLiteral("A"), 21, n);
    long long numero = 0;
    if (n > 0) search::TrouverNoAuteur(core::Pad(auteur, 50), numero, n);
    if (numero != 0) n = int(search::DocumentsAuteur(numero).size());
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_VedetteChoisie)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The author list reloaded when the typed key reaches 6 characters.
void BM_RechargementCompletion(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto l = search::LignesAuteurs(core::CalculerComp(j.auteurs[i++ % kJeu], 20, 0).left(6));
    benchmark::DoNotOptimize(l.lignes.size());
  }
}
BENCHMARK(BM_RechargementCompletion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Two multi-criteria lines, an author and a subject, each read in number order and merged
// with "and" (range(1) = 1) or "or" (0).
void BM_DeuxLignesEtOu(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  const bool et = state.range(1) == 1;
  auto numeros = [] {
    std::vector<long long> r;
    for (int i = 0; i < core::ResultatA.count(); ++i) {
      core::ResultatA.moveTo(i);
      r.push_back(core::ResultatA.number(QStringLiteral("no_livre")));
    }
    std::sort(r.begin(), r.end());
    return r;
  };
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    int n = 0;
    core::RechercherAuteurs(core::CalculerComp(j.auteurs[i++ % kJeu], 20, 0), QStringLiteral("A"), 21, n);
    const long long auteur = n > 0 ? core::ResultatA.number(QStringLiteral("No_int_auteur")) : 0;
    core::OuvrirLiensAuteur(auteur, n);
    const auto l1 = numeros();
    core::RechercherMatieres(QStringLiteral("HISTOIRE"), 8, n);
    const long long matiere = n > 0 ? core::ResultatA.number(QStringLiteral("No_int_mat")) : 0;
    core::OuvrirLiensMatiere(matiere, n);
    const auto l2 = numeros();
    const auto r = search::CombinerListes(l1, l2, et);
    trouves += static_cast<long long>(l1.size() + l2.size());
    benchmark::DoNotOptimize(r.size());
  }
  state.counters["rows"] = benchmark::Counter(double(trouves) / double(state.iterations()));
}
BENCHMARK(BM_DeuxLignesEtOu)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// Reading range(1) title-index rows with their lines and filling the result list: the
// filter, the lines added in one batch and the progress window driven.
void BM_RemplirListe(benchmark::State& state) {
  preparer(state);
  const int lignes = int(state.range(1));
  platform::ui::ScriptedDialogs muets;
  platform::ui::setDialogs(&muets);
  core::FiltreSupport = core::FiltreFonds = 0;
  for (auto _ : state) {
    const auto titres = search::LireLignesTitres(QStringLiteral("c.rowid <= ?"), {lignes});
    const int n = int(titres.size());
    search::NouvelleListe(QStringLiteral("Titre"));
    int listes = 0;
    {
      search::PatienceListe patience(n);
      listes = search::RemplirListeTitres(titres);
    }
    benchmark::DoNotOptimize(listes);
    state.PauseTiming();
    Screens::unload<search::ListeHomonymes>();
    Screens::flushUnloaded();
    state.ResumeTiming();
  }
  platform::ui::setDialogs(nullptr);
  state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_RemplirListe)
    ->Args({10000, 1000})
    ->Args({100000, 1000})
    ->Args({10000, 5000})
    ->Args({100000, 5000})
    ->Unit(benchmark::kMillisecond);

// ---- Side by side with raw SQLite (see side_by_side.h): the same rows read, the list's
// columns of each document with them. The multi-criteria search runs through its screen,
// lines picked from their lists as a user picks them: a subject "or" an author, "and" the
// first three letters of a title.

void demarrer(int taille) {
  CatalogueGenere(taille);
  benchsupport::ApplicationQt();
  benchsupport::DialoguesScripts();
  core::FiltreSupport = core::FiltreFonds = 0;
}

void viderEcrans() {
  Screens::unload<search::ListeHomonymes>();
  Screens::unload<search::RechercheDocumentaire>();
  Screens::flushUnloaded();
  // What the program's event loop would do between two searches: without it, the events
  // posted by every screen shown pile up and each new one is compared with the whole pile.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// An empty result list, made before the clock starts: building its window is no reading.
void nouvelleListe() {
  viderEcrans();
  search::NouvelleListe(QStringLiteral("Titre"));
}

// The list line's columns of a document, as the list reads them.
#define COLONNES_LIVRE "l.support, l.Section, l.titre, l.Stitre1, l.Stitre2, l.Auteur1, l.codegenre, l.Dewey"

// A title beginning (4 characters): the title entries in key order and their documents' lines.
void BM_TitreCoteACote(benchmark::State& state) {
  const int taille = int(state.range(0));
  demarrer(taille);
  const Jeu& j = jeu(taille);
  Brut brut("SELECT c.codetit, c.NoStit, " COLONNES_LIVRE
            " FROM cllti c JOIN Livre l ON l.No_int_livre = c.Adrliv WHERE c.titre >= ? AND c.titre < ? "
            "ORDER BY c.titre");
  long long lignes = 0;
  coteACote(
      state, [](std::size_t) { nouvelleListe(); },
      [&](std::size_t i) { lignes += search::RemplirListeTitres(search::LignesTitres(QStringList{j.titres[i % kJeu].left(4)})); },
      [&](std::size_t i) {
        const QString p = j.titres[i % kJeu].left(4);
        brut.texte(1, p).texte(2, *platform::db::prefixUpperBound(p)).lire();
      });
  state.counters["lines"] = double(lignes) / double(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_TitreCoteACote)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A word of range(1) characters anywhere in the titles, and the list of its lines.
void BM_MotDuTitreCoteACote(benchmark::State& state) {
  const int taille = int(state.range(0));
  demarrer(taille);
  const Jeu& j = jeu(taille);
  Brut brut("SELECT c.titre, c.codetit, c.NoStit, " COLONNES_LIVRE
            " FROM cllti c JOIN Livre l ON l.No_int_livre = c.Adrliv "
            "WHERE c.rowid IN (SELECT rowid FROM cllti_mots WHERE cllti_mots MATCH ?) ORDER BY c.titre");
  const int longueur = int(state.range(1));
  long long lignes = 0;
  coteACote(
      state, [](std::size_t) { nouvelleListe(); },
      [&](std::size_t i) {
        lignes += search::RemplirListeTitres(search::LignesTitresContenant(mot(j.titres[i % kJeu], longueur)));
      },
      [&](std::size_t i) {
        const QByteArray m = mot(j.titres[i % kJeu], longueur).toUtf8();
        brut.texte(1, QLatin1Char('"') + QString::fromUtf8(m) + QLatin1Char('"')).lire([&](sqlite3_stmt* st) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          return t && std::string_view(t).find(m.constData()) != std::string_view::npos;
        });
      });
  state.counters["lines"] = double(lignes) / double(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_MotDuTitreCoteACote)
    ->Args({10000, 3})
    ->Args({100000, 3})
    ->Args({10000, 6})
    ->Args({100000, 6})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The plan SQLite gives `sql` on the program's connection, one line per step.
QString plan(const QByteArray& sql) {
  sqlite3_stmt* st = nullptr;
  QString r;
  if (sqlite3_prepare_v2(core::db().handle(), "EXPLAIN QUERY PLAN " + sql, -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) r += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + QLatin1Char('\n');
  sqlite3_finalize(st);
  return r;
}

// An author's links are read from their index alone, by the program and by the raw baseline
// alike: every statement prepared so far that lists them must say so.
void VerifierLiensAuteur() {
  static bool fait = false;
  if (std::exchange(fait, true)) return;
  int lues = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(core::db().handle(), nullptr); st;
       st = sqlite3_next_stmt(core::db().handle(), st)) {
    const QByteArray sql(sqlite3_sql(st));
    if (!QString::fromUtf8(sql).remove(QLatin1Char('"')).contains(QLatin1String("FROM cllau WHERE no_auteur = ? ORDER BY titrecomp")))
      continue;
    const QString p = plan(sql);
    if (!p.contains(QLatin1String("COVERING INDEX ix_cllau_no_auteur_titrecomp_no_livre"))) {
      std::fprintf(stderr, "An author's links not read from their index alone:\n  %s\n%s", sql.constData(), qPrintable(p));
      std::abort();
    }
    ++lues;
  }
  std::fprintf(stderr, "Author links: %d statements read from the index alone\n", lues);
}

// An author picked from the completion list: the headings of its key, the one matched, and
// its documents' numbers from their links.
void BM_AuteurCoteACote(benchmark::State& state) {
  const int taille = int(state.range(0));
  demarrer(taille);
  const Jeu& j = jeu(taille);
  Brut auteurs("SELECT No_int_auteur, auteur, Codauteur, auteurcomp FROM Auteur WHERE auteurcomp >= ? AND "
               "auteurcomp < ? ORDER BY auteurcomp, Codauteur, auteur");
  Brut liens("SELECT no_livre FROM cllau WHERE no_auteur = ? ORDER BY titrecomp, rowid");
  coteACote(
      state, {},
      [&](std::size_t i) {
        const QString& auteur = j.auteurs[i % kJeu];
        int n = 0;
        core::RechercherAuteurs(core::CalculerComp(auteur, 20, 0), QStringLiteral("A"), 21, n);
        long long numero = 0;
        if (n > 0) search::TrouverNoAuteur(core::Pad(auteur, 50), numero, n);
        if (numero != 0) benchmark::DoNotOptimize(search::DocumentsAuteur(numero).size());
      },
      [&](std::size_t i) {
        const QString& auteur = j.auteurs[i % kJeu];
        const QString cle = core::CalculerComp(auteur, 20, 0);
        const QByteArray texte = auteur.toUtf8();
        long long numero = 0;
        auteurs.texte(1, cle).texte(2, *platform::db::prefixUpperBound(cle)).lire([&](sqlite3_stmt* st) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          if (numero == 0 && t && std::string_view(t).substr(0, std::size_t(texte.size())) == texte.constData())
            numero = sqlite3_column_int64(st, 0);
          return true;
        });
        if (numero != 0) liens.entier(1, numero).lire();
      });
  VerifierLiensAuteur();
}
BENCHMARK(BM_AuteurCoteACote)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Three lines: a subject "or" an author, "and" three letters of a title.
struct TroisLignes {
  QString matiere, auteur, titre;  // the subject and author as listed, the title's letters
};

std::vector<TroisLignes> troisLignes(int taille) {
  std::vector<TroisLignes> r;
  const Jeu& j = jeu(taille);
  platform::db::StatementUse q(core::db(), QStringLiteral("SELECT vedette FROM \"Matière\" ORDER BY rowid LIMIT ?"),
                               {int(kJeu)});
  std::size_t i = 0;
  while (q.step()) {
    const QString matiere = platform::db::columnValue(q.get(), 0).toString();
    r.push_back({core::Trim(matiere), core::Trim(j.auteurs[i]), core::Trim(j.titres[i]).left(3)});
    ++i;
  }
  return r;
}

// Picks `choix` in line k's list after typing its first letters; false when it is not there.
bool choisir(search::RechercheDocumentaire* e, int k, const QString& critere, const QString& choix) {
  e->Choix[k]->setCurrentText(critere);
  e->Valeur[k]->setEditText(choix.left(4));
  e->DeroulerValeur(k);
  const int i = e->Valeur[k]->findText(choix, Qt::MatchStartsWith);
  if (i < 0) return false;
  e->Valeur[k]->setCurrentIndex(i);
  return true;
}

void BM_TroisCriteresCoteACote(benchmark::State& state) {
  const int taille = int(state.range(0));
  demarrer(taille);
  const auto lignes = troisLignes(taille);
  auto& dialogues = benchsupport::DialoguesScripts();
  Brut brut("WITH r(n) AS (SELECT no_livre FROM cllma WHERE no_mat = ?1 UNION ALL "
            "SELECT no_livre FROM cllau WHERE no_auteur = ?2) "
            "SELECT " COLONNES_LIVRE " FROM r JOIN Livre l ON l.No_int_livre = r.n "
            "WHERE EXISTS (SELECT 1 FROM cllti t WHERE t.Adrliv = r.n AND t.titre >= ?3 AND t.titre < ?4) "
            "ORDER BY r.n");
  long long matiere = 0, auteur = 0;
  bool pret = false;
  long long trouves = 0;
  coteACote(
      state,
      [&](std::size_t i) {
        viderEcrans();
        dialogues.clear();
        benchsupport::Repondre(platform::ui::Answer::Ok);  // the question past 200 documents
        search::NbLivresTrouves = 0;
        const TroisLignes& t = lignes[i % lignes.size()];
        auto* e = Screens::show<search::RechercheDocumentaire>();
        pret = choisir(e, 1, QStringLiteral("Subject"), t.matiere) && choisir(e, 2, QStringLiteral("Author"), t.auteur);
        e->Liaison[1]->setCurrentText(QStringLiteral("Or"));
        e->Liaison[2]->setCurrentText(QStringLiteral("And"));
        e->Choix[3]->setCurrentText(QStringLiteral("Title"));
        e->Valeur[3]->setEditText(t.titre);
        matiere = pret ? search::TableauCriteres[std::size_t(e->Valeur[1]->currentIndex() + 1)][1] : 0;
        auteur = pret ? search::TableauCriteres[std::size_t(e->Valeur[2]->currentIndex() + 1)][2] : 0;
      },
      [&](std::size_t) {
        if (!pret) return;
        Screens::get<search::RechercheDocumentaire>()->Valider_Click();
        trouves += search::NbLivresTrouves;
      },
      [&](std::size_t i) {
        if (!pret) return;
        const QString cle = core::CalculerComp(lignes[i % lignes.size()].titre, 20, 1).left(3);
        brut.entier(1, matiere).entier(2, auteur).texte(3, cle).texte(4, *platform::db::prefixUpperBound(cle)).lire();
      });
  state.counters["lines"] = double(trouves) / double(std::max<std::int64_t>(1, state.iterations()));
  viderEcrans();
}
BENCHMARK(BM_TroisCriteresCoteACote)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
