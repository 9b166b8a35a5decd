#include "domain/reports.hpp"

#include "domain/calendar.hpp"

namespace tekrin::domain {

ReportScope ReportScope::room(std::int64_t roomId) { return {"c.emergency_room_id = ?", {roomId}}; }

ReportScope ReportScope::organization(std::int64_t organizationId) {
  return {"c.emergency_room_id IN (SELECT id FROM emergency_rooms WHERE organization_id = ?)",
          {organizationId}};
}

std::int64_t CaseFigures::startOfToday() const { return startOfDay(now_); }

std::int64_t CaseFigures::countCases(const std::string& condition, storage::Params extra) {
  storage::Params params = scope_.params;
  params.insert(params.end(), extra.begin(), extra.end());
  return db_.count(
      "SELECT count(*) FROM emergency_cases c WHERE " + scope_.roomCondition + " AND " + condition,
      params);
}

std::int64_t CaseFigures::createdSince(std::int64_t from) {
  return countCases("c.created_at >= ?", {from});
}

std::int64_t CaseFigures::createdSinceWithStatus(std::int64_t from, const std::string& status) {
  return countCases("c.created_at >= ? AND c.status = ?", {from, status});
}

std::int64_t CaseFigures::thisWeek() { return createdSince(startOfWeek(now_)); }

std::int64_t CaseFigures::thisYear() { return createdSince(startOfYear(now_)); }

std::int64_t CaseFigures::waitingInQueue() {
  return countCases("c.status IN ('WAITING_INSIDE', 'WAITING_OUTSIDE')", {});
}

json CaseFigures::dailyChart(Language language) {
  json rows = json::array();
  for (int back = 6; back >= 0; --back) {
    const auto from = startOfDay(now_, back);
    const auto to = startOfDay(now_, back - 1);
    rows.push_back(
        {{"day", weekdayName(language, from)},
         {"totalCases", countCases("c.created_at >= ? AND c.created_at < ?", {from, to})},
         {"totalAdmittedCases",
          countCases("c.created_at >= ? AND c.created_at < ? AND c.status = 'ADMITTED'",
                     {from, to})}});
  }
  return rows;
}

json physicianReport(storage::Connection& db, std::int64_t roomId, std::int64_t now,
                     Language language) {
  const std::string added =
      "SELECT count(*) FROM physicians WHERE emergency_room_id = ? AND created_at >= ? "
      "AND created_at < ?";
  const std::int64_t end = now + 1;
  json chart = json::array();
  for (int back = 6; back >= 0; --back) {
    const auto from = startOfDay(now, back);
    chart.push_back(
        {{"day", weekdayName(language, from)},
         {"totalPhysicians", db.count(added, {roomId, from, startOfDay(now, back - 1)})}});
  }
  return {{"totalPhysiciansThisAddedThisyear", db.count(added, {roomId, startOfYear(now), end})},
          {"totalPhysiciansAddedThisWeek", db.count(added, {roomId, startOfWeek(now), end})},
          {"totalPhysiciansAddedToday", db.count(added, {roomId, startOfDay(now), end})},
          {"chartData", chart}};
}

}  // namespace tekrin::domain
