#pragma once

#include <cstdint>
#include <string>

#include "domain/messages.hpp"

namespace tekrin::domain {

// Times are stored as seconds since 1970 (UTC); days and weeks are counted in
// the machine's local time zone, and a week starts on Sunday.
std::int64_t now_seconds();
std::int64_t now_milliseconds();
std::int64_t start_of_day(std::int64_t when, int days_back = 0);
std::int64_t start_of_week(std::int64_t when);
std::int64_t start_of_year(std::int64_t when);
std::string weekday_name(Language language, std::int64_t when);
std::string iso_time(std::int64_t when);

}  // namespace tekrin::domain
