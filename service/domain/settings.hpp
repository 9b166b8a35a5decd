#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "domain/clock.hpp"

namespace tekrin::domain {

// The rules' tunable figures; the command line sets the first ones, tests may
// shorten the others.
struct Settings {
  std::chrono::seconds access_ttl{900};
  std::chrono::seconds refresh_ttl{30 * 24 * 3600};
  bool open_registration = false;
  // A just-retired refresh token still buys a pair for this long, because the
  // interface refreshes from several calls at once with the same token.
  std::chrono::milliseconds refresh_grace{30000};
  int max_failed_sign_ins = 5;
  std::chrono::milliseconds sign_in_window{5 * 60 * 1000};
  // Cost of new password hashes; tests lower it to keep Argon2id fast.
  bool fast_password_hashing = false;
  std::shared_ptr<const Clock> clock = system_clock();
};

}  // namespace tekrin::domain
