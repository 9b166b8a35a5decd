/*
 * Holds what both engines share: reading result rows by name, write transactions, and the pool
 * that lends connections. acquire() takes an idle connection or opens a new one, makes sure the
 * migrations have run, and wraps it in a Lease whose destructor puts it back. Two mutexes split
 * the work, one for the idle list and one for migrating, so a long migration does not block
 * connections being returned.
 */
#include "storage/database.hpp"

#include <cstdio>

#include "storage/postgres_connection.hpp"
#include "storage/schema.hpp"
#include "storage/sqlite_connection.hpp"

namespace tekrin::storage {

const Value& Row::at(std::string_view column) const {
  auto found = columns_->find(column);
  if (found == columns_->end()) throw StorageError("no column named " + std::string(column));
  return values_[found->second];
}

bool Row::is_null(std::string_view column) const {
  return std::holds_alternative<std::nullptr_t>(at(column));
}

std::int64_t Row::integer(std::string_view column) const {
  const auto& v = at(column);
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  // A real loses its fraction, so 2.9 reads as 2. NULL and text read as 0, so a caller that must
  // tell NULL from 0 needs optional_integer.
  if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return 0;
}

double Row::real(std::string_view column) const {
  const auto& v = at(column);
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return 0.0;
}

// Integers are written out in decimal; NULL and reals give an empty string.
std::string Row::text(std::string_view column) const {
  const auto& v = at(column);
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return {};
}

std::optional<std::int64_t> Row::optional_integer(std::string_view column) const {
  if (is_null(column)) return std::nullopt;
  return integer(column);
}

std::optional<double> Row::optional_real(std::string_view column) const {
  if (is_null(column)) return std::nullopt;
  return real(column);
}

std::optional<std::string> Row::optional_text(std::string_view column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

std::optional<Row> Connection::row(const std::string& sql, const Params& params) {
  auto all = rows(sql, params);
  if (all.empty()) return std::nullopt;
  return std::move(all.front());
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  connection_.begin_write();
}

Transaction::~Transaction() {
  if (!done_) {
    // An exception leaving a destructor would end the process, so a failed rollback is swallowed.
    try {
      connection_.exec("ROLLBACK");
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  connection_.exec("COMMIT");
  // Set only once COMMIT has succeeded; if it throws, the destructor still tries a rollback.
  done_ = true;
}

Lease::Lease(Database& database, std::unique_ptr<Connection> connection)
    : database_(&database), connection_(std::move(connection)) {}

// A lease that was moved from holds no connection and returns nothing.
Lease::~Lease() {
  // A broken connection is dropped; the next request opens a fresh one.
  if (connection_ && connection_->usable()) database_->give_back(std::move(connection_));
}

bool is_postgresql_location(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

// The engine is worked out from the member location_, since the parameter has already been moved
// from; this relies on location_ being declared before engine_.
Database::Database(std::string location)
    : location_(std::move(location)),
      engine_(is_postgresql_location(location_) ? Engine::Postgresql : Engine::Sqlite) {
  try {
    auto connection = open();
    migrate_once(*connection);
    idle_.push_back(std::move(connection));
  } catch (const StorageUnavailable& error) {
    if (engine_ == Engine::Sqlite) throw;
    // The service starts anyway and answers 503 until the database is back.
    std::fprintf(stderr, "tekrin-service: %s is not reachable yet: %s\n", description().c_str(),
                 error.what());
  } catch (const StorageError& error) {
    throw StorageError("cannot use the database " + description() + ": " + error.what());
  }
}

std::unique_ptr<Connection> Database::open() {
  if (engine_ == Engine::Postgresql) return std::make_unique<PostgresConnection>(location_);
  return std::make_unique<SqliteConnection>(location_);
}

std::string Database::description() const {
  if (engine_ == Engine::Sqlite) return "SQLite file " + location_;
  return "PostgreSQL database " + PostgresConnection::describe(location_);
}

void Database::migrate_once(Connection& connection) {
  // A second thread waits here until the first has migrated, then finds the flag set. The flag is
  // raised only after success, so a failed migration is tried again by the next caller.
  std::lock_guard lock(migration_mutex_);
  if (migrated_) return;
  migrate(connection);
  migrated_ = true;
}

Lease Database::acquire() {
  while (true) {
    std::unique_ptr<Connection> connection;
    {
      // The lock covers just the removal from the list. Checking a connection and opening one
      // happen outside it, so a slow server does not hold up other threads. A connection found
      // closed is destroyed and the loop tries the next.
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
    // Connections left idle while the database restarted are closed by now.
    if (connection->still_open()) return Lease(*this, std::move(connection));
  }
  auto connection = open();
  if (!migrated_) migrate_once(*connection);
  return Lease(*this, std::move(connection));
}

void Database::give_back(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  // Added at the end, where acquire() also takes from, so the connection used last is reused
  // first.
  idle_.push_back(std::move(connection));
}

int Database::schema_version() {
  auto lease = acquire();
  return stored_schema_version(*lease);
}

}  // namespace tekrin::storage
