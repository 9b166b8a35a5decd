/*
 * Turns user names and passwords into sessions, and tokens back into the caller of a request.
 * sign_in opens a session and issues an access and a refresh token; authenticate maps the access
 * token to a Principal, which sign_out, profile and change_password then work from; refresh trades
 * the refresh token for a new pair on the same session. Tokens are handed to the database only as
 * digests. Both password checks, at sign-in and at change-password, ask the same throttle first
 * and report their outcome to it.
 */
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

ServiceError invalid_refresh_token() {
  return ServiceError(401, "INVALID_REFRESH_TOKEN", MessageKey::InvalidRefreshToken);
}

// The same refusal for an unknown name and a wrong password, so neither is
// told apart. The emergency-room interface recognises its refusal by this
// exact English text at the top of the answer, whatever the language.
ServiceError invalid_credentials(Area area) {
  ServiceError error(401, "INVALID_CREDENTIALS", MessageKey::InvalidCredentials);
  if (area == Area::EmergencyRoom) error.with_top_level_message("Invalid credentials");
  return error;
}

// Lower-cases the name so that spellings differing only in capitals share one failure count, and
// includes the area so that the same name in two areas is counted apart. The bytes are read as
// unsigned char because std::tolower is undefined for most negative values.
std::string throttle_key(Area area, const std::string& user_name) {
  std::string key = "sign-in:" + area_name(area) + ":";
  for (unsigned char c : user_name) key += static_cast<char>(std::tolower(c));
  return key;
}

// An area other than Organization is looked up as an emergency room. An id without a row gives an
// empty result: sign_in passes it on, profile refuses.
std::optional<Account> find_account(storage::Connection& connection, Area area, std::int64_t id) {
  if (area == Area::Organization) {
    if (auto organization = storage::OrganizationRepository(connection).find(id)) {
      return Account(std::move(*organization));
    }
  } else if (auto room = storage::EmergencyRoomRepository(connection).find(id)) {
    return Account(std::move(*room));
  }
  return std::nullopt;
}

// Reads the time once, so both lifetimes count from the same moment. The clear tokens exist only
// in the returned pair and cannot be read back later. Both callers run this inside a transaction,
// so the two rows are committed with the rest of their changes.
TokenPair issue_pair(storage::AccountRepository& accounts, const Settings& settings,
                     std::int64_t session_id) {
  const auto now = settings.clock->now_milliseconds();
  TokenPair pair{new_token(), new_token(), settings.access_ttl.count()};
  accounts.add_token(token_digest(pair.access_token), session_id, storage::TokenKind::Access,
                     now + std::chrono::milliseconds(settings.access_ttl).count());
  accounts.add_token(token_digest(pair.refresh_token), session_id, storage::TokenKind::Refresh,
                     now + std::chrono::milliseconds(settings.refresh_ttl).count());
  return pair;
}

}  // namespace

// Zero means the key may try. Otherwise the wait lasts until the oldest counted failure leaves the
// window: with a window of 60000, an oldest failure at 10000 and the time at 30000, it is 10000 +
// 60000 - 30000 = 40000 ms.
std::chrono::milliseconds FailureThrottle::blocked_for(const std::string& key) {
  const auto now = settings_.clock->now_milliseconds();
  const auto window = settings_.sign_in_window.count();
  auto connection = database_.acquire();
  const auto failures = storage::AttemptRepository(*connection).failures_after(key, now - window);
  if (failures.count < settings_.max_failed_sign_ins) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(failures.oldest + window - now);
}

void FailureThrottle::failed(const std::string& key) {
  const auto now = settings_.clock->now_milliseconds();
  auto connection = database_.acquire();
  storage::AttemptRepository(*connection).add(key, now, now - settings_.sign_in_window.count());
}

void FailureThrottle::succeeded(const std::string& key) {
  auto connection = database_.acquire();
  storage::AttemptRepository(*connection).clear(key);
}

// The dummy hash is made at the cost the settings ask for, since a cheaper or dearer one would
// take a different time to check than a real password's. Its password is a random token that is
// dropped at once.
Accounts::Accounts(storage::Database& database, const Settings& settings)
    : database_(database),
      settings_(settings),
      throttle_(database, settings),
      dummy_hash_(hash_password_as_set(settings, new_token())) {}

void Accounts::refuse_while_held_back(const std::string& key, MessageKey message_key) {
  if (auto wait = throttle_.blocked_for(key); wait.count() > 0) {
    // Adding 999 rounds up to whole seconds: 1 ms gives 1 and 1001 ms gives 2, where integer
    // division alone would drop the remainder.
    const auto seconds = std::clamp<std::int64_t>((wait.count() + 999) / 1000, 1, 2);
    throw ServiceError(429, "TOO_MANY_ATTEMPTS", message_key)
        .retry_after(static_cast<int>(seconds));
  }
}

// The throttle is asked before the lookup and the hash, so a held-back key costs neither. The name
// is trimmed for the key and for the lookup alike; otherwise added blanks would give one account
// several failure counts.
SignedIn Accounts::sign_in(Area area, const std::string& user_name, const std::string& password) {
  const auto key = throttle_key(area, trim_blanks(user_name));
  refuse_while_held_back(key, MessageKey::TooManyAttempts);
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  const auto found = accounts.credentials(area, trim_blanks(user_name));
  const bool verified = verify_password(found ? found->password_hash : dummy_hash_, password);
  // The missing account is tested separately, so even a match with the dummy hash signs nobody in.
  if (!found || !verified) {
    throttle_.failed(key);
    throw invalid_credentials(area);
  }
  throttle_.succeeded(key);

  // Opened only after the password is accepted, which keeps the slow hash out of the transaction.
  // The session and its two tokens are committed together.
  storage::Transaction transaction(*connection);
  const auto now = settings_.clock->now_milliseconds();
  accounts.delete_expired_tokens(now);
  const auto session_id = accounts.open_session(area, found->account_id, now);
  SignedIn signed_in{area, issue_pair(accounts, settings_, session_id),
                     find_account(*connection, area, found->account_id)};
  transaction.commit();
  return signed_in;
}

// Unknown, foreign-area, revoked and expired tokens all get the same 401. The session's revocation
// is checked on each call, so an ended session stops working before its access token expires. A
// token whose expires_at equals the current time already counts as expired.
Principal Accounts::authenticate(Area area, const std::string& access_token) {
  if (access_token.empty()) throw unauthorized();
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  auto found = accounts.token(token_digest(access_token), storage::TokenKind::Access);
  if (!found || found->area != area_name(area) || found->session_revoked_at ||
      found->expires_at <= settings_.clock->now_milliseconds()) {
    throw unauthorized();
  }
  // An account deleted since the sign-in has no organization any more.
  if (!found->organization_id) throw unauthorized();
  return Principal{area, found->account_id, found->session_id, *found->organization_id};
}

// The first use retires the token and issues a new pair. Using it again within the grace period
// yields a further pair on the same session, so a client that lost the first answer can repeat the
// request.
TokenPair Accounts::refresh(Area area, const std::string& refresh_token) {
  if (refresh_token.empty()) throw invalid_refresh_token();
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  storage::Transaction transaction(*connection);
  const auto digest = token_digest(refresh_token);
  auto found = accounts.token(digest, storage::TokenKind::Refresh);
  const auto now = settings_.clock->now_milliseconds();
  if (!found || found->area != area_name(area) || found->session_revoked_at ||
      found->expires_at <= now) {
    throw invalid_refresh_token();
  }
  if (found->retired_at) {
    // With a grace of 10000 and retirement at 50000, a request at 60000 still gets a pair and one
    // at 60001 ends the session.
    if (now - *found->retired_at > settings_.refresh_grace.count()) {
      // A retired token coming back late means it may have leaked: end the
      // whole sign-in so neither holder keeps it.
      accounts.end_session(found->session_id, now);
      // Commit before throwing, or the end of the session would not be kept.
      transaction.commit();
      throw invalid_refresh_token();
    }
  } else {
    // Set on first use only, so repeats within the grace period do not extend it.
    accounts.retire_token(digest, now);
  }
  auto pair = issue_pair(accounts, settings_, found->session_id);
  transaction.commit();
  return pair;
}

// Ends the whole session rather than one token: authenticate and refresh both look at the
// session's revocation.
void Accounts::sign_out(const Principal& principal) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::AccountRepository(*connection)
      .end_session(principal.session_id, settings_.clock->now_milliseconds());
  transaction.commit();
}

// An account that is gone is answered as a failed sign-in (401), not as a missing record.
Account Accounts::profile(const Principal& principal) {
  auto connection = database_.acquire();
  auto account = find_account(*connection, principal.area, principal.account_id);
  if (!account) throw unauthorized();
  return *account;
}

// Lengths are checked first, so a malformed request neither counts as a failure nor costs a hash.
// The throttle key is built from the account id and has its own prefix, so failures here and at
// sign-in do not add up.
void Accounts::change_password(const Principal& principal, const std::string& old_password,
                               const std::string& new_password) {
  check_length("oldPassword", old_password, 1, kMaxPassword);
  check_length("newPassword", new_password, kMinPassword, kMaxPassword);
  const auto key =
      "change-password:" + area_name(principal.area) + ":" + std::to_string(principal.account_id);
  refuse_while_held_back(key, MessageKey::TooManyPasswordAttempts);
  auto connection = database_.acquire();
  storage::AccountRepository accounts(*connection);
  auto current = accounts.password_hash(principal.area, principal.account_id);
  if (!current) throw unauthorized();
  if (!verify_password(*current, old_password)) {
    throttle_.failed(key);
    throw ServiceError(400, "WRONG_PASSWORD", MessageKey::WrongOldPassword);
  }
  throttle_.succeeded(key);
  accounts.set_password_hash(principal.area, principal.account_id,
                             hash_password_as_set(settings_, new_password));
}

}  // namespace tekrin::domain
