#pragma once

#include <string>
#include <unordered_map>

#include "storage/database.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tekrin::storage {

// A connection to a SQLite file in WAL mode, keeping its prepared statements.
class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Engine engine() const override { return Engine::Sqlite; }
  void exec(const std::string& sql) override;
  std::int64_t run(const std::string& sql, const Params& params = {}) override;
  std::vector<Row> rows(const std::string& sql, const Params& params = {}) override;
  std::int64_t count(const std::string& sql, const Params& params = {}) override;
  std::int64_t last_insert_id() override;
  // SQLite's LIKE already ignores the case of ASCII letters.
  const char* like_ignoring_case() const override { return "LIKE"; }
  // One process serves a file, so it always has the lock.
  bool try_hold_lock(std::int64_t) override { return true; }

 protected:
  void begin_write() override;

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

}  // namespace tekrin::storage
