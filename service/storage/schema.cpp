/*
 * Sends each schema question to the code for the connection's engine, treating whatever is not
 * PostgreSQL as SQLite, whose version is the user_version kept in the database file, 0 until a
 * migration sets it.
 */
#include "storage/schema.hpp"

namespace tekrin::storage {

void migrate(Connection& connection) {
  if (connection.engine() == Engine::Postgresql) {
    migrate_postgresql(connection);
  } else {
    migrate_sqlite(connection);
  }
}

int latest_schema_version(Engine engine) {
  return engine == Engine::Postgresql ? latest_postgresql_schema_version()
                                      : latest_sqlite_schema_version();
}

int stored_schema_version(Connection& connection) {
  if (connection.engine() == Engine::Postgresql)
    return stored_postgresql_schema_version(connection);
  return static_cast<int>(connection.count("PRAGMA user_version"));
}

}  // namespace tekrin::storage
