#include "domain/calendar.hpp"

#include "domain/clock.hpp"

#include <array>
#include <chrono>
#include <ctime>

namespace tekrin::domain {
namespace {

std::tm localParts(std::int64_t when) {
  const auto t = static_cast<std::time_t>(when);
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

std::int64_t midnight(std::tm parts) {
  parts.tm_hour = 0;
  parts.tm_min = 0;
  parts.tm_sec = 0;
  parts.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&parts));
}

}  // namespace

std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {

class SystemClock : public Clock {
 public:
  std::int64_t nowMilliseconds() const override { return domain::nowMilliseconds(); }
};

}  // namespace

std::shared_ptr<const Clock> systemClock() {
  static const auto clock = std::make_shared<const SystemClock>();
  return clock;
}

std::int64_t startOfDay(std::int64_t when, int daysBack) {
  auto parts = localParts(when);
  parts.tm_mday -= daysBack;
  return midnight(parts);
}

std::int64_t startOfWeek(std::int64_t when) { return startOfDay(when, localParts(when).tm_wday); }

std::int64_t startOfYear(std::int64_t when) {
  auto parts = localParts(when);
  parts.tm_mon = 0;
  parts.tm_mday = 1;
  return midnight(parts);
}

std::string weekdayName(Language language, std::int64_t when) {
  static constexpr std::array<const char*, 7> english = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr std::array<const char*, 7> arabic = {"الأحد",  "الاثنين", "الثلاثاء", "الأربعاء",
                                                        "الخميس", "الجمعة",  "السبت"};
  const auto day = static_cast<std::size_t>(localParts(when).tm_wday);
  return language == Language::Arabic ? arabic[day] : english[day];
}

std::string isoTime(std::int64_t when) {
  const auto t = static_cast<std::time_t>(when);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return buffer;
}

}  // namespace tekrin::domain
