#include "storage/physician_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

const std::string kSelectPhysician =
    "SELECT ph.id AS id, ph.dr_name AS dr_name, ph.specialty_name AS specialty_name, "
    "ph.hospital_id AS hospital_id, h.name_en AS hospital_name_en, "
    "h.name_ar AS hospital_name_ar, ph.emergency_room_id AS emergency_room_id, "
    "ph.created_at AS created_at "
    "FROM physicians ph LEFT JOIN hospitals h ON h.id = ph.hospital_id ";

model::Physician readPhysician(const Row& row) {
  model::Physician physician;
  physician.id = row.integer("id");
  physician.drName = row.text("dr_name");
  physician.specialtyName = row.text("specialty_name");
  physician.hospitalId = row.optionalInteger("hospital_id");
  physician.hospital = hospitalReference(row, "hospital_id");
  physician.emergencyRoomId = row.integer("emergency_room_id");
  physician.createdAt = row.integer("created_at");
  return physician;
}

}  // namespace

std::optional<model::Physician> PhysicianRepository::find(std::int64_t id) {
  auto row =
      db_.row(kSelectPhysician + "WHERE ph.id = ? AND ph.emergency_room_id = ?", {id, roomId_});
  if (!row) return std::nullopt;
  return readPhysician(*row);
}

model::Page<model::Physician> PhysicianRepository::page(const model::PhysicianFilters& filters,
                                                        const model::PageRequest& request) {
  std::string where = "WHERE ph.emergency_room_id = ? ";
  Params params = {roomId_};
  if (filters.hospitalId) {
    where += "AND ph.hospital_id = ? ";
    params.emplace_back(*filters.hospitalId);
  }
  if (filters.drName) {
    where += "AND " + containsCondition(db_, "ph.dr_name") + " ";
    params.emplace_back(containsPattern(*filters.drName));
  }
  if (filters.specialtyName) {
    where += "AND " + containsCondition(db_, "ph.specialty_name") + " ";
    params.emplace_back(containsPattern(*filters.specialtyName));
  }
  return readPage(
      db_, "SELECT count(*) FROM physicians ph " + where,
      kSelectPhysician + where + "ORDER BY ph.created_at DESC, ph.id DESC LIMIT ? OFFSET ?", params,
      request, readPhysician);
}

std::vector<model::PhysicianName> PhysicianRepository::names() {
  std::vector<model::PhysicianName> names;
  for (const auto& row :
       db_.rows("SELECT id AS id, dr_name AS dr_name, specialty_name AS specialty_name "
                "FROM physicians WHERE emergency_room_id = ? ORDER BY dr_name, id",
                {roomId_})) {
    names.push_back({row.integer("id"), row.text("dr_name"), row.text("specialty_name")});
  }
  return names;
}

std::int64_t PhysicianRepository::create(const NewPhysicianRow& physician) {
  db_.run(
      "INSERT INTO physicians (emergency_room_id, hospital_id, dr_name, specialty_name, "
      "created_at) VALUES (?, ?, ?, ?, ?)",
      {physician.emergencyRoomId,
       physician.hospitalId ? Value(*physician.hospitalId) : Value(nullptr), physician.drName,
       physician.specialtyName, physician.createdAt});
  return db_.lastInsertId();
}

void PhysicianRepository::update(std::int64_t id, const model::PhysicianInput& changes) {
  ColumnUpdate("physicians", {"hospital_id", "dr_name", "specialty_name"})
      .setIfPresent("hospital_id", changes.hospitalId)
      .setIfPresent("dr_name", changes.drName)
      .setIfPresent("specialty_name", changes.specialtyName)
      .apply(db_, id);
}

bool PhysicianRepository::remove(std::int64_t id) {
  return db_.run("DELETE FROM physicians WHERE id = ? AND emergency_room_id = ?", {id, roomId_}) >
         0;
}

std::int64_t PhysicianRepository::addedBetween(std::int64_t from, std::int64_t before) {
  return db_.count(
      "SELECT count(*) FROM physicians WHERE emergency_room_id = ? AND created_at >= ? "
      "AND created_at < ?",
      {roomId_, from, before});
}

}  // namespace tekrin::storage
