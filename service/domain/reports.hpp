#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "domain/model.hpp"
#include "storage/case_repository.hpp"
#include "storage/physician_repository.hpp"

namespace tekrin::domain {

// Case counts of one scope over the calendar periods the reports show, as of now.
class CaseFigures {
 public:
  CaseFigures(storage::CaseRepository& cases, storage::CaseScope scope, std::int64_t now)
      : cases_(cases), scope_(scope), now_(now) {}

  std::int64_t createdSince(std::int64_t from);
  std::int64_t createdSinceWithStatus(std::int64_t from, CaseStatus status);
  std::int64_t today();
  std::int64_t thisWeek();
  std::int64_t thisYear();
  // Every case of the scope that holds a place in the queue, whenever it arrived.
  std::int64_t waitingInQueue();
  // One row per day of the last 7 days, oldest first.
  std::vector<DailyCases> dailyChart();
  CaseOverview overview();

 private:
  storage::CaseRepository& cases_;
  storage::CaseScope scope_;
  std::int64_t now_;
};

PhysicianReport physicianReport(storage::PhysicianRepository& physicians, std::int64_t now);

}  // namespace tekrin::domain
