/*
 * Checks the report endpoints against a handful of cases whose day and status are known. SetUp
 * clears room 1's recent past by moving its demo rows back, then inserts its own cases by SQL; the
 * tests read the figures over HTTP, as the room and as the organization. Expected values are
 * worked out from now_, because the day the tests run on decides whether the older cases still
 * fall in this week or this year.
 */
#include <ctime>

#include "domain/calendar.hpp"
#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

constexpr std::int64_t kDay = 86400;

// er-central's own history is moved more than a year back and settled, then a
// handful of known cases is placed on known days.
class Reports : public ServiceTest {
 protected:
  // The base class has to go first: it starts the server whose database is used here. The service
  // runs on clock_, which starts at the real time and is not advanced in these tests, so it counts
  // days from about the same moment as now_.
  void SetUp() override {
    ServiceTest::SetUp();
    now_ = domain::now_seconds();
    auto db = database().acquire();
    // The new status also takes the old cases out of waiting figures that do not look at the date.
    db->run(
        "UPDATE emergency_cases SET created_at = created_at - 400 * 86400, status = 'ADMITTED' "
        "WHERE emergency_room_id = 1");
    db->run(
        "UPDATE physicians SET created_at = created_at - 400 * 86400 WHERE emergency_room_id = 1");
    // Halfway between midnight and now, which is today and not in the future at any hour: at 10:00
    // it gives 05:00.
    const auto today = domain::start_of_day(now_) + (now_ - domain::start_of_day(now_)) / 2;
    // Noon keeps well away from both ends of the day, even when a clock change shifts it by an
    // hour.
    three_days_ago_ = domain::start_of_day(now_, 3) + 12 * 3600;
    // Today gets three cases, two of them waiting; three days ago gets one admitted and one
    // cancelled. The case ten days back lies outside the seven-day chart and this week, and can
    // count only for the year.
    for (const auto& [when, status] : std::vector<std::pair<std::int64_t, std::string>>{
             {today, "ADMITTED"},
             {today, "WAITING_INSIDE"},
             {today, "WAITING_OUTSIDE"},
             {three_days_ago_, "ADMITTED"},
             {three_days_ago_, "CANCELLED"},
             {now_ - 10 * kDay, "CANCELLED"},
         }) {
      db->run(
          "INSERT INTO emergency_cases (emergency_room_id, hospital_id, patient_id, status, "
          "created_at, updated_at) VALUES (1, 2, 1, ?, ?, ?)",
          {status, when, when});
    }
  }

  bool same_week(std::int64_t when) const { return when >= domain::start_of_week(now_); }
  // Compares calendar years in local time, so early in January a case from a few days ago is in
  // another year.
  bool same_year(std::int64_t when) const {
    const auto a = static_cast<std::time_t>(when), b = static_cast<std::time_t>(now_);
    std::tm x{}, y{};
    localtime_r(&a, &x);
    localtime_r(&b, &y);
    return x.tm_year == y.tm_year;
  }

  std::int64_t now_ = 0;
  std::int64_t three_days_ago_ = 0;
};

TEST_F(Reports, CaseFiguresAndTheDailyChartFollowTheData) {
  const auto token = emergency_room_token();
  auto general = client_->get(kEmergencyRoom + "/reports/general", token);
  ASSERT_EQ(general.status, 200);
  const auto& g = general.body["data"];
  // Both older cases count for the week or neither does. If the week starts on Monday and today is
  // Wednesday, three days ago was Sunday and the figure is 0.
  const int last_three_days = same_week(three_days_ago_) ? 2 : 0;
  EXPECT_EQ(g["totalCasesToday"], 3);
  EXPECT_EQ(g["totalPatientsWaitingInQueueToday"], 2);
  EXPECT_EQ(g["totalCasesThisWeek"], 3 + last_three_days);

  const auto& chart = g["chartData"];
  ASSERT_EQ(chart.size(), 7u);
  for (int row = 0; row < 7; ++row) {
    SCOPED_TRACE(row);
    const int days_back = 6 - row;  // oldest first
    EXPECT_EQ(chart[row]["day"], domain::weekday_name(domain::Language::English,
                                                      domain::start_of_day(now_, days_back)));
    // Row 6 is today with 3 cases, row 3 is three days ago with 2, and the other rows are empty.
    // Each of those two days has one admitted case.
    const int total = days_back == 0 ? 3 : days_back == 3 ? 2 : 0;
    const int admitted = days_back == 0 || days_back == 3 ? 1 : 0;
    EXPECT_EQ(chart[row]["totalCases"], total);
    EXPECT_EQ(chart[row]["totalAdmittedCases"], admitted);
  }

  auto patients = client_->get(kEmergencyRoom + "/reports/patients", token);
  const auto& p = patients.body["data"];
  EXPECT_EQ(p["totalPatientsForThisWeek"], 3 + last_three_days);
  // One of the two older cases was cancelled: 2 / 2 gives 1 when they are in this week, and 0 / 2
  // gives 0 when they are not.
  EXPECT_EQ(p["totalPatientsCancelledThisWeek"], last_three_days / 2);
  EXPECT_EQ(p["totalPatientsForThisYear"],
            3 + (same_year(three_days_ago_) ? 2 : 0) + (same_year(now_ - 10 * kDay) ? 1 : 0));
  EXPECT_EQ(p["chartData"], chart);

  // The organization's per-room figures are the same counts.
  const auto organization = organization_token();
  auto hospital = client_->get(kOrganization + "/reports/hospitals/2", organization);
  ASSERT_EQ(hospital.status, 200);
  // Without this flag the test would pass if room 1 were absent from the list, since the loop
  // would then compare nothing.
  bool seen = false;
  for (const auto& report : hospital.body["data"]["erReports"]) {
    if (report["erId"] != 1) continue;
    seen = true;
    EXPECT_EQ(report["totalCasesToday"], 3);
    EXPECT_EQ(report["totalPatientsWaitingInQueue"], 2);
    EXPECT_EQ(report["totalCasesThisWeek"], 3 + last_three_days);
  }
  EXPECT_TRUE(seen);
}

// Reads the reports before and after one change, so a figure remembered from the first read would
// be caught. The organization's totals also cover rooms with untouched demo data, so they are
// compared by difference, while room 1's are known exactly.
TEST_F(Reports, ACaseUpdateShowsInTheFiguresAtOnce) {
  const auto token = emergency_room_token();
  const auto organization = organization_token();
  auto before = client_->get(kOrganization + "/reports", organization).body["data"];
  auto waiting = client_->get(kEmergencyRoom + "/emergency-cases?status=WAITING_INSIDE", token);
  // SetUp settled the old cases, so the one it inserted today as WAITING_INSIDE is the sole match.
  ASSERT_EQ(waiting.body["data"].size(), 1u);
  const auto id = waiting.body["data"][0]["id"].dump();
  ASSERT_EQ(
      client_->patch(kEmergencyRoom + "/emergency-cases/" + id, {{"status", "ADMITTED"}}, token)
          .status,
      200);
  auto general = client_->get(kEmergencyRoom + "/reports/general", token).body["data"];
  EXPECT_EQ(general["totalPatientsWaitingInQueueToday"], 1);
  // Index 6 is today, which had one admitted case before the update.
  EXPECT_EQ(general["chartData"][6]["totalAdmittedCases"], 2);
  auto after = client_->get(kOrganization + "/reports", organization).body["data"];
  EXPECT_EQ(after["overview"]["totalPatientsWaitingInQueue"].get<int>(),
            before["overview"]["totalPatientsWaitingInQueue"].get<int>() - 1);
  EXPECT_EQ(after["combinedChartData"][6]["totalAdmittedCases"].get<int>(),
            before["combinedChartData"][6]["totalAdmittedCases"].get<int>() + 1);
}

TEST_F(Reports, PhysiciansAddedAreCountedByDay) {
  const auto token = emergency_room_token();
  // The zeros hold because SetUp moved the room's demo physicians back by 400 days.
  auto empty = client_->get(kEmergencyRoom + "/reports/physicians", token).body["data"];
  EXPECT_EQ(empty["totalPhysiciansAddedToday"], 0);
  EXPECT_EQ(empty["totalPhysiciansThisAddedThisyear"], 0);
  ASSERT_EQ(
      client_
          ->post(kEmergencyRoom + "/physicians",
                 {{"drName", "Dr. New"}, {"specialtyName", "Triage"}, {"hospitalId", 2}}, token)
          .status,
      201);
  auto report = client_->get(kEmergencyRoom + "/reports/physicians", token).body["data"];
  EXPECT_EQ(report["totalPhysiciansAddedToday"], 1);
  EXPECT_EQ(report["totalPhysiciansAddedThisWeek"], 1);
  EXPECT_EQ(report["totalPhysiciansThisAddedThisyear"], 1);
  ASSERT_EQ(report["chartData"].size(), 7u);
  EXPECT_EQ(report["chartData"][6]["totalPhysicians"], 1);
  // Yesterday's row stays at 0, so the new physician is counted on one day and not added up along
  // the chart.
  EXPECT_EQ(report["chartData"][5]["totalPhysicians"], 0);
}

}  // namespace
}  // namespace tekrin::testing
