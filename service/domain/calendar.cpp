/*
 * Reads the system clock and converts between seconds since 1970 and calendar dates. Day, week and
 * year starts break a time into local parts, change the date fields and let midnight turn them
 * back into seconds; iso_time alone formats in UTC.
 */
#include "domain/calendar.hpp"

#include "domain/clock.hpp"

#include <array>
#include <chrono>
#include <ctime>

namespace tekrin::domain {
namespace {

std::tm local_parts(std::int64_t when) {
  const auto t = static_cast<std::time_t>(when);
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

// mktime brings out-of-range dates back into the calendar. The -1 lets it work out daylight saving
// for the new date instead of keeping that of the original time.
std::int64_t midnight(std::tm parts) {
  parts.tm_hour = 0;
  parts.tm_min = 0;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

}  // namespace

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t now_milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {

class SystemClock : public Clock {
 public:
  // The domain:: prefix is needed: without it the method would call itself.
  std::int64_t now_milliseconds() const override { return domain::now_milliseconds(); }
};

}  // namespace

std::shared_ptr<const Clock> system_clock() {
  static const auto kClock = std::make_shared<const SystemClock>();
  return kClock;
}

// Moves the day of the month rather than subtracting 86400 seconds, as local days can last 23 or
// 25 hours. Three days back from 2 March gives day -1, which mktime reads as 27 February in a
// common year.
std::int64_t start_of_day(std::int64_t when, int days_back) {
  auto parts = local_parts(when);
  parts.tm_mday -= days_back;
  return midnight(parts);
}

// tm_wday is 0 on Sunday, so a Wednesday (3) goes back three days.
std::int64_t start_of_week(std::int64_t when) {
  return start_of_day(when, local_parts(when).tm_wday);
}

std::int64_t start_of_year(std::int64_t when) {
  auto parts = local_parts(when);
  parts.tm_mon = 0;
  parts.tm_mday = 1;
  return midnight(parts);
}

// Both tables start at Sunday to match tm_wday.
std::string weekday_name(Language language, std::int64_t when) {
  static constexpr std::array<const char*, 7> kEnglish = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr std::array<const char*, 7> kArabic = {
      "الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت"};
  const auto day = static_cast<std::size_t>(local_parts(when).tm_wday);
  return language == Language::Arabic ? kArabic[day] : kEnglish[day];
}

std::string iso_time(std::int64_t when) {
  const auto t = static_cast<std::time_t>(when);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return buffer;
}

}  // namespace tekrin::domain
