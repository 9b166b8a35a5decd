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

  std::int64_t created_since(std::int64_t from);
  std::int64_t created_since_with_status(std::int64_t from, CaseStatus status);
  std::int64_t today();
  std::int64_t this_week();
  std::int64_t this_year();
  // Every case of the scope that holds a place in the queue, whenever it arrived.
  std::int64_t waiting_in_queue();
  // One row per day of the last 7 days, oldest first.
  std::vector<DailyCases> daily_chart();
  CaseOverview overview();

 private:
  storage::CaseRepository& cases_;
  storage::CaseScope scope_;
  std::int64_t now_;
};

PhysicianReport physician_report(storage::PhysicianRepository& physicians, std::int64_t now);

}  // namespace tekrin::domain
