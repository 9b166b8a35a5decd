#include "domain/accounts.hpp"

#include <algorithm>
#include <cctype>

#include "domain/calendar.hpp"
#include "domain/credentials.hpp"
#include "domain/records.hpp"
#include "domain/rules.hpp"

namespace tekrin::domain {
namespace {

ServiceError unauthorized() { return ServiceError(401, "UNAUTHORIZED", "unauthorized"); }

ServiceError invalidRefreshToken() {
  return ServiceError(401, "INVALID_REFRESH_TOKEN", "invalidRefreshToken");
}

std::string throttleKey(Area area, const std::string& userName) {
  std::string key = "sign-in:" + areaName(area) + ":";
  for (unsigned char c : userName) key += static_cast<char>(std::tolower(c));
  return key;
}

}  // namespace

std::string areaName(Area area) {
  return area == Area::Organization ? "organization" : "emergency_room";
}

void FailureThrottle::forgetOld(std::deque<std::int64_t>& failures, std::int64_t now) {
  while (!failures.empty() && now - failures.front() >= settings_.signInWindow.count()) {
    failures.pop_front();
  }
}

std::chrono::milliseconds FailureThrottle::blockedFor(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(key);
  if (found == failures_.end()) return std::chrono::milliseconds(0);
  const auto now = settings_.clock->nowMilliseconds();
  forgetOld(found->second, now);
  if (static_cast<int>(found->second.size()) < settings_.maxFailedSignIns) {
    if (found->second.empty()) failures_.erase(found);
    return std::chrono::milliseconds(0);
  }
  return std::chrono::milliseconds(found->second.front() + settings_.signInWindow.count() - now);
}

void FailureThrottle::failed(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto& failures = failures_[key];
  const auto now = settings_.clock->nowMilliseconds();
  forgetOld(failures, now);
  failures.push_back(now);
}

void FailureThrottle::succeeded(const std::string& key) {
  std::lock_guard lock(mutex_);
  failures_.erase(key);
}

Accounts::Accounts(storage::Database& database, const Settings& settings)
    : database_(database),
      settings_(settings),
      throttle_(settings),
      dummyHash_(hashPassword(newToken(), settings.fastPasswordHashing)) {}

void Accounts::refuseWhileHeldBack(const std::string& key, const char* messageKey) {
  if (auto wait = throttle_.blockedFor(key); wait.count() > 0) {
    const auto seconds = std::clamp<std::int64_t>((wait.count() + 999) / 1000, 1, 2);
    throw ServiceError(429, "TOO_MANY_ATTEMPTS", messageKey).retryAfter(static_cast<int>(seconds));
  }
}

json Accounts::issuePair(storage::Connection& db, std::int64_t sessionId) {
  const auto now = settings_.clock->nowMilliseconds();
  json pair = {{"accessToken", newToken()}, {"refreshToken", newToken()}};
  const std::string insert =
      "INSERT INTO tokens (hash, session_id, kind, expires_at) VALUES (?, ?, ?, ?)";
  db.run(insert, {tokenDigest(pair["accessToken"].get<std::string>()), sessionId, "access",
                  now + std::chrono::milliseconds(settings_.accessTtl).count()});
  db.run(insert, {tokenDigest(pair["refreshToken"].get<std::string>()), sessionId, "refresh",
                  now + std::chrono::milliseconds(settings_.refreshTtl).count()});
  pair["expiresIn"] = settings_.accessTtl.count();
  return pair;
}

json Accounts::signIn(Area area, const std::string& userName, const std::string& password,
                      Language language) {
  const auto key = throttleKey(area, trimBlanks(userName));
  refuseWhileHeldBack(key, "tooManyAttempts");
  auto db = database_.acquire();
  const std::string table = area == Area::Organization ? "organizations" : "emergency_rooms";
  auto account = db->row("SELECT id, password_hash FROM " + table + " WHERE user_name = ?",
                         {trimBlanks(userName)});
  const bool verified = verifyPassword(account ? account->text(1) : dummyHash_, password);
  if (!account || !verified) {
    throttle_.failed(key);
    throw ServiceError(401, "INVALID_CREDENTIALS", "invalidCredentials");
  }
  throttle_.succeeded(key);
  const auto accountId = account->integer(0);

  storage::Transaction transaction(*db);
  const auto now = settings_.clock->nowMilliseconds();
  db->run("DELETE FROM tokens WHERE expires_at < ?", {now});
  db->run("INSERT INTO sessions (area, account_id, created_at) VALUES (?, ?, ?)",
          {areaName(area), accountId, now});
  auto data = issuePair(*db, db->lastInsertId());
  if (area == Area::Organization) {
    data["organization"] = findOrganization(*db, accountId, language).value_or(json());
  } else {
    data["emergencyRoom"] = findEmergencyRoom(*db, accountId, language).value_or(json());
  }
  transaction.commit();
  return data;
}

Principal Accounts::authenticate(Area area, const std::string& accessToken) {
  if (accessToken.empty()) throw unauthorized();
  auto db = database_.acquire();
  auto found = db->row(
      "SELECT s.id, s.account_id, s.area, s.revoked_at, t.expires_at FROM tokens t "
      "JOIN sessions s ON s.id = t.session_id WHERE t.hash = ? AND t.kind = 'access'",
      {tokenDigest(accessToken)});
  if (!found || found->text(2) != areaName(area) || !found->isNull(3) ||
      found->integer(4) <= settings_.clock->nowMilliseconds()) {
    throw unauthorized();
  }
  Principal principal{area, found->integer(1), found->integer(0), 0};
  if (area == Area::Organization) {
    if (db->count("SELECT count(*) FROM organizations WHERE id = ?", {principal.accountId}) == 0) {
      throw unauthorized();
    }
    principal.organizationId = principal.accountId;
  } else {
    auto room =
        db->row("SELECT organization_id FROM emergency_rooms WHERE id = ?", {principal.accountId});
    if (!room) throw unauthorized();
    principal.organizationId = room->integer(0);
  }
  return principal;
}

json Accounts::refresh(Area area, const std::string& refreshToken) {
  if (refreshToken.empty()) throw invalidRefreshToken();
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  auto found = db->row(
      "SELECT t.session_id, t.expires_at, t.retired_at, s.area, s.revoked_at FROM tokens t "
      "JOIN sessions s ON s.id = t.session_id WHERE t.hash = ? AND t.kind = 'refresh'",
      {tokenDigest(refreshToken)});
  const auto now = settings_.clock->nowMilliseconds();
  if (!found || found->text(3) != areaName(area) || !found->isNull(4) || found->integer(1) <= now) {
    throw invalidRefreshToken();
  }
  const auto sessionId = found->integer(0);
  if (auto retired = found->optionalInteger(2)) {
    if (now - *retired > settings_.refreshGrace.count()) {
      // A retired token coming back late means it may have leaked: end the
      // whole sign-in so neither holder keeps it.
      db->run("UPDATE sessions SET revoked_at = ? WHERE id = ?", {now, sessionId});
      db->run("DELETE FROM tokens WHERE session_id = ?", {sessionId});
      transaction.commit();
      throw invalidRefreshToken();
    }
  } else {
    db->run("UPDATE tokens SET retired_at = ? WHERE hash = ?", {now, tokenDigest(refreshToken)});
  }
  auto pair = issuePair(*db, sessionId);
  transaction.commit();
  return pair;
}

void Accounts::signOut(const Principal& principal) {
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  db->run("UPDATE sessions SET revoked_at = ? WHERE id = ?",
          {settings_.clock->nowMilliseconds(), principal.sessionId});
  db->run("DELETE FROM tokens WHERE session_id = ?", {principal.sessionId});
  transaction.commit();
}

json Accounts::profile(const Principal& principal, Language language) {
  auto db = database_.acquire();
  auto record = principal.area == Area::Organization
                    ? findOrganization(*db, principal.accountId, language)
                    : findEmergencyRoom(*db, principal.accountId, language);
  if (!record) throw unauthorized();
  return *record;
}

void Accounts::changePassword(const Principal& principal, const std::string& oldPassword,
                              const std::string& newPassword) {
  checkLength("oldPassword", oldPassword, 1, kMaxPassword);
  checkLength("newPassword", newPassword, kMinPassword, kMaxPassword);
  const auto key =
      "change-password:" + areaName(principal.area) + ":" + std::to_string(principal.accountId);
  refuseWhileHeldBack(key, "tooManyPasswordAttempts");
  const std::string table =
      principal.area == Area::Organization ? "organizations" : "emergency_rooms";
  auto db = database_.acquire();
  auto current =
      db->row("SELECT password_hash FROM " + table + " WHERE id = ?", {principal.accountId});
  if (!current) throw unauthorized();
  if (!verifyPassword(current->text(0), oldPassword)) {
    throttle_.failed(key);
    throw ServiceError(400, "WRONG_PASSWORD", "wrongOldPassword");
  }
  throttle_.succeeded(key);
  db->run("UPDATE " + table + " SET password_hash = ? WHERE id = ?",
          {hashPassword(newPassword, settings_.fastPasswordHashing), principal.accountId});
}

}  // namespace tekrin::domain
