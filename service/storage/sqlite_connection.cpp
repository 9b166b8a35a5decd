/*
 * Runs SQL on one SQLite handle. The methods run, rows and count share prepare, which finds or
 * compiles the statement for a text and binds its values; they step it and reset it before looking
 * at the outcome. exec goes around that cache and accepts several statements at once.
 */
#include "storage/sqlite_connection.hpp"

#include <sqlite3.h>

namespace tekrin::storage {

SqliteConnection::SqliteConnection(const std::string& path) {
  // NOMUTEX turns off SQLite's own locking of the handle, so only one thread at a time may use a
  // connection.
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle that holds the message and must be closed; the
    // text is copied first because closing frees it.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  // FULL makes every answered commit durable on disk, not only in the OS cache.
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
  // Statements go first, since sqlite3_close refuses a handle that still has some.
  for (auto& [sql, prepared] : statements_) sqlite3_finalize(prepared.statement);
  sqlite3_close(db_);
}

void SqliteConnection::fail(const std::string& what) const {
  throw StorageError(what + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError("sqlite: " + message);
  }
}

// Statements are kept by exact text until the connection closes, so values belong in params, not
// in the text. Placeholders without a param are NULL; a param too many fails the bind.
SqliteConnection::Prepared& SqliteConnection::prepare(const std::string& sql,
                                                      const Params& params) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    // A reset alone would keep the values of the previous call.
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
      // TRANSIENT makes SQLite copy the text, because the binding stays on the cached statement
      // after the caller's params are gone.
      rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail("bind");
  }
  return found->second;
}

std::int64_t SqliteConnection::run(const std::string& sql, const Params& params) {
  sqlite3_stmt* stmt = prepare(sql, params).statement;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  // Resetting before the check also ends a failed statement, which would otherwise stay active on
  // the connection.
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) fail("step");
  // Counts the rows changed by the latest INSERT, UPDATE or DELETE itself, without those changed
  // by triggers or cascades.
  return sqlite3_changes64(db_);
}

std::vector<Row> SqliteConnection::rows(const std::string& sql, const Params& params) {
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
          // The text is fetched before its length, so that sqlite3_column_bytes gives the size in
          // UTF-8; using that size keeps embedded zero bytes.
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

std::int64_t SqliteConnection::count(const std::string& sql, const Params& params) {
  const auto& prepared = prepare(sql, params);
  if (prepared.columns->size() != 1) throw StorageError("count needs a query of one column");
  sqlite3_stmt* stmt = prepared.statement;
  const int rc = sqlite3_step(stmt);
  // No row counts as 0, and SQLite also reads a NULL as 0; rows after the first are ignored.
  const std::int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("step");
  return value;
}

std::int64_t SqliteConnection::last_insert_id() { return sqlite3_last_insert_rowid(db_); }

// Takes the write lock at once, so waiting for another writer happens here and not halfway through
// the transaction.
void SqliteConnection::begin_write() { exec("BEGIN IMMEDIATE"); }

}  // namespace tekrin::storage
