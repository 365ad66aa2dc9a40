#pragma once
// What every test builds on: a temporary data directory holding a database made from the
// schema, the scripted dialogs, and a fixed clock.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "platform/ui/scripted_dialogs.h"

class QAbstractItemView;

namespace testsupport {

// The schema text, read once.
const QString& schemaSql();

// Makes a database from the schema at `path`, closed again.
void makeDatabase(const QString& path);

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Path of a file in the data directory.
  QString dataPath(const QString& name) const { return QDir(dir.path()).filePath(name); }

  QTemporaryDir dir;
  QString previousDir;
  platform::ui::ScriptedDialogs dialogs;
  // When false, SetUp leaves the database closed and the settings row absent.
  bool openDatabase = true;
};

// Shows the window of `liste` and says whether every line of the list fits its visible width,
// so that no line needs scrolling sideways; the lines that do not fit go to the test's log.
::testing::AssertionResult lignesEntieres(QAbstractItemView* liste);

// Resets the module-level state of the shared services between tests.
void resetCoreState();

}  // namespace testsupport
