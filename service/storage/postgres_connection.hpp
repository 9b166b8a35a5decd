#pragma once

#include <string>
#include <unordered_map>

#include "storage/database.hpp"

struct pg_conn;
struct pg_result;

namespace tekrin::storage {

// A connection to a PostgreSQL server through libpq. Statements are prepared
// once per connection, with the repositories' "?" turned into $1, $2, …;
// values travel as text and come back typed by their column's type.
class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(const std::string& uri);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // The user, host, port and database a URI names, without its password.
  static std::string describe(const std::string& uri);
  // "?" outside quoted text becomes $1, $2, … in order.
  static std::string number_placeholders(const std::string& sql);

  Engine engine() const override { return Engine::Postgresql; }
  void exec(const std::string& sql) override;
  std::int64_t run(const std::string& sql, const Params& params = {}) override;
  std::vector<Row> rows(const std::string& sql, const Params& params = {}) override;
  std::int64_t count(const std::string& sql, const Params& params = {}) override;
  std::int64_t last_insert_id() override;
  const char* like_ignoring_case() const override { return "ILIKE"; }
  bool try_hold_lock(std::int64_t key) override;
  bool usable() const override;
  bool still_open() override;

 protected:
  void begin_write() override;

 private:
  struct Prepared {
    std::string name;
    std::shared_ptr<const ColumnIndex> columns;
  };
  // Runs a prepared statement; the caller frees the result.
  pg_result* execute(const std::string& sql, const Params& params);
  [[noreturn]] void fail(pg_result* result, const std::string& what);

  pg_conn* connection_ = nullptr;
  std::unordered_map<std::string, Prepared> statements_;
};

}  // namespace tekrin::storage
