#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.hpp"
#include "storage/database.hpp"

namespace tekrin::storage {

// The lists other records point into: an organization's hospitals, the
// emergency-room types and the subscription plans.
class LookupRepository {
 public:
  explicit LookupRepository(Connection& db) : db_(db) {}

  std::vector<model::Hospital> hospitals_of(std::int64_t organization_id);
  bool hospital_belongs_to(std::int64_t hospital_id, std::int64_t organization_id);
  std::vector<model::EmergencyRoomType> emergency_room_types();
  bool emergency_room_type_exists(std::int64_t type_id);
  // How many days one period of the plan lasts; nothing for an unknown plan.
  std::optional<std::int64_t> plan_duration_days(std::int64_t plan_id);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
