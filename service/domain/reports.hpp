#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "domain/messages.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

using nlohmann::json;

// Which emergency rooms a figure covers: one room, or every room of an
// organization (optionally only those of one hospital).
struct ReportScope {
  std::string roomCondition;
  storage::Params params;
  static ReportScope room(std::int64_t roomId);
  static ReportScope organization(std::int64_t organizationId);
};

class CaseFigures {
 public:
  CaseFigures(storage::Connection& db, ReportScope scope, std::int64_t now)
      : db_(db), scope_(std::move(scope)), now_(now) {}

  std::int64_t createdSince(std::int64_t from);
  std::int64_t createdSinceWithStatus(std::int64_t from, const std::string& status);
  std::int64_t today() { return createdSince(startOfToday()); }
  std::int64_t thisWeek();
  std::int64_t thisYear();
  std::int64_t waitingInQueue();
  // One row per day of the last 7 days, oldest first.
  json dailyChart(Language language);

 private:
  std::int64_t startOfToday() const;
  std::int64_t countCases(const std::string& condition, storage::Params extra);

  storage::Connection& db_;
  ReportScope scope_;
  std::int64_t now_;
};

json physicianReport(storage::Connection& db, std::int64_t roomId, std::int64_t now,
                     Language language);

}  // namespace tekrin::domain
