#include "bench_support.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "core/database.h"
#include "core/settings.h"
#include "platform/db/database.h"

namespace benchsupport {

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
}

Catalogue::~Catalogue() {
  core::FermerBase();
  QDir::setCurrent(previous_);
}

}  // namespace benchsupport
