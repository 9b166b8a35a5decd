#include "storage/schema.hpp"

namespace tekrin::storage {

void migrate(Connection& connection) {
  if (connection.engine() == Engine::Postgresql) {
    migratePostgresql(connection);
  } else {
    migrateSqlite(connection);
  }
}

int latestSchemaVersion(Engine engine) {
  return engine == Engine::Postgresql ? latestPostgresqlSchemaVersion()
                                      : latestSqliteSchemaVersion();
}

int storedSchemaVersion(Connection& connection) {
  if (connection.engine() == Engine::Postgresql) return storedPostgresqlSchemaVersion(connection);
  return static_cast<int>(connection.count("PRAGMA user_version"));
}

}  // namespace tekrin::storage
