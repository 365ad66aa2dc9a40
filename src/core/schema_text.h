#pragma once
// The text of schema.sql, built into the program: the one schema of the shipped database,
// the test fixtures and the repair's fresh database.

#include <QString>

namespace core {

const QString& TexteSchema();

}  // namespace core
