#pragma once

#include <cstdint>
#include <memory>

namespace tekrin::domain {

// Where the rules read the time from, so tests can move it forward instead of
// waiting for it.
class Clock {
 public:
  virtual ~Clock() = default;
  // Wall time in milliseconds since 1970 (UTC).
  virtual std::int64_t nowMilliseconds() const = 0;
  std::int64_t nowSeconds() const { return nowMilliseconds() / 1000; }
};

std::shared_ptr<const Clock> systemClock();

}  // namespace tekrin::domain
