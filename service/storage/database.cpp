#include "storage/database.hpp"

#include <sqlite3.h>

#include "storage/schema.hpp"

namespace tekrin::storage {

const Value& Row::at(std::string_view column) const {
  auto found = columns_->find(column);
  if (found == columns_->end()) throw StorageError("no column named " + std::string(column));
  return values_[found->second];
}

bool Row::isNull(std::string_view column) const {
  return std::holds_alternative<std::nullptr_t>(at(column));
}

std::int64_t Row::integer(std::string_view column) const {
  const auto& v = at(column);
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  return 0;
}

double Row::real(std::string_view column) const {
  const auto& v = at(column);
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return 0.0;
}

std::string Row::text(std::string_view column) const {
  const auto& v = at(column);
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return {};
}

std::optional<std::int64_t> Row::optionalInteger(std::string_view column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

std::optional<double> Row::optionalReal(std::string_view column) const {
  if (isNull(column)) return std::nullopt;
  return real(column);
}

std::optional<std::string> Row::optionalText(std::string_view column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

Connection::Connection(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  // FULL makes every answered commit durable on disk, not only in the OS cache.
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

Connection::~Connection() {
  for (auto& [sql, prepared] : statements_) sqlite3_finalize(prepared.statement);
  sqlite3_close(db_);
}

void Connection::fail(const std::string& what) const {
  throw StorageError(what + ": " + sqlite3_errmsg(db_));
}

void Connection::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError("sqlite: " + message);
  }
}

Connection::Prepared& Connection::prepare(const std::string& sql, const Params& params) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    sqlite3_reset(found->second.statement);
    sqlite3_clear_bindings(found->second.statement);
  } else {
    sqlite3_stmt* created = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &created, nullptr) != SQLITE_OK) {
      fail("prepare");
    }
    auto columns = std::make_shared<ColumnIndex>();
    for (int c = 0; c < sqlite3_column_count(created); ++c) {
      // Two columns of one name would make a read by name ambiguous: the
      // statement must give them different names.
      if (!columns->emplace(sqlite3_column_name(created, c), static_cast<std::size_t>(c)).second) {
        const std::string name = sqlite3_column_name(created, c);
        sqlite3_finalize(created);
        throw StorageError("two columns named " + name + " in one statement");
      }
    }
    found = statements_.emplace(sql, Prepared{created, std::move(columns)}).first;
  }
  sqlite3_stmt* stmt = found->second.statement;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const Value& value = params[i];
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
      rc = sqlite3_bind_null(stmt, index);
    } else if (auto n = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(stmt, index, *n);
    } else if (auto d = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(stmt, index, *d);
    } else {
      const auto& s = std::get<std::string>(value);
      rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail("bind");
  }
  return found->second;
}

std::int64_t Connection::run(const std::string& sql, const Params& params) {
  sqlite3_stmt* stmt = prepare(sql, params).statement;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) fail("step");
  return sqlite3_changes64(db_);
}

std::vector<Row> Connection::rows(const std::string& sql, const Params& params) {
  const auto& prepared = prepare(sql, params);
  sqlite3_stmt* stmt = prepared.statement;
  std::vector<Row> result;
  const int columns = sqlite3_column_count(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<Value> values;
    values.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
          break;
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_NULL:
          values.emplace_back(nullptr);
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          values.emplace_back(std::string(text ? text : "",
                                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
    }
    result.emplace_back(prepared.columns, std::move(values));
  }
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) fail("step");
  return result;
}

std::optional<Row> Connection::row(const std::string& sql, const Params& params) {
  auto all = rows(sql, params);
  if (all.empty()) return std::nullopt;
  return std::move(all.front());
}

std::int64_t Connection::count(const std::string& sql, const Params& params) {
  const auto& prepared = prepare(sql, params);
  if (prepared.columns->size() != 1) throw StorageError("count needs a query of one column");
  sqlite3_stmt* stmt = prepared.statement;
  const int rc = sqlite3_step(stmt);
  const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("step");
  return value;
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Transaction::Transaction(Connection& connection) : connection_(connection) {
  connection_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      connection_.exec("ROLLBACK");
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  connection_.exec("COMMIT");
  done_ = true;
}

Lease::Lease(Database& database, std::unique_ptr<Connection> connection)
    : database_(&database), connection_(std::move(connection)) {}

Lease::~Lease() {
  if (connection_) database_->giveBack(std::move(connection_));
}

Database::Database(std::string path) : path_(std::move(path)) {
  try {
    auto connection = std::make_unique<Connection>(path_);
    migrate(*connection);
    idle_.push_back(std::move(connection));
  } catch (const StorageError& error) {
    throw StorageError("cannot use the database " + path_ + ": " + error.what());
  }
}

Lease Database::acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  return Lease(*this, std::make_unique<Connection>(path_));
}

void Database::giveBack(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

int Database::schemaVersion() {
  auto lease = acquire();
  return static_cast<int>(lease->count("PRAGMA user_version"));
}

}  // namespace tekrin::storage
