#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "domain/messages.hpp"
#include "domain/settings.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

using nlohmann::json;

enum class Area { Organization, EmergencyRoom };

// The signed-in caller of one request.
struct Principal {
  Area area;
  std::int64_t accountId;
  std::int64_t sessionId;
  std::int64_t organizationId;
};

// Counts failed password checks per key (a user name at sign-in, an account
// at change-password) in a sliding window and holds the key back once the
// limit is reached, until the oldest failure leaves the window.
class FailureThrottle {
 public:
  explicit FailureThrottle(const Settings& settings) : settings_(settings) {}
  std::chrono::milliseconds blockedFor(const std::string& key);
  void failed(const std::string& key);
  void succeeded(const std::string& key);

 private:
  void forgetOld(std::deque<std::int64_t>& failures, std::int64_t now);

  const Settings& settings_;
  std::mutex mutex_;
  // Times of the failures, in milliseconds of the settings' clock.
  std::unordered_map<std::string, std::deque<std::int64_t>> failures_;
};

class Accounts {
 public:
  Accounts(storage::Database& database, const Settings& settings);

  json signIn(Area area, const std::string& userName, const std::string& password,
              Language language);
  Principal authenticate(Area area, const std::string& accessToken);
  json refresh(Area area, const std::string& refreshToken);
  void signOut(const Principal& principal);
  json profile(const Principal& principal, Language language);
  void changePassword(const Principal& principal, const std::string& oldPassword,
                      const std::string& newPassword);

 private:
  void refuseWhileHeldBack(const std::string& key, const char* messageKey);
  json issuePair(storage::Connection& db, std::int64_t sessionId);

  storage::Database& database_;
  const Settings& settings_;
  FailureThrottle throttle_;
  // Checked against when the user name is unknown, so an unknown name takes
  // as long to refuse as a wrong password.
  std::string dummyHash_;
};

std::string areaName(Area area);

}  // namespace tekrin::domain
