/*
 * Computes the case and physician figures for reports by turning calendar periods into time bounds
 * and letting the repositories count. All periods derive from the one now passed in, so the
 * figures of a report agree on what today is.
 */
#include "domain/reports.hpp"

#include "domain/calendar.hpp"
#include "domain/model.hpp"

namespace tekrin::domain {

std::int64_t CaseFigures::created_since(std::int64_t from) {
  return cases_.count(scope_, {from, std::nullopt, {}});
}

std::int64_t CaseFigures::created_since_with_status(std::int64_t from, CaseStatus status) {
  return cases_.count(scope_, {from, std::nullopt, {status}});
}

std::int64_t CaseFigures::today() { return created_since(start_of_day(now_)); }

std::int64_t CaseFigures::this_week() { return created_since(start_of_week(now_)); }

std::int64_t CaseFigures::this_year() { return created_since(start_of_year(now_)); }

// No time bounds are set, so cases left waiting from earlier days count too.
std::int64_t CaseFigures::waiting_in_queue() {
  return cases_.count(
      scope_,
      {std::nullopt, std::nullopt, {kWaitingCaseStatuses.begin(), kWaitingCaseStatuses.end()}});
}

std::vector<DailyCases> CaseFigures::daily_chart() {
  std::vector<std::int64_t> bounds;
  // Going from 6 to -1 gives eight bounds for seven days; the last is the start of tomorrow, which
  // closes today.
  for (int back = 6; back >= -1; --back) bounds.push_back(start_of_day(now_, back));
  const auto all = cases_.count_by_period(scope_, bounds, std::nullopt);
  const auto admitted = cases_.count_by_period(scope_, bounds, CaseStatus::Admitted);
  std::vector<DailyCases> days;
  for (std::size_t day = 0; day < all.size(); ++day) {
    days.push_back({bounds[day], all[day], admitted[day]});
  }
  return days;
}

CaseOverview CaseFigures::overview() {
  // Filled by position, so this order must follow the fields of CaseOverview.
  return {today(), waiting_in_queue(), this_week(), daily_chart()};
}

PhysicianReport physician_report(storage::PhysicianRepository& physicians, std::int64_t now) {
  const std::int64_t end = now + 1;
  PhysicianReport report;
  for (int back = 6; back >= 0; --back) {
    // back - 1 gives the start of the next day, so neighbouring ranges meet without a gap.
    const auto from = start_of_day(now, back);
    report.chart.push_back({from, physicians.added_between(from, start_of_day(now, back - 1))});
  }
  report.added_this_year = physicians.added_between(start_of_year(now), end);
  report.added_this_week = physicians.added_between(start_of_week(now), end);
  report.added_today = physicians.added_between(start_of_day(now), end);
  return report;
}

}  // namespace tekrin::domain
