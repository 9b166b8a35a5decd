#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "domain/messages.hpp"
#include "domain/model.hpp"
#include "domain/settings.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

// The signed-in caller of one request.
struct Principal {
  Area area;
  std::int64_t account_id;
  std::int64_t session_id;
  std::int64_t organization_id;
};

// Counts failed password checks per key (a user name at sign-in, an account
// at change-password) in a sliding window and holds the key back once the
// limit is reached, until the oldest failure leaves the window. The failures
// live in the database, so several processes on one database count together.
class FailureThrottle {
 public:
  FailureThrottle(storage::Database& database, const Settings& settings)
      : database_(database), settings_(settings) {}
  std::chrono::milliseconds blocked_for(const std::string& key);
  void failed(const std::string& key);
  void succeeded(const std::string& key);

 private:
  storage::Database& database_;
  const Settings& settings_;
};

// The account a session belongs to: an organization or an emergency room.
using Account = std::variant<Organization, EmergencyRoom>;

struct SignedIn {
  Area area;
  TokenPair tokens;
  // Missing only if the account went away while signing in.
  std::optional<Account> account;
};

class Accounts {
 public:
  Accounts(storage::Database& database, const Settings& settings);

  SignedIn sign_in(Area area, const std::string& user_name, const std::string& password);
  Principal authenticate(Area area, const std::string& access_token);
  TokenPair refresh(Area area, const std::string& refresh_token);
  void sign_out(const Principal& principal);
  Account profile(const Principal& principal);
  void change_password(const Principal& principal, const std::string& old_password,
                       const std::string& new_password);

 private:
  void refuse_while_held_back(const std::string& key, MessageKey message_key);

  storage::Database& database_;
  const Settings& settings_;
  FailureThrottle throttle_;
  // Checked against when the user name is unknown, so an unknown name takes
  // as long to refuse as a wrong password.
  std::string dummy_hash_;
};

}  // namespace tekrin::domain
