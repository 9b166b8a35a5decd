#pragma once

namespace tekrin::storage {

class Connection;

// Brings the file up to the newest schema version; each step runs in its own
// transaction and bumps PRAGMA user_version with it.
void migrate(Connection& connection);
int latestSchemaVersion();

}  // namespace tekrin::storage
