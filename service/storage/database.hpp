#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tekrin::storage {

using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using Params = std::vector<Value>;

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database cannot be reached or went away; the request may succeed later.
class StorageUnavailable : public StorageError {
 public:
  using StorageError::StorageError;
};

// Column names of one statement and where each sits in its rows.
struct NameHash {
  // The standard library looks for this name to find by string_view.
  using is_transparent = void;  // NOLINT(readability-identifier-naming)
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};
using ColumnIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

// One result row, read by the names the SELECT gives its columns; a name the
// statement does not have is a StorageError, never another column's value.
class Row {
 public:
  Row(std::shared_ptr<const ColumnIndex> columns, std::vector<Value> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}
  bool is_null(std::string_view column) const;
  std::int64_t integer(std::string_view column) const;
  double real(std::string_view column) const;
  std::string text(std::string_view column) const;
  std::optional<std::int64_t> optional_integer(std::string_view column) const;
  std::optional<double> optional_real(std::string_view column) const;
  std::optional<std::string> optional_text(std::string_view column) const;
  const std::vector<Value>& values() const { return values_; }

 private:
  const Value& at(std::string_view column) const;

  std::shared_ptr<const ColumnIndex> columns_;
  std::vector<Value> values_;
};

enum class Engine { Sqlite, Postgresql };

// One session with the database. Repositories write their SQL once, with "?"
// for each parameter; each engine's connection runs it in its own dialect.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual Engine engine() const = 0;

  virtual void exec(const std::string& sql) = 0;
  // Runs a statement and returns the number of rows it changed.
  virtual std::int64_t run(const std::string& sql, const Params& params = {}) = 0;
  virtual std::vector<Row> rows(const std::string& sql, const Params& params = {}) = 0;
  std::optional<Row> row(const std::string& sql, const Params& params = {});
  // The one value of a one-column query, such as a count.
  virtual std::int64_t count(const std::string& sql, const Params& params = {}) = 0;
  // The id the last INSERT on this connection gave its row.
  virtual std::int64_t last_insert_id() = 0;
  // The operator that matches a LIKE pattern ignoring letter case, with ESCAPE.
  virtual const char* like_ignoring_case() const = 0;
  // Takes a lock named by the key that is held until this connection closes,
  // so one process of several does a job; false when another holds it.
  virtual bool try_hold_lock(std::int64_t key) = 0;
  // False once the connection is broken and must not serve another request.
  virtual bool usable() const { return true; }
  // Like usable(), but also notices a server that closed the connection while
  // it sat idle.
  virtual bool still_open() { return usable(); }

 protected:
  friend class Transaction;
  // Opens a write transaction that waits for other writers first, so two
  // writers never interleave their reads and writes.
  virtual void begin_write() = 0;
};

// A write transaction that takes the write lock at once, so two writers never
// deadlock upgrading from read to write; rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

class Database;

// A connection borrowed from the pool for the length of one request.
class Lease {
 public:
  Lease(Database& database, std::unique_ptr<Connection> connection);
  ~Lease();
  Lease(Lease&&) = default;
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Connection& operator*() { return *connection_; }
  Connection* operator->() { return connection_.get(); }

 private:
  Database* database_;
  std::unique_ptr<Connection> connection_;
};

// Whether a --db value names a PostgreSQL database (a connection URI) rather
// than a SQLite file.
bool is_postgresql_location(std::string_view location);

// Opens the database (a SQLite file, or a PostgreSQL connection URI), applies
// the migrations, and lends out connections so each worker thread reads
// without waiting on the others. A PostgreSQL database that cannot be reached
// at start is migrated on the first request that finds it back.
class Database {
 public:
  explicit Database(std::string location);
  Lease acquire();
  // A connection of its own, outside the pool, for a job that keeps it.
  std::unique_ptr<Connection> open();
  const std::string& path() const { return location_; }
  Engine engine() const { return engine_; }
  // The engine and where its data is, for the log; never a password.
  std::string description() const;
  int schema_version();

 private:
  friend class Lease;
  void give_back(std::unique_ptr<Connection> connection);
  void migrate_once(Connection& connection);

  std::string location_;
  Engine engine_;
  std::mutex mutex_;
  std::mutex migration_mutex_;
  std::atomic<bool> migrated_ = false;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace tekrin::storage
