#pragma once

#include <condition_variable>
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

struct sqlite3;
struct sqlite3_stmt;

namespace tekrin::storage {

using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using Params = std::vector<Value>;

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Column names of one statement and where each sits in its rows.
struct NameHash {
  using is_transparent = void;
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
  bool isNull(std::string_view column) const;
  std::int64_t integer(std::string_view column) const;
  double real(std::string_view column) const;
  std::string text(std::string_view column) const;
  std::optional<std::int64_t> optionalInteger(std::string_view column) const;
  std::optional<double> optionalReal(std::string_view column) const;
  std::optional<std::string> optionalText(std::string_view column) const;

 private:
  const Value& at(std::string_view column) const;

  std::shared_ptr<const ColumnIndex> columns_;
  std::vector<Value> values_;
};

class Connection {
 public:
  explicit Connection(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void exec(const std::string& sql);
  // Runs a statement and returns the number of rows it changed.
  std::int64_t run(const std::string& sql, const Params& params = {});
  std::vector<Row> rows(const std::string& sql, const Params& params = {});
  std::optional<Row> row(const std::string& sql, const Params& params = {});
  // The one value of a one-column query, such as a count.
  std::int64_t count(const std::string& sql, const Params& params = {});
  std::int64_t lastInsertId() const;

 private:
  struct Prepared {
    sqlite3_stmt* statement;
    std::shared_ptr<const ColumnIndex> columns;
  };
  Prepared& prepare(const std::string& sql, const Params& params);
  [[noreturn]] void fail(const std::string& what) const;

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Prepared> statements_;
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

// Opens the file, applies the migrations, and lends out connections so each
// worker thread reads without waiting on the others (WAL lets readers run
// beside the one writer).
class Database {
 public:
  explicit Database(std::string path);
  Lease acquire();
  const std::string& path() const { return path_; }
  int schemaVersion();

 private:
  friend class Lease;
  void giveBack(std::unique_ptr<Connection> connection);

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace tekrin::storage
