#pragma once

#include "storage/database.hpp"

namespace tekrin::storage {

// Brings the database up to the newest schema version of its engine; each
// step runs in its own transaction and records the version with it.
void migrate(Connection& connection);
int latestSchemaVersion(Engine engine);
int storedSchemaVersion(Connection& connection);

// Each engine's steps, in schema_sqlite.cpp and schema_postgresql.cpp.
void migrateSqlite(Connection& connection);
int latestSqliteSchemaVersion();
void migratePostgresql(Connection& connection);
int latestPostgresqlSchemaVersion();
int storedPostgresqlSchemaVersion(Connection& connection);

}  // namespace tekrin::storage
