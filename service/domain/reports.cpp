#include "domain/reports.hpp"

#include "domain/calendar.hpp"
#include "domain/model.hpp"

namespace tekrin::domain {

std::int64_t CaseFigures::createdSince(std::int64_t from) {
  return cases_.count(scope_, {from, std::nullopt, {}});
}

std::int64_t CaseFigures::createdSinceWithStatus(std::int64_t from, CaseStatus status) {
  return cases_.count(scope_, {from, std::nullopt, {status}});
}

std::int64_t CaseFigures::today() { return createdSince(startOfDay(now_)); }

std::int64_t CaseFigures::thisWeek() { return createdSince(startOfWeek(now_)); }

std::int64_t CaseFigures::thisYear() { return createdSince(startOfYear(now_)); }

std::int64_t CaseFigures::waitingInQueue() {
  return cases_.count(
      scope_,
      {std::nullopt, std::nullopt, {kWaitingCaseStatuses.begin(), kWaitingCaseStatuses.end()}});
}

std::vector<DailyCases> CaseFigures::dailyChart() {
  std::vector<std::int64_t> bounds;
  for (int back = 6; back >= -1; --back) bounds.push_back(startOfDay(now_, back));
  const auto all = cases_.countByPeriod(scope_, bounds, std::nullopt);
  const auto admitted = cases_.countByPeriod(scope_, bounds, CaseStatus::Admitted);
  std::vector<DailyCases> days;
  for (std::size_t day = 0; day < all.size(); ++day) {
    days.push_back({bounds[day], all[day], admitted[day]});
  }
  return days;
}

CaseOverview CaseFigures::overview() {
  return {today(), waitingInQueue(), thisWeek(), dailyChart()};
}

PhysicianReport physicianReport(storage::PhysicianRepository& physicians, std::int64_t now) {
  const std::int64_t end = now + 1;
  PhysicianReport report;
  for (int back = 6; back >= 0; --back) {
    const auto from = startOfDay(now, back);
    report.chart.push_back({from, physicians.addedBetween(from, startOfDay(now, back - 1))});
  }
  report.addedThisYear = physicians.addedBetween(startOfYear(now), end);
  report.addedThisWeek = physicians.addedBetween(startOfWeek(now), end);
  report.addedToday = physicians.addedBetween(startOfDay(now), end);
  return report;
}

}  // namespace tekrin::domain
