#include "storage/account_repository.hpp"

#include "storage/column_update.hpp"

namespace tekrin::storage {
namespace {

const char* accountTable(model::Area area) {
  return area == model::Area::Organization ? "organizations" : "emergency_rooms";
}

const char* kindName(TokenKind kind) { return kind == TokenKind::Access ? "access" : "refresh"; }

}  // namespace

std::optional<model::Credentials> AccountRepository::credentials(model::Area area,
                                                                 const std::string& userName) {
  auto row = db_.row(std::string("SELECT id AS account_id, password_hash AS password_hash FROM ") +
                         accountTable(area) + " WHERE user_name = ?",
                     {userName});
  if (!row) return std::nullopt;
  return model::Credentials{row->integer("account_id"), row->text("password_hash")};
}

std::optional<std::string> AccountRepository::passwordHash(model::Area area,
                                                           std::int64_t accountId) {
  auto row = db_.row(std::string("SELECT password_hash AS password_hash FROM ") +
                         accountTable(area) + " WHERE id = ?",
                     {accountId});
  if (!row) return std::nullopt;
  return row->text("password_hash");
}

void AccountRepository::setPasswordHash(model::Area area, std::int64_t accountId,
                                        const std::string& hash) {
  ColumnUpdate(accountTable(area), {"password_hash"})
      .set("password_hash", hash)
      .apply(db_, accountId);
}

bool AccountRepository::userNameInUse(const std::string& userName) {
  return db_.count("SELECT count(*) FROM organizations WHERE user_name = ?", {userName}) > 0 ||
         db_.count("SELECT count(*) FROM emergency_rooms WHERE user_name = ?", {userName}) > 0;
}

std::int64_t AccountRepository::openSession(model::Area area, std::int64_t accountId,
                                            std::int64_t now) {
  db_.run("INSERT INTO sessions (area, account_id, created_at) VALUES (?, ?, ?)",
          {model::areaName(area), accountId, now});
  return db_.lastInsertId();
}

void AccountRepository::addToken(const std::string& digest, std::int64_t sessionId, TokenKind kind,
                                 std::int64_t expiresAt) {
  db_.run("INSERT INTO tokens (hash, session_id, kind, expires_at) VALUES (?, ?, ?, ?)",
          {digest, sessionId, kindName(kind), expiresAt});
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
      {digest, kindName(kind)});
  if (!row) return std::nullopt;
  return model::StoredToken{row->integer("session_id"),
                            row->integer("account_id"),
                            row->text("area"),
                            row->optionalInteger("revoked_at"),
                            row->integer("expires_at"),
                            row->optionalInteger("retired_at"),
                            row->optionalInteger("organization_id")};
}

void AccountRepository::retireToken(const std::string& digest, std::int64_t now) {
  ColumnUpdate("tokens", {"retired_at"}, "hash").set("retired_at", now).apply(db_, digest);
}

void AccountRepository::deleteExpiredTokens(std::int64_t now) {
  db_.run("DELETE FROM tokens WHERE expires_at < ?", {now});
}

void AccountRepository::endSession(std::int64_t sessionId, std::int64_t now) {
  ColumnUpdate("sessions", {"revoked_at"}).set("revoked_at", now).apply(db_, sessionId);
  db_.run("DELETE FROM tokens WHERE session_id = ?", {sessionId});
}

void AccountRepository::deleteSessions(model::Area area, std::int64_t accountId) {
  db_.run(
      "DELETE FROM tokens WHERE session_id IN (SELECT id FROM sessions WHERE area = ? AND "
      "account_id = ?)",
      {model::areaName(area), accountId});
  db_.run("DELETE FROM sessions WHERE area = ? AND account_id = ?",
          {model::areaName(area), accountId});
}

}  // namespace tekrin::storage
