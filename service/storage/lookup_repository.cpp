#include "storage/lookup_repository.hpp"

#include "storage/reading.hpp"

namespace tekrin::storage {

std::vector<model::Hospital> LookupRepository::hospitalsOf(std::int64_t organizationId) {
  std::vector<model::Hospital> hospitals;
  for (const auto& row : db_.rows("SELECT h.id AS id, h.name_en AS name_en, h.name_ar AS name_ar, "
                                  "h.latitude AS latitude, h.longitude AS longitude, "
                                  "h.organization_id AS organization_id FROM hospitals h "
                                  "WHERE h.organization_id = ? ORDER BY h.id",
                                  {organizationId})) {
    hospitals.push_back({row.integer("id"), names(row, "name_en", "name_ar"),
                         row.optionalReal("latitude"), row.optionalReal("longitude"),
                         row.integer("organization_id")});
  }
  return hospitals;
}

bool LookupRepository::hospitalBelongsTo(std::int64_t hospitalId, std::int64_t organizationId) {
  return db_.count("SELECT count(*) FROM hospitals WHERE id = ? AND organization_id = ?",
                   {hospitalId, organizationId}) > 0;
}

std::vector<model::EmergencyRoomType> LookupRepository::emergencyRoomTypes() {
  std::vector<model::EmergencyRoomType> types;
  for (const auto& row : db_.rows("SELECT id AS id, name_en AS name_en, name_ar AS name_ar "
                                  "FROM emergency_room_types ORDER BY id")) {
    types.push_back({row.integer("id"), names(row, "name_en", "name_ar")});
  }
  return types;
}

bool LookupRepository::emergencyRoomTypeExists(std::int64_t typeId) {
  return db_.count("SELECT count(*) FROM emergency_room_types WHERE id = ?", {typeId}) > 0;
}

std::optional<std::int64_t> LookupRepository::planDurationDays(std::int64_t planId) {
  auto row = db_.row("SELECT duration_days AS duration_days FROM subscription_plans WHERE id = ?",
                     {planId});
  if (!row) return std::nullopt;
  return row->integer("duration_days");
}

}  // namespace tekrin::storage
