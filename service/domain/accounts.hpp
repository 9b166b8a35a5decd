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

// Counts failed sign-ins per user name in a sliding window and holds the name
// back once the limit is reached, until the oldest failure leaves the window.
class SignInThrottle {
 public:
  explicit SignInThrottle(const Settings& settings) : settings_(settings) {}
  std::chrono::milliseconds blockedFor(const std::string& key);
  void failed(const std::string& key);
  void succeeded(const std::string& key);

 private:
  using Clock = std::chrono::steady_clock;
  void forgetOld(std::deque<Clock::time_point>& failures, Clock::time_point now);

  const Settings& settings_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> failures_;
};

class Accounts {
 public:
  Accounts(storage::Database& database, const Settings& settings)
      : database_(database), settings_(settings), throttle_(settings) {}

  json signIn(Area area, const std::string& userName, const std::string& password,
              Language language);
  Principal authenticate(Area area, const std::string& accessToken);
  json refresh(Area area, const std::string& refreshToken);
  void signOut(const Principal& principal);
  json profile(const Principal& principal, Language language);

 private:
  json issuePair(storage::Connection& db, std::int64_t sessionId);

  storage::Database& database_;
  const Settings& settings_;
  SignInThrottle throttle_;
};

std::string areaName(Area area);

}  // namespace tekrin::domain
