#include "options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "domain/calendar.hpp"

namespace tekrin {
namespace {

TEST(CommandLine, DefaultsMatchTheDesktopHostAndTheEndToEndServer) {
  setenv("XDG_DATA_HOME", "/data/home", 1);
  auto parsed = parseCommandLine({});
  EXPECT_EQ(parsed.options.host, "127.0.0.1");
  EXPECT_EQ(parsed.options.port, 8787);
  EXPECT_EQ(parsed.options.databasePath, "/data/home/tekrin/service.db");
  EXPECT_EQ(parsed.options.allowedOrigins,
            (std::vector<std::string>{"tekrin://app", "http://127.0.0.1:4173"}));
  EXPECT_FALSE(parsed.options.seedDemo);
  EXPECT_EQ(parsed.options.simulateArrivalsSeconds, 0);
  EXPECT_EQ(parsed.options.settings.accessTtl.count(), 900);
  EXPECT_EQ(parsed.options.settings.refreshTtl.count(), 30 * 24 * 3600);
  EXPECT_FALSE(parsed.options.settings.openRegistration);

  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/nurse", 1);
  EXPECT_EQ(parseCommandLine({}).options.databasePath,
            "/home/nurse/.local/share/tekrin/service.db");
}

TEST(CommandLine, EveryOptionIsRead) {
  auto parsed = parseCommandLine(
      {"--host", "0.0.0.0", "--port=9000", "--db", "/tmp/x.db", "--seed-demo", "--allow-origin",
       "http://a", "--allow-origin", "http://b", "--access-ttl", "5", "--refresh-ttl", "60",
       "--simulate-arrivals", "15", "--open-registration", "--reuse-port"});
  const auto& o = parsed.options;
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.databasePath, "/tmp/x.db");
  EXPECT_TRUE(o.seedDemo);
  EXPECT_EQ(o.allowedOrigins, (std::vector<std::string>{"http://a", "http://b"}));
  EXPECT_EQ(o.settings.accessTtl.count(), 5);
  EXPECT_EQ(o.settings.refreshTtl.count(), 60);
  EXPECT_EQ(o.simulateArrivalsSeconds, 15);
  EXPECT_TRUE(o.settings.openRegistration);
  EXPECT_TRUE(o.reusePort);
  EXPECT_FALSE(parseCommandLine({}).options.reusePort);
  EXPECT_TRUE(parseCommandLine({"--help"}).showHelp);
  EXPECT_EQ(
      parseCommandLine({"--db", "postgresql://u@db.example:5432/tekrin"}).options.databasePath,
      "postgresql://u@db.example:5432/tekrin");
}

TEST(CommandLine, BadValuesAreRefusedWithTheOptionNamed) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "-1"},
      {"--port", "65536"},
      {"--port", "80a"},
      {"--access-ttl", "0"},
      {"--refresh-ttl", ""},
      {"--simulate-arrivals", "1.5"},
      {"--db"},
      {"--db", ""},
      {"--unknown"},
  };
  for (const auto& arguments : bad) {
    try {
      parseCommandLine(arguments);
      ADD_FAILURE() << arguments[0] << " was accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(arguments[0]), std::string::npos) << error.what();
    }
  }
}

TEST(Calendar, WeeksStartOnSundayAndDaysAreNamedInBothLanguages) {
  setenv("TZ", "Asia/Riyadh", 1);
  tzset();
  std::tm parts{};
  parts.tm_year = 2026 - 1900;
  parts.tm_mon = 11;
  parts.tm_mday = 17;  // Thursday 17 December 2026, 10:30
  parts.tm_hour = 10;
  parts.tm_min = 30;
  parts.tm_isdst = -1;
  const auto thursday = static_cast<std::int64_t>(std::mktime(&parts));
  const auto weekStart = domain::startOfWeek(thursday);
  EXPECT_EQ(domain::weekdayName(domain::Language::English, weekStart), "Sunday");
  EXPECT_EQ(domain::weekdayName(domain::Language::Arabic, weekStart), "الأحد");
  EXPECT_EQ(thursday - weekStart, 4 * 86400 + 10 * 3600 + 30 * 60);
  EXPECT_EQ(domain::startOfDay(thursday), thursday - (10 * 3600 + 30 * 60));
  EXPECT_EQ(domain::startOfDay(thursday, 6), domain::startOfDay(thursday) - 6 * 86400);
  EXPECT_EQ(domain::weekdayName(domain::Language::English, thursday), "Thursday");
  EXPECT_EQ(domain::isoTime(domain::startOfYear(thursday)), "2025-12-31T21:00:00Z");
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace tekrin
