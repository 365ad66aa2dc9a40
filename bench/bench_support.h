#pragma once
// A data directory with a fresh database for the benchmarks, opened as the program opens it.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace benchsupport {

class Catalogue {
 public:
  Catalogue();  // empty database, open, settings row read
  ~Catalogue();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

}  // namespace benchsupport
