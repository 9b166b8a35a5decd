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

  std::vector<model::Hospital> hospitalsOf(std::int64_t organizationId);
  bool hospitalBelongsTo(std::int64_t hospitalId, std::int64_t organizationId);
  std::vector<model::EmergencyRoomType> emergencyRoomTypes();
  bool emergencyRoomTypeExists(std::int64_t typeId);
  // How many days one period of the plan lasts; nothing for an unknown plan.
  std::optional<std::int64_t> planDurationDays(std::int64_t planId);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
