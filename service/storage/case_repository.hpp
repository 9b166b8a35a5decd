#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/inputs.hpp"
#include "model/paging.hpp"
#include "model/records.hpp"
#include "storage/database.hpp"

namespace tekrin::storage {

// Which emergency rooms a count covers: one room, or every room of an organization.
struct CaseScope {
  enum class Kind { Room, Organization };
  Kind kind;
  std::int64_t id;
  static CaseScope room(std::int64_t room_id) { return {Kind::Room, room_id}; }
  static CaseScope organization(std::int64_t organization_id) {
    return {Kind::Organization, organization_id};
  }
};

// Which cases of a scope a count takes: created in [from, before) where given,
// and in one of the statuses where any are given.
struct CaseCount {
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> before;
  std::vector<model::CaseStatus> statuses;
};

// The two statements of a case-list page: its total and its rows (which end
// with "LIMIT ? OFFSET ?", left for the page to fill in).
struct CasePageQuery {
  std::string count_sql;
  std::string select_sql;
  Params params;
};

class CaseRepository {
 public:
  static CasePageQuery page_query(std::int64_t room_id, const model::CaseFilters& filters);
  explicit CaseRepository(Connection& db) : db_(db) {}

  std::optional<model::EmergencyCase> find(std::int64_t id);
  bool exists_in_room(std::int64_t id, std::int64_t room_id);
  // Newest first; the total comes from the per-room tally kept by triggers.
  model::Page<model::EmergencyCase> page(std::int64_t room_id, const model::CaseFilters& filters,
                                         const model::PageRequest& request);
  // Sets the fields given and the time of the change.
  void update(std::int64_t id, const model::CaseUpdate& update, std::int64_t now);
  // False when the room has no case with this id.
  bool remove_from_room(std::int64_t id, std::int64_t room_id);
  std::int64_t count(const CaseScope& scope, const CaseCount& which);
  // For each period [bounds[i], bounds[i + 1]) the cases of the scope created
  // in it (in the status, where one is given), in one statement that reads
  // only an index.
  std::vector<std::int64_t> count_by_period(const CaseScope& scope,
                                            const std::vector<std::int64_t>& bounds,
                                            std::optional<model::CaseStatus> status);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
