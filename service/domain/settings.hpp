#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "domain/clock.hpp"

namespace tekrin::domain {

// The rules' tunable figures; the command line sets the first ones, tests may
// shorten the others.
struct Settings {
  std::chrono::seconds accessTtl{900};
  std::chrono::seconds refreshTtl{30 * 24 * 3600};
  bool openRegistration = false;
  // A just-retired refresh token still buys a pair for this long, because the
  // interface refreshes from several calls at once with the same token.
  std::chrono::milliseconds refreshGrace{30000};
  int maxFailedSignIns = 5;
  std::chrono::milliseconds signInWindow{5 * 60 * 1000};
  // Cost of new password hashes; tests lower it to keep Argon2id fast.
  bool fastPasswordHashing = false;
  std::shared_ptr<const Clock> clock = systemClock();
};

}  // namespace tekrin::domain
