#include "domain/accounts.hpp"

#include <algorithm>
#include <cctype>

#include "domain/credentials.hpp"
#include "domain/messages.hpp"
#include "domain/rules.hpp"
#include "storage/account_repository.hpp"
#include "storage/attempt_repository.hpp"
#include "storage/emergency_room_repository.hpp"
#include "storage/organization_repository.hpp"

namespace tekrin::domain {
namespace {

ServiceError unauthorized() { return ServiceError(401, "UNAUTHORIZED", MessageKey::Unauthorized); }

ServiceError invalidRefreshToken() {
  return ServiceError(401, "INVALID_REFRESH_TOKEN", MessageKey::InvalidRefreshToken);
}

// The same refusal for an unknown name and a wrong password, so neither is
// told apart. The emergency-room interface recognises its refusal by this
// exact English text at the top of the answer, whatever the language.
ServiceError invalidCredentials(Area area) {
  ServiceError error(401, "INVALID_CREDENTIALS", MessageKey::InvalidCredentials);
  if (area == Area::EmergencyRoom) error.withTopLevelMessage("Invalid credentials");
  return error;
}

std::string throttleKey(Area area, const std::string& userName) {
  std::string key = "sign-in:" + areaName(area) + ":";
  for (unsigned char c : userName) key += static_cast<char>(std::tolower(c));
  return key;
}

std::optional<Account> findAccount(storage::Connection& connection, Area area, std::int64_t id) {
  if (area == Area::Organization) {
    if (auto organization = storage::OrganizationRepository(connection).find(id)) {
      return Account(std::move(*organization));
    }
  } else if (auto room = storage::EmergencyRoomRepository(connection).find(id)) {
    return Account(std::move(*room));
  }
  return std::nullopt;
}

TokenPair issuePair(storage::AccountRepository& accounts, const Settings& settings,
                    std::int64_t sessionId) {
  const auto now = settings.clock->nowMilliseconds();
  TokenPair pair{newToken(), newToken(), settings.accessTtl.count()};
  accounts.addToken(tokenDigest(pair.accessToken), sessionId, storage::TokenKind::Access,
                    now + std::chrono::milliseconds(settings.accessTtl).count());
  accounts.addToken(tokenDigest(pair.refreshToken), sessionId, storage::TokenKind::Refresh,
                    now + std::chrono::milliseconds(settings.refreshTtl).count());
  return pair;
}

}  // namespace

std::chrono::milliseconds FailureThrottle::blockedFor(const std::string& key) {
  const auto now = settings_.clock->nowMilliseconds();
  const auto window = settings_.signInWindow.count();
  auto connection = database_.acquire();
  const auto failures = storage::AttemptRepository(*connection).failuresAfter(key, now - window);
  if (failures.count < settings_.maxFailedSignIns) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(failures.oldest + window - now);
}

void FailureThrottle::failed(const std::string& key) {
  const auto now = settings_.clock->nowMilliseconds();
  auto connection = database_.acquire();
  storage::AttemptRepository(*connection).add(key, now, now - settings_.signInWindow.count());
}

void FailureThrottle::succeeded(const std::string& key) {
  auto connection = database_.acquire();
  storage::AttemptRepository(*connection).clear(key);
}

Accounts::Accounts(storage::Database& database, const Settings& settings)
    : database_(database),
      settings_(settings),
      throttle_(database, settings),
      dummyHash_(hashPasswordAsSet(settings, newToken())) {}

void Accounts::refuseWhileHeldBack(const std::string& key, MessageKey messageKey) {
  if (auto wait = throttle_.blockedFor(key); wait.count() > 0) {
    const auto seconds = std::clamp<std::int64_t>((wait.count() + 999) / 1000, 1, 2);
    throw ServiceError(429, "TOO_MANY_ATTEMPTS", messageKey).retryAfter(static_cast<int>(seconds));
  }
}

SignedIn Accounts::signIn(Area area, const std::string& userName, const std::string& password) {
  const auto key = throttleKey(area, trimBlanks(userName));
  refuseWhileHeldBack(key, MessageKey::TooManyAttempts);
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  const auto found = accounts.credentials(area, trimBlanks(userName));
  const bool verified = verifyPassword(found ? found->passwordHash : dummyHash_, password);
  if (!found || !verified) {
    throttle_.failed(key);
    throw invalidCredentials(area);
  }
  throttle_.succeeded(key);

  storage::Transaction transaction(*connection);
  const auto now = settings_.clock->nowMilliseconds();
  accounts.deleteExpiredTokens(now);
  const auto sessionId = accounts.openSession(area, found->accountId, now);
  SignedIn signedIn{area, issuePair(accounts, settings_, sessionId),
                    findAccount(*connection, area, found->accountId)};
  transaction.commit();
  return signedIn;
}

Principal Accounts::authenticate(Area area, const std::string& accessToken) {
  if (accessToken.empty()) throw unauthorized();
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  auto found = accounts.token(tokenDigest(accessToken), storage::TokenKind::Access);
  if (!found || found->area != areaName(area) || found->sessionRevokedAt ||
      found->expiresAt <= settings_.clock->nowMilliseconds()) {
    throw unauthorized();
  }
  // An account deleted since the sign-in has no organization any more.
  if (!found->organizationId) throw unauthorized();
  return Principal{area, found->accountId, found->sessionId, *found->organizationId};
}

TokenPair Accounts::refresh(Area area, const std::string& refreshToken) {
  if (refreshToken.empty()) throw invalidRefreshToken();
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  storage::Transaction transaction(*connection);
  const auto digest = tokenDigest(refreshToken);
  auto found = accounts.token(digest, storage::TokenKind::Refresh);
  const auto now = settings_.clock->nowMilliseconds();
  if (!found || found->area != areaName(area) || found->sessionRevokedAt ||
      found->expiresAt <= now) {
    throw invalidRefreshToken();
  }
  if (found->retiredAt) {
    if (now - *found->retiredAt > settings_.refreshGrace.count()) {
      // A retired token coming back late means it may have leaked: end the
      // whole sign-in so neither holder keeps it.
      accounts.endSession(found->sessionId, now);
      transaction.commit();
      throw invalidRefreshToken();
    }
  } else {
    accounts.retireToken(digest, now);
  }
  auto pair = issuePair(accounts, settings_, found->sessionId);
  transaction.commit();
  return pair;
}

void Accounts::signOut(const Principal& principal) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::AccountRepository(*connection)
      .endSession(principal.sessionId, settings_.clock->nowMilliseconds());
  transaction.commit();
}

Account Accounts::profile(const Principal& principal) {
  auto connection = database_.acquire();
  auto account = findAccount(*connection, principal.area, principal.accountId);
  if (!account) throw unauthorized();
  return *account;
}

void Accounts::changePassword(const Principal& principal, const std::string& oldPassword,
                              const std::string& newPassword) {
  checkLength("oldPassword", oldPassword, 1, kMaxPassword);
  checkLength("newPassword", newPassword, kMinPassword, kMaxPassword);
  const auto key =
      "change-password:" + areaName(principal.area) + ":" + std::to_string(principal.accountId);
  refuseWhileHeldBack(key, MessageKey::TooManyPasswordAttempts);
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  auto current = accounts.passwordHash(principal.area, principal.accountId);
  if (!current) throw unauthorized();
  if (!verifyPassword(*current, oldPassword)) {
    throttle_.failed(key);
    throw ServiceError(400, "WRONG_PASSWORD", MessageKey::WrongOldPassword);
  }
  throttle_.succeeded(key);
  accounts.setPasswordHash(principal.area, principal.accountId,
                           hashPasswordAsSet(settings_, newPassword));
}

}  // namespace tekrin::domain
