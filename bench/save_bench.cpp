// The document save through the editor, on synthetic catalogues of 10,000 and 100,000
// documents: a new document (pages filled, OK pressed, the row and every link written and
// committed, the empty editor started again) and the modification of an existing one (a
// publisher, a subject and a sub-title changed, the links moved, committed; nothing else of
// the document changes). The cost must not grow with the catalogue: every look-up of the
// save is an index range.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "cataloguing/transfer.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "generator.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/state.h"

using benchsupport::CatalogueGenere;
using benchsupport::DocumentSynthetique;
using benchsupport::Generateur;
using platform::ui::Screens;

namespace {

constexpr std::size_t kJeu = 512;

void preparerEditeur() {
  benchsupport::ApplicationQt();
  core::TitreMessages = QStringLiteral("LEXORA");
  core::RepertoireDonnees = QDir::currentPath() + QLatin1Char('/');
  core::Nbrechcar = 6;
  cataloguing::NomFichierImage.clear();
  cataloguing::EtatTexteLibre = QStringLiteral("0");
  // Stands in for the notice a modification shows.
  cataloguing::AfficherNoticeDocument = [](int) {};
}

// There is no event loop here: the events that showing and closing screens post are
// delivered between iterations, as the program's loop would, so they never pile up.
void viderEvenements() {
  Screens::flushUnloaded();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// What the save told the user last (the scripted dialogs of a run without windows).
std::string dernierMessage() {
  auto* d = dynamic_cast<platform::ui::ScriptedDialogs*>(&platform::ui::dialogs());
  return d ? d->lastMessage().toStdString() : std::string();
}

// Columns of document `no` that a modification of its publisher, subject and sub-title must
// leave alone, blanks trimmed (the generator leaves a Null where the editor writes blanks).
QStringList colonnesStables(long long no) {
  core::Recordset r = core::db().query(
      QStringLiteral("SELECT \"support\", \"Section\", \"codegenre\", \"Dewey\", \"Lieustock\", \"Auteur1\", "
                     "\"titre\" FROM \"Livre\" WHERE \"No_int_livre\" = ?"),
      {no});
  QStringList l;
  if (r.count() == 0) return l;
  r.moveFirst();
  for (int c = 0; c < r.fieldCount(); ++c) l << core::RTrim(r.field(c).toString());
  return l;
}

QString fondsTotal() {
  return core::db().scalar(QStringLiteral("SELECT group_concat(\"support\" || ':' || \"nb_livre_adulte\" || ':' || "
                                          "\"nb_livre_jeune\") FROM \"stat_fonds\"")).toString();
}

// Types document `d` into the editor pages as a librarian would (English edition).
void saisir(const DocumentSynthetique& d, const QString& codeBarre) {
  using cataloguing::Lexoj11;
  Lexoj11* p = Screens::get<Lexoj11>();
  cataloguing::Lexoj11A* a = Screens::get<cataloguing::Lexoj11A>();
  p->Titrepropre->setText(d.titre.left(180));
  p->Stitre1->setText(d.stitre1.left(60));
  p->Stitre2->setText(d.stitre2.left(60));
  for (int i = 0; i < 5; ++i) {
    p->auteur(i + 1)->setTexte(i < d.nbAuteurs ? d.auteurs[std::size_t(i)].left(50) : QString());
    p->codeAuteur(i + 1)->setTexte(i < d.nbAuteurs ? core::LibelleFonctionAuteur(d.roles[std::size_t(i)]) : QString());
  }
  p->Editeur->setTexte(d.editeur.left(40));
  p->Editeur2->setTexte(d.editeur2.left(40));
  p->Collection->setTexte(d.collection.left(59));
  p->NumCollection->setText(d.numcollec.left(10));
  for (int i = 0; i < 4; ++i)
    p->matiere(i + 1)->setTexte(i < int(d.matieres.size()) ? d.matieres[std::size_t(i)].left(i == 0 ? 70 : 30)
                                                          : QString());
  a->CodeBarre->setText(codeBarre);
  a->ISBN->setText(d.isbn.left(13));
  a->Cote->setText(d.cote.left(8));
  a->CodeGenre->setTexte(d.codegenre + d.libelleGenre);
  a->Dewey1->setTexte(d.dewey);
  a->Localisation->setTexte(d.lieustock.left(5));
  a->LieuPublication->setText(d.lieu.left(20));
  a->DatePublication->setText(d.annee);
  a->NbrePages->setText(d.pages);
  a->Prix->setText(d.prix.left(8));
  if (!d.don.isEmpty()) {
    a->Propriete_autre->setChecked(true);
    a->Don->setText(d.don);
  }
}

void BM_EnregistrerNouveauDocument(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  preparerEditeur();
  Generateur g(taille, 105);  // headings drawn from the catalogue's own pools
  std::vector<DocumentSynthetique> docs;
  for (std::size_t i = 0; i < kJeu; ++i) docs.push_back(g.suivant());
  shell::ModeDocument = QStringLiteral("C");
  cataloguing::FermerEcransEditeur();
  Screens::show<cataloguing::Lexoj11>();
  std::size_t i = 0;
  static long long n = 0;  // the library runs this function several times on one catalogue
  for (auto _ : state) {
    state.PauseTiming();
    viderEvenements();
    saisir(docs[i++ % kJeu], QStringLiteral("N%1").arg(++n));  // codes no generated document carries
    state.ResumeTiming();
    if (cataloguing::ControlerSaisieDocument() != 0) {
      state.SkipWithError(("the save was refused or failed: " + dernierMessage()).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  cataloguing::FermerEcransEditeur();
  Screens::flushUnloaded();
}
BENCHMARK(BM_EnregistrerNouveauDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ModifierDocument(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  preparerEditeur();
  Generateur g(taille, 106);
  std::vector<DocumentSynthetique> changements;
  for (std::size_t i = 0; i < kJeu; ++i) changements.push_back(g.suivant());
  const long long pas = std::max<long long>(1, taille / (long long)kJeu);
  // The generator stores books under the French book code: the editor, in the French edition,
  // writes the same medium back, so the save moves no holdings count and the modification
  // changes only what it says.
  core::Langue = QStringLiteral("1");
  const QString fonds = fondsTotal();
  std::size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Documents spread over the whole catalogue, each opened in the editor as the notice does.
    const std::size_t k = i++ % kJeu;
    shell::ModeDocument = QStringLiteral("M");
    core::NoLivreCourant = 1 + (long long)k * pas;
    cataloguing::FermerEcransEditeur();
    viderEvenements();
    cataloguing::Lexoj11* p = Screens::show<cataloguing::Lexoj11>();
    const DocumentSynthetique& c = changements[k];
    p->Editeur->setTexte(c.editeur.left(40));
    p->Matiere1->setTexte(c.matieres.empty() ? QStringLiteral("Histoire") : c.matieres.front().left(70));
    p->Stitre2->setText(c.titre.left(60));
    const long long no = core::NoLivreCourant;
    const QStringList stables = colonnesStables(no);
    state.ResumeTiming();
    if (cataloguing::ControlerSaisieDocument() != 0) {
      state.SkipWithError(("the save was refused or failed: " + dernierMessage()).c_str());
      break;
    }
    state.PauseTiming();
    const bool autreChangement = colonnesStables(no) != stables;
    state.ResumeTiming();
    if (autreChangement) {
      state.SkipWithError("the modification changed more of the document than its publisher, subject and sub-title");
      break;
    }
  }
  if (fondsTotal() != fonds) state.SkipWithError("the modifications moved holdings counts");
  core::Langue = QStringLiteral("3");
  state.SetItemsProcessed(state.iterations());
  cataloguing::FermerEcransEditeur();
  Screens::flushUnloaded();
}
BENCHMARK(BM_ModifierDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
