/*
 * Answers questions about hospitals, emergency-room types and subscription plans, with one
 * read-only query per call. Lists come back in id order, existence checks compare a count with
 * zero, and nothing is kept between calls.
 */
#include "storage/lookup_repository.hpp"

#include "storage/reading.hpp"

namespace tekrin::storage {

std::vector<model::Hospital> LookupRepository::hospitals_of(std::int64_t organization_id) {
  std::vector<model::Hospital> hospitals;
  for (const auto& row : db_.rows("SELECT h.id AS id, h.name_en AS name_en, h.name_ar AS name_ar, "
                                  "h.latitude AS latitude, h.longitude AS longitude, "
                                  "h.organization_id AS organization_id FROM hospitals h "
                                  "WHERE h.organization_id = ? ORDER BY h.id",
                                  {organization_id})) {
    // The values fill model::Hospital by position, so their order has to follow that type. Either
    // coordinate may be absent.
    hospitals.push_back({row.integer("id"), names(row, "name_en", "name_ar"),
                         row.optional_real("latitude"), row.optional_real("longitude"),
                         row.integer("organization_id")});
  }
  return hospitals;
}

// Both ids must match the same row, so an unknown hospital and one of another organization give
// the same false.
bool LookupRepository::hospital_belongs_to(std::int64_t hospital_id, std::int64_t organization_id) {
  return db_.count("SELECT count(*) FROM hospitals WHERE id = ? AND organization_id = ?",
                   {hospital_id, organization_id}) > 0;
}

std::vector<model::EmergencyRoomType> LookupRepository::emergency_room_types() {
  std::vector<model::EmergencyRoomType> types;
  for (const auto& row : db_.rows("SELECT id AS id, name_en AS name_en, name_ar AS name_ar "
                                  "FROM emergency_room_types ORDER BY id")) {
    types.push_back({row.integer("id"), names(row, "name_en", "name_ar")});
  }
  return types;
}

bool LookupRepository::emergency_room_type_exists(std::int64_t type_id) {
  return db_.count("SELECT count(*) FROM emergency_room_types WHERE id = ?", {type_id}) > 0;
}

std::optional<std::int64_t> LookupRepository::plan_duration_days(std::int64_t plan_id) {
  auto row = db_.row("SELECT duration_days AS duration_days FROM subscription_plans WHERE id = ?",
                     {plan_id});
  // An unknown plan stays distinct from a plan whose duration is 0.
  if (!row) return std::nullopt;
  return row->integer("duration_days");
}

}  // namespace tekrin::storage
