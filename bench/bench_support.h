#pragma once
// A data directory with a fresh database for the benchmarks, opened as the program opens it.

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/scripted_dialogs.h"

namespace benchsupport {

// The application the screens need, made once for the whole run on the offscreen platform
// (nothing is drawn); only critical messages are printed. It lives to the end of the process:
// destroyed among the other statics at exit, it would outlive the screens' registry.
void ApplicationQt();
// One set of scripted dialogs for the run, installed as the program's dialogs.
platform::ui::ScriptedDialogs& DialoguesScripts();
// Queues the answer of the next question on those dialogs.
void Repondre(platform::ui::Answer a);

class Catalogue {
 public:
  Catalogue();  // empty database, open, settings row read
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;
  QString path() const { return dir_.path(); }
  // Makes this catalogue the open database again: the program keeps one open at a time.
  void activer();

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// A synthetic catalogue of `documents` documents (seeded, so always the same), generated at
// the first call for that size and kept for the rest of the run; it is made the open
// database, and its query plans are checked once (see plan_check.h).
Catalogue& CatalogueGenere(int documents);

}  // namespace benchsupport
