#include "storage/account_repository.hpp"

#include "storage/column_update.hpp"

namespace tekrin::storage {
namespace {

const char* account_table(model::Area area) {
  return area == model::Area::Organization ? "organizations" : "emergency_rooms";
}

const char* kind_name(TokenKind kind) { return kind == TokenKind::Access ? "access" : "refresh"; }

}  // namespace

std::optional<model::Credentials> AccountRepository::credentials(model::Area area,
                                                                 const std::string& user_name) {
  auto row = db_.row(std::string("SELECT id AS account_id, password_hash AS password_hash FROM ") +
                         account_table(area) + " WHERE user_name = ?",
                     {user_name});
  if (!row) return std::nullopt;
  return model::Credentials{row->integer("account_id"), row->text("password_hash")};
}

std::optional<std::string> AccountRepository::password_hash(model::Area area,
                                                            std::int64_t account_id) {
  auto row = db_.row(std::string("SELECT password_hash AS password_hash FROM ") +
                         account_table(area) + " WHERE id = ?",
                     {account_id});
  if (!row) return std::nullopt;
  return row->text("password_hash");
}

void AccountRepository::set_password_hash(model::Area area, std::int64_t account_id,
                                          const std::string& hash) {
  ColumnUpdate(account_table(area), {"password_hash"})
      .set("password_hash", hash)
      .apply(db_, account_id);
}

bool AccountRepository::user_name_in_use(const std::string& user_name) {
  return db_.count("SELECT count(*) FROM organizations WHERE user_name = ?", {user_name}) > 0 ||
         db_.count("SELECT count(*) FROM emergency_rooms WHERE user_name = ?", {user_name}) > 0;
}

std::int64_t AccountRepository::open_session(model::Area area, std::int64_t account_id,
                                             std::int64_t now) {
  db_.run("INSERT INTO sessions (area, account_id, created_at) VALUES (?, ?, ?)",
          {model::area_name(area), account_id, now});
  return db_.last_insert_id();
}

void AccountRepository::add_token(const std::string& digest, std::int64_t session_id,
                                  TokenKind kind, std::int64_t expires_at) {
  db_.run("INSERT INTO tokens (hash, session_id, kind, expires_at) VALUES (?, ?, ?, ?)",
          {digest, session_id, kind_name(kind), expires_at});
}

std::optional<model::StoredToken> AccountRepository::token(const std::string& digest,
                                                           TokenKind kind) {
  // One statement for the token and its account's organization: it runs
  // before every signed-in call, and on PostgreSQL each statement is a round trip.
  auto row = db_.row(
      "SELECT s.id AS session_id, s.account_id AS account_id, s.area AS area, "
      "s.revoked_at AS revoked_at, t.expires_at AS expires_at, t.retired_at AS retired_at, "
      "CASE WHEN s.area = 'organization' "
      "THEN (SELECT o.id FROM organizations o WHERE o.id = s.account_id) "
      "ELSE (SELECT r.organization_id FROM emergency_rooms r WHERE r.id = s.account_id) "
      "END AS organization_id "
      "FROM tokens t JOIN sessions s ON s.id = t.session_id WHERE t.hash = ? AND t.kind = ?",
      {digest, kind_name(kind)});
  if (!row) return std::nullopt;
  return model::StoredToken{row->integer("session_id"),
                            row->integer("account_id"),
                            row->text("area"),
                            row->optional_integer("revoked_at"),
                            row->integer("expires_at"),
                            row->optional_integer("retired_at"),
                            row->optional_integer("organization_id")};
}

void AccountRepository::retire_token(const std::string& digest, std::int64_t now) {
  ColumnUpdate("tokens", {"retired_at"}, "hash").set("retired_at", now).apply(db_, digest);
}

void AccountRepository::delete_expired_tokens(std::int64_t now) {
  db_.run("DELETE FROM tokens WHERE expires_at < ?", {now});
}

void AccountRepository::end_session(std::int64_t session_id, std::int64_t now) {
  ColumnUpdate("sessions", {"revoked_at"}).set("revoked_at", now).apply(db_, session_id);
  db_.run("DELETE FROM tokens WHERE session_id = ?", {session_id});
}

void AccountRepository::delete_sessions(model::Area area, std::int64_t account_id) {
  db_.run(
      "DELETE FROM tokens WHERE session_id IN (SELECT id FROM sessions WHERE area = ? AND "
      "account_id = ?)",
      {model::area_name(area), account_id});
  db_.run("DELETE FROM sessions WHERE area = ? AND account_id = ?",
          {model::area_name(area), account_id});
}

}  // namespace tekrin::storage
