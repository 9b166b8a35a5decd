#include "storage/postgres_connection.hpp"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>

namespace tekrin::storage {
namespace {

// Type ids of the columns read as numbers (from PostgreSQL's pg_type catalogue).
constexpr Oid kBooleanType = 16;
constexpr Oid kBigintType = 20;
constexpr Oid kSmallintType = 21;
constexpr Oid kIntegerType = 23;
constexpr Oid kRealType = 700;
constexpr Oid kDoubleType = 701;
constexpr Oid kNumericType = 1700;

// Write transactions of every process queue on this lock, as SQLite's
// BEGIN IMMEDIATE makes them queue on the file, so a rule that reads and then
// writes (a plan's room limit, a free user name) holds across processes.
constexpr std::int64_t kWriteLock = 0x74656b72777269;  // "tekrwri"

// libpq's messages span lines; the log keeps one line per failure.
std::string trimmed(std::string text) {
  for (auto& c : text) {
    if (c == '\n' || c == '\t') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string text_of(const Value& value) {
  if (auto n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
  if (auto d = std::get_if<double>(&value)) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr;
    return std::string(buffer, end);
  }
  return std::get<std::string>(value);
}

Value value_of(const char* text, int length, Oid type) {
  switch (type) {
    case kBooleanType:
      return std::int64_t{text[0] == 't' ? 1 : 0};
    case kBigintType:
    case kSmallintType:
    case kIntegerType:
      return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
    case kRealType:
    case kDoubleType:
      return std::strtod(text, nullptr);
    case kNumericType:
      // A sum of bigints is numeric; whole ones stay whole.
      if (std::string_view(text, static_cast<std::size_t>(length)).find('.') ==
          std::string_view::npos) {
        return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
      }
      return std::strtod(text, nullptr);
    default:
      return std::string(text, static_cast<std::size_t>(length));
  }
}

struct ResultGuard {
  PGresult* result;
  ~ResultGuard() { PQclear(result); }
};

}  // namespace

PostgresConnection::PostgresConnection(const std::string& uri) {
  // A server that stops answering must not hold a worker for long: give up
  // connecting after a few seconds and notice a silent peer by keepalives.
  // Values in the URI itself come later and win.
  const char* keywords[] = {"connect_timeout",
                            "keepalives_idle",
                            "keepalives_interval",
                            "keepalives_count",
                            "tcp_user_timeout",
                            "application_name",
                            "dbname",
                            nullptr};
  const char* values[] = {"5", "10", "5", "3", "15000", "tekrin-service", uri.c_str(), nullptr};
  connection_ = PQconnectdbParams(keywords, values, 1);
  if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
    std::string message = connection_ ? trimmed(PQerrorMessage(connection_)) : "out of memory";
    PQfinish(connection_);
    connection_ = nullptr;
    throw StorageUnavailable("cannot connect to " + describe(uri) + ": " + message);
  }
  // Notices ("already exists, skipping") are not errors and stay out of the log.
  PQsetNoticeProcessor(
      connection_, [](void*, const char*) {}, nullptr);
  // Prepared statements keep one plan for any values: by default PostgreSQL
  // plans the case list anew for each call, which took 2 to 10 ms here against
  // 0.2 ms for running it, and the plan it keeps uses the same indexes.
  exec("SET plan_cache_mode = force_generic_plan");
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

std::string PostgresConnection::describe(const std::string& uri) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
  if (!options) {
    PQfreemem(error);
    return "(a connection URI libpq cannot read)";
  }
  std::string user, host, port, name;
  for (auto* option = options; option->keyword; ++option) {
    if (!option->val) continue;
    const std::string_view keyword = option->keyword;
    if (keyword == "user") user = option->val;
    if (keyword == "host") host = option->val;
    if (keyword == "port") port = option->val;
    if (keyword == "dbname") name = option->val;
  }
  PQconninfoFree(options);
  std::string text = name.empty() ? "(default)" : name;
  text += " on " + (host.empty() ? std::string("localhost") : host);
  if (!port.empty()) text += ":" + port;
  if (!user.empty()) text += " as " + user;
  return text;
}

std::string PostgresConnection::number_placeholders(const std::string& sql) {
  std::string numbered;
  numbered.reserve(sql.size() + 16);
  bool quoted = false;
  int next = 1;
  for (char c : sql) {
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) {
      numbered += '$' + std::to_string(next++);
    } else {
      numbered += c;
    }
  }
  return numbered;
}

bool PostgresConnection::usable() const {
  return connection_ && PQstatus(connection_) == CONNECTION_OK;
}

bool PostgresConnection::still_open() {
  // Reads what the server sent while the connection sat idle, without
  // waiting; a server that went away leaves the connection bad.
  return usable() && PQconsumeInput(connection_) == 1 && usable();
}

void PostgresConnection::fail(PGresult* result, const std::string& what) {
  std::string message = trimmed(result ? PQresultErrorMessage(result) : "");
  if (message.empty()) message = trimmed(PQerrorMessage(connection_));
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string_view code = state ? state : "";
  PQclear(result);
  // Class 08 is a lost connection; 57P01 to 57P03 a server shutting down or
  // starting up.
  if (!usable() || code.starts_with("08") || code.starts_with("57P0")) {
    if (usable() && code.starts_with("57P0")) {
      PQfinish(connection_);
      connection_ = nullptr;
    }
    throw StorageUnavailable("the database went away: " + message);
  }
  throw StorageError("postgresql " + what + ": " + message);
}

void PostgresConnection::exec(const std::string& sql) {
  if (!connection_) throw StorageUnavailable("the database connection was closed");
  PGresult* result = PQexec(connection_, sql.c_str());
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "exec");
  PQclear(result);
}

PGresult* PostgresConnection::execute(const std::string& sql, const Params& params) {
  if (!connection_) throw StorageUnavailable("the database connection was closed");
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    const std::string name = "s" + std::to_string(statements_.size());
    PGresult* prepared =
        PQprepare(connection_, name.c_str(), number_placeholders(sql).c_str(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK) fail(prepared, "prepare");
    PQclear(prepared);
    found = statements_.emplace(sql, Prepared{name, nullptr}).first;
  }
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (std::holds_alternative<std::nullptr_t>(params[i])) continue;
    texts[i] = text_of(params[i]);
    values[i] = texts[i].c_str();
  }
  PGresult* result =
      PQexecPrepared(connection_, found->second.name.c_str(), static_cast<int>(params.size()),
                     values.data(), nullptr, nullptr, 0);
  const auto status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "statement");
  if (!found->second.columns) {
    auto columns = std::make_shared<ColumnIndex>();
    for (int c = 0; c < PQnfields(result); ++c) {
      if (!columns->emplace(PQfname(result, c), static_cast<std::size_t>(c)).second) {
        const std::string name = PQfname(result, c);
        PQclear(result);
        throw StorageError("two columns named " + name + " in one statement");
      }
    }
    found->second.columns = std::move(columns);
  }
  return result;
}

std::int64_t PostgresConnection::run(const std::string& sql, const Params& params) {
  ResultGuard guard{execute(sql, params)};
  const char* changed = PQcmdTuples(guard.result);
  return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
}

std::vector<Row> PostgresConnection::rows(const std::string& sql, const Params& params) {
  ResultGuard guard{execute(sql, params)};
  PGresult* result = guard.result;
  const auto& columns = statements_.at(sql).columns;
  const int fields = PQnfields(result);
  const int count = PQntuples(result);
  std::vector<Row> found;
  found.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(fields));
    for (int c = 0; c < fields; ++c) {
      if (PQgetisnull(result, r, c)) {
        values.emplace_back(nullptr);
      } else {
        values.push_back(
            value_of(PQgetvalue(result, r, c), PQgetlength(result, r, c), PQftype(result, c)));
      }
    }
    found.emplace_back(columns, std::move(values));
  }
  return found;
}

std::int64_t PostgresConnection::count(const std::string& sql, const Params& params) {
  ResultGuard guard{execute(sql, params)};
  if (PQnfields(guard.result) != 1) throw StorageError("count needs a query of one column");
  if (PQntuples(guard.result) == 0 || PQgetisnull(guard.result, 0, 0)) return 0;
  const auto value = value_of(PQgetvalue(guard.result, 0, 0), PQgetlength(guard.result, 0, 0),
                              PQftype(guard.result, 0));
  if (auto n = std::get_if<std::int64_t>(&value)) return *n;
  if (auto d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
  return 0;
}

std::int64_t PostgresConnection::last_insert_id() { return count("SELECT lastval()"); }

bool PostgresConnection::try_hold_lock(std::int64_t key) {
  return count("SELECT CASE WHEN pg_try_advisory_lock(?) THEN 1 ELSE 0 END", {key}) == 1;
}

void PostgresConnection::begin_write() {
  exec("BEGIN");
  try {
    run("SELECT pg_advisory_xact_lock(?)", {kWriteLock});
  } catch (...) {
    try {
      exec("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
}

}  // namespace tekrin::storage
