#pragma once

#include "storage/database.hpp"

namespace tekrin::storage {

// Brings the database up to the newest schema version of its engine; each
// step runs in its own transaction and records the version with it.
void migrate(Connection& connection);
int latest_schema_version(Engine engine);
int stored_schema_version(Connection& connection);

// Each engine's steps, in schema_sqlite.cpp and schema_postgresql.cpp.
void migrate_sqlite(Connection& connection);
int latest_sqlite_schema_version();
void migrate_postgresql(Connection& connection);
int latest_postgresql_schema_version();
int stored_postgresql_schema_version(Connection& connection);

}  // namespace tekrin::storage
