#pragma once

#include <cstdint>
#include <string>

#include "domain/messages.hpp"

namespace tekrin::domain {

// Times are stored as seconds since 1970 (UTC); days and weeks are counted in
// the machine's local time zone, and a week starts on Sunday.
std::int64_t nowSeconds();
std::int64_t nowMilliseconds();
std::int64_t startOfDay(std::int64_t when, int daysBack = 0);
std::int64_t startOfWeek(std::int64_t when);
std::int64_t startOfYear(std::int64_t when);
std::string weekdayName(Language language, std::int64_t when);
std::string isoTime(std::int64_t when);

}  // namespace tekrin::domain
