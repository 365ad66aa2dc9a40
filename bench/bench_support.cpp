#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "core/database.h"
#include "core/settings.h"
#include "generator.h"
#include "plan_check.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"

namespace benchsupport {

namespace {
Catalogue* actif = nullptr;

// Seed of every generated catalogue: a size always gives the same documents.
constexpr std::uint64_t kGraineCatalogue = 20260314;
}  // namespace

void ApplicationQt() {
  if (QCoreApplication::instance()) return;
  platform::clock::useSystemZoneOnce();  // as the program's start-up does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "lexora_bench";
  static char* argv[] = {nom, nullptr};
  new QApplication(argc, argv);
  // The offscreen platform warns at every window shown; only real errors are worth printing.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texte));
  });
}

platform::ui::ScriptedDialogs& DialoguesScripts() {
  static platform::ui::ScriptedDialogs d;
  platform::ui::setDialogs(&d);
  return d;
}

// Queuing an answer inlines the move of the queue's variant, in which GCC 12 sees a QString
// or QFont alternative "maybe uninitialized": a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void Repondre(platform::ui::Answer a) { DialoguesScripts().answer(a); }
#pragma GCC diagnostic pop

Catalogue::Catalogue() : previous_(QDir::currentPath()) {
  QFile f(QStringLiteral(LEXORA_SCHEMA_PATH));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("schema.sql not found");
  platform::db::Database::create(dir_.filePath(QStringLiteral("Lexora.mdb")), QString::fromUtf8(f.readAll()));
  QDir::setCurrent(dir_.path());
  core::OuvrirBase();
  core::Langue = QStringLiteral("3");
  core::CreerParametres();
  core::LireParametres();
  core::DemarrageTermine = true;
  actif = this;
}

Catalogue::~Catalogue() {
  if (actif == this) {
    core::FermerBase();
    actif = nullptr;
  }
  QDir::setCurrent(previous_);
}

void Catalogue::activer() {
  if (actif == this) return;
  core::FermerBase();
  QDir::setCurrent(dir_.path());
  core::OuvrirBase();
  core::LireParametres();
  actif = this;
}

Catalogue& CatalogueGenere(int documents) {
  static std::map<int, std::unique_ptr<Catalogue>> cache;
  auto& c = cache[documents];
  if (!c) {
    if (actif) core::FermerBase();
    actif = nullptr;
    c = std::make_unique<Catalogue>();
    std::fprintf(stderr, "Generating a catalogue of %d documents in %s\n", documents, qPrintable(c->path()));
    QElapsedTimer chrono;
    chrono.start();
    Generateur g(documents, kGraineCatalogue);
    GenererCatalogue(g, documents, true);
    std::fprintf(stderr, "  done in %.1f s\n", double(chrono.elapsed()) / 1000.0);
    DecrireCatalogue();
    VerifierPlans(documents);
    // The catalogues go, and the open one is closed, before the database layer's registries,
    // which their first open made: a handler registered after those runs before they go.
    static const bool fermeture = std::atexit([] { cache.clear(); }) == 0;
    (void)fermeture;
  }
  c->activer();
  return *c;
}

}  // namespace benchsupport
