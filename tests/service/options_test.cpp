/*
 * These tests cover how the command line becomes the service's options, and the calendar
 * arithmetic for days, weeks and years. parse_command_line is given argument lists directly and
 * returns the options or throws std::invalid_argument; its default database path also depends on
 * environment variables. Both the path test and the calendar test set process-wide environment
 * variables before calling the code, so the order of those steps matters.
 */
#include "options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "domain/calendar.hpp"

namespace tekrin {
namespace {

TEST(CommandLine, DefaultsMatchTheDesktopHostAndTheEndToEndServer) {
  setenv("XDG_DATA_HOME", "/data/home", 1);
  auto parsed = parse_command_line({});
  EXPECT_EQ(parsed.options.host, "127.0.0.1");
  EXPECT_EQ(parsed.options.port, 8787);
  EXPECT_EQ(parsed.options.database_path, "/data/home/tekrin/service.db");
  EXPECT_EQ(parsed.options.allowed_origins,
            (std::vector<std::string>{"tekrin://app", "http://127.0.0.1:4173"}));
  EXPECT_FALSE(parsed.options.seed_demo);
  EXPECT_EQ(parsed.options.simulate_arrivals_seconds, 0);
  EXPECT_EQ(parsed.options.settings.access_ttl.count(), 900);
  EXPECT_EQ(parsed.options.settings.refresh_ttl.count(), 30 * 24 * 3600);
  EXPECT_FALSE(parsed.options.settings.open_registration);

  // With XDG_DATA_HOME gone the path falls back to .local/share under HOME; while it is set, it
  // wins.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/nurse", 1);
  EXPECT_EQ(parse_command_line({}).options.database_path,
            "/home/nurse/.local/share/tekrin/service.db");
}

TEST(CommandLine, EveryOptionIsRead) {
  // Covers both ways to give a value, "--port=9000" and "--host" followed by its value. A repeated
  // --allow-origin adds to the list, and the first one replaces the defaults instead of extending
  // them.
  auto parsed = parse_command_line(
      {"--host", "0.0.0.0", "--port=9000", "--db", "/tmp/x.db", "--seed-demo", "--allow-origin",
       "http://a", "--allow-origin", "http://b", "--access-ttl", "5", "--refresh-ttl", "60",
       "--simulate-arrivals", "15", "--open-registration", "--reuse-port"});
  const auto& o = parsed.options;
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.database_path, "/tmp/x.db");
  EXPECT_TRUE(o.seed_demo);
  EXPECT_EQ(o.allowed_origins, (std::vector<std::string>{"http://a", "http://b"}));
  EXPECT_EQ(o.settings.access_ttl.count(), 5);
  EXPECT_EQ(o.settings.refresh_ttl.count(), 60);
  EXPECT_EQ(o.simulate_arrivals_seconds, 15);
  EXPECT_TRUE(o.settings.open_registration);
  EXPECT_TRUE(o.reuse_port);
  EXPECT_FALSE(parse_command_line({}).options.reuse_port);
  EXPECT_TRUE(parse_command_line({"--help"}).show_help);
  EXPECT_EQ(
      parse_command_line({"--db", "postgresql://u@db.example:5432/tekrin"}).options.database_path,
      "postgresql://u@db.example:5432/tekrin");
}

TEST(CommandLine, BadValuesAreRefusedWithTheOptionNamed) {
  // 65536 is one above the largest port, "80a" has a valid number only at its start, and "--db"
  // appears both without a value and with an empty one.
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
      parse_command_line(arguments);
      // Reached only if nothing was thrown. Another exception type is not caught below and fails
      // the test by itself.
      ADD_FAILURE() << arguments[0] << " was accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(arguments[0]), std::string::npos) << error.what();
    }
  }
}

TEST(Calendar, WeeksStartOnSundayAndDaysAreNamedInBothLanguages) {
  setenv("TZ", "Asia/Riyadh", 1);
  // Makes the C library take up the new TZ before mktime reads the fields as local time.
  tzset();
  std::tm parts{};
  parts.tm_year = 2026 - 1900;
  parts.tm_mon = 11;
  parts.tm_mday = 17;  // Thursday 17 December 2026, 10:30
  parts.tm_hour = 10;
  parts.tm_min = 30;
  // A negative value lets mktime work out whether daylight saving applies.
  parts.tm_isdst = -1;
  const auto thursday = static_cast<std::int64_t>(std::mktime(&parts));
  const auto week_start = domain::start_of_week(thursday);
  EXPECT_EQ(domain::weekday_name(domain::Language::English, week_start), "Sunday");
  EXPECT_EQ(domain::weekday_name(domain::Language::Arabic, week_start), "الأحد");
  // The week began on Sunday 13 December at 00:00, four days, ten hours and thirty minutes
  // earlier: 345600 + 37800 = 383400 seconds.
  EXPECT_EQ(thursday - week_start, 4 * 86400 + 10 * 3600 + 30 * 60);
  EXPECT_EQ(domain::start_of_day(thursday), thursday - (10 * 3600 + 30 * 60));
  // The second argument counts days back, so 6 gives midnight on 11 December.
  EXPECT_EQ(domain::start_of_day(thursday, 6), domain::start_of_day(thursday) - 6 * 86400);
  EXPECT_EQ(domain::weekday_name(domain::Language::English, thursday), "Thursday");
  // Riyadh is three hours ahead of UTC, so its new year 2026 begins at 21:00 UTC on the last day
  // of 2025.
  EXPECT_EQ(domain::iso_time(domain::start_of_year(thursday)), "2025-12-31T21:00:00Z");
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace tekrin
