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
  virtual std::int64_t now_milliseconds() const = 0;
  std::int64_t now_seconds() const { return now_milliseconds() / 1000; }
};

std::shared_ptr<const Clock> system_clock();

}  // namespace tekrin::domain
