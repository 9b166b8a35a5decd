/*
 * Keeps the physicians of the room given at construction: the reads and remove put room_id_ in
 * their WHERE clause. find and page share a SELECT prefix and a row reader, while names fetches
 * just the columns a short list needs. A new physician's room comes from the row passed to create.
 */
#include "storage/physician_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

// The LEFT JOIN keeps physicians who have no hospital; their hospital name columns are then null.
const std::string kSelectPhysician =
    "SELECT ph.id AS id, ph.dr_name AS dr_name, ph.specialty_name AS specialty_name, "
    "ph.hospital_id AS hospital_id, h.name_en AS hospital_name_en, "
    "h.name_ar AS hospital_name_ar, ph.emergency_room_id AS emergency_room_id, "
    "ph.created_at AS created_at "
    "FROM physicians ph LEFT JOIN hospitals h ON h.id = ph.hospital_id ";

model::Physician read_physician(const Row& row) {
  model::Physician physician;
  physician.id = row.integer("id");
  physician.dr_name = row.text("dr_name");
  physician.specialty_name = row.text("specialty_name");
  physician.hospital_id = row.optional_integer("hospital_id");
  physician.hospital = hospital_reference(row, "hospital_id");
  physician.emergency_room_id = row.integer("emergency_room_id");
  physician.created_at = row.integer("created_at");
  return physician;
}

}  // namespace

// A physician of another room looks the same as an unknown id: nullopt.
std::optional<model::Physician> PhysicianRepository::find(std::int64_t id) {
  auto row =
      db_.row(kSelectPhysician + "WHERE ph.id = ? AND ph.emergency_room_id = ?", {id, room_id_});
  if (!row) return std::nullopt;
  return read_physician(*row);
}

model::Page<model::Physician> PhysicianRepository::page(const model::PhysicianFilters& filters,
                                                        const model::PageRequest& request) {
  // The room condition is always there, so each filter can simply add an AND. With hospital 7 and
  // a doctor's name given, the params become room, 7, pattern, matching the placeholders from left
  // to right.
  std::string where = "WHERE ph.emergency_room_id = ? ";
  Params params = {room_id_};
  if (filters.hospital_id) {
    where += "AND ph.hospital_id = ? ";
    params.emplace_back(*filters.hospital_id);
  }
  if (filters.dr_name) {
    where += "AND " + contains_condition(db_, "ph.dr_name") + " ";
    params.emplace_back(contains_pattern(*filters.dr_name));
  }
  if (filters.specialty_name) {
    where += "AND " + contains_condition(db_, "ph.specialty_name") + " ";
    params.emplace_back(contains_pattern(*filters.specialty_name));
  }
  // The id breaks ties between physicians created at the same time; without it, such rows could
  // change places between pages and be repeated or missed.
  return read_page(
      db_, "SELECT count(*) FROM physicians ph " + where,
      kSelectPhysician + where + "ORDER BY ph.created_at DESC, ph.id DESC LIMIT ? OFFSET ?", params,
      request, read_physician);
}

// Inside this class, names means this method or the local vector, not the names(row, ...) helper
// that other repositories call.
std::vector<model::PhysicianName> PhysicianRepository::names() {
  std::vector<model::PhysicianName> names;
  for (const auto& row :
       db_.rows("SELECT id AS id, dr_name AS dr_name, specialty_name AS specialty_name "
                "FROM physicians WHERE emergency_room_id = ? ORDER BY dr_name, id",
                {room_id_})) {
    names.push_back({row.integer("id"), row.text("dr_name"), row.text("specialty_name")});
  }
  return names;
}

std::int64_t PhysicianRepository::create(const NewPhysicianRow& physician) {
  // A physician without a hospital is stored with NULL, not with hospital 0.
  db_.run(
      "INSERT INTO physicians (emergency_room_id, hospital_id, dr_name, specialty_name, "
      "created_at) VALUES (?, ?, ?, ?, ?)",
      {physician.emergency_room_id,
       physician.hospital_id ? Value(*physician.hospital_id) : Value(nullptr), physician.dr_name,
       physician.specialty_name, physician.created_at});
  return db_.last_insert_id();
}

void PhysicianRepository::update(std::int64_t id, const model::PhysicianInput& changes) {
  ColumnUpdate("physicians", {"hospital_id", "dr_name", "specialty_name"})
      .set_if_present("hospital_id", changes.hospital_id)
      .set_if_present("dr_name", changes.dr_name)
      .set_if_present("specialty_name", changes.specialty_name)
      .apply(db_, id);
}

// The number of deleted rows tells whether the id was found in this room.
bool PhysicianRepository::remove(std::int64_t id) {
  return db_.run("DELETE FROM physicians WHERE id = ? AND emergency_room_id = ?", {id, room_id_}) >
         0;
}

// With from = 100 and before = 200, a physician created at 100 counts and one at 200 does not, so
// adjoining periods add up without counting anyone twice.
std::int64_t PhysicianRepository::added_between(std::int64_t from, std::int64_t before) {
  return db_.count(
      "SELECT count(*) FROM physicians WHERE emergency_room_id = ? AND created_at >= ? "
      "AND created_at < ?",
      {room_id_, from, before});
}

}  // namespace tekrin::storage
