#include "storage/emergency_room_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

const std::string kSelectRoom =
    "SELECT r.id AS id, r.user_name AS user_name, r.organization_id AS organization_id, "
    "r.standard_type_id AS standard_type_id, t.name_en AS type_name_en, "
    "t.name_ar AS type_name_ar, r.hospital_id AS hospital_id, h.name_en AS hospital_name_en, "
    "h.name_ar AS hospital_name_ar, r.latitude AS latitude, r.longitude AS longitude, "
    "r.created_at AS created_at "
    "FROM emergency_rooms r JOIN emergency_room_types t ON t.id = r.standard_type_id "
    "LEFT JOIN hospitals h ON h.id = r.hospital_id ";

model::EmergencyRoom readRoom(const Row& row) {
  model::EmergencyRoom room;
  room.id = row.integer("id");
  room.userName = row.text("user_name");
  room.organizationId = row.integer("organization_id");
  room.standardType = {row.integer("standard_type_id"), names(row, "type_name_en", "type_name_ar")};
  room.hospitalId = row.integer("hospital_id");
  room.hospital = hospitalReference(row, "hospital_id");
  room.latitude = row.real("latitude");
  room.longitude = row.real("longitude");
  room.createdAt = row.integer("created_at");
  return room;
}

std::vector<model::EmergencyRoom> readRooms(Connection& db, const std::string& sql,
                                            const Params& params) {
  std::vector<model::EmergencyRoom> rooms;
  for (const auto& row : db.rows(sql, params)) rooms.push_back(readRoom(row));
  return rooms;
}

}  // namespace

std::optional<model::EmergencyRoom> EmergencyRoomRepository::find(std::int64_t id) {
  auto row = db_.row(kSelectRoom + "WHERE r.id = ?", {id});
  if (!row) return std::nullopt;
  return readRoom(*row);
}

bool EmergencyRoomRepository::belongsTo(std::int64_t roomId, std::int64_t organizationId) {
  return db_.count("SELECT count(*) FROM emergency_rooms WHERE id = ? AND organization_id = ?",
                   {roomId, organizationId}) > 0;
}

model::Page<model::EmergencyRoom> EmergencyRoomRepository::pageByUserName(
    std::int64_t organizationId, const std::optional<std::string>& userName,
    const model::PageRequest& request) {
  std::string where = "WHERE r.organization_id = ? ";
  Params params = {organizationId};
  if (userName) {
    where += "AND " + containsCondition(db_, "r.user_name") + " ";
    params.emplace_back(containsPattern(*userName));
  }
  return readPage(db_, "SELECT count(*) FROM emergency_rooms r " + where,
                  kSelectRoom + where + "ORDER BY r.id LIMIT ? OFFSET ?", params, request,
                  readRoom);
}

model::Page<model::EmergencyRoom> EmergencyRoomRepository::page(std::int64_t organizationId,
                                                                const model::RoomFilters& filters,
                                                                const model::PageRequest& request) {
  std::string where = "WHERE r.organization_id = ? ";
  Params params = {organizationId};
  if (filters.hospitalId) {
    where += "AND r.hospital_id = ? ";
    params.emplace_back(*filters.hospitalId);
  }
  if (filters.name) {
    where += "AND (" + containsCondition(db_, "r.user_name") + " OR " +
             containsCondition(db_, "t.name_en") + " OR " + containsCondition(db_, "t.name_ar") +
             ") ";
    for (int i = 0; i < 3; ++i) params.emplace_back(containsPattern(*filters.name));
  }
  return readPage(db_,
                  "SELECT count(*) FROM emergency_rooms r JOIN emergency_room_types t "
                  "ON t.id = r.standard_type_id " +
                      where,
                  kSelectRoom + where + "ORDER BY r.id LIMIT ? OFFSET ?", params, request,
                  readRoom);
}

std::vector<model::EmergencyRoom> EmergencyRoomRepository::ofHospital(std::int64_t organizationId,
                                                                      std::int64_t hospitalId) {
  return readRooms(db_,
                   kSelectRoom + "WHERE r.hospital_id = ? AND r.organization_id = ? ORDER BY r.id",
                   {hospitalId, organizationId});
}

std::vector<model::EmergencyRoom> EmergencyRoomRepository::ofOrganization(
    std::int64_t organizationId) {
  return readRooms(db_, kSelectRoom + "WHERE r.organization_id = ?", {organizationId});
}

std::vector<std::int64_t> EmergencyRoomRepository::idsOf(std::int64_t organizationId) {
  std::vector<std::int64_t> ids;
  for (const auto& row :
       db_.rows("SELECT id AS id FROM emergency_rooms WHERE organization_id = ?", {organizationId}))
    ids.push_back(row.integer("id"));
  return ids;
}

std::int64_t EmergencyRoomRepository::countOf(std::int64_t organizationId) {
  return db_.count("SELECT count(*) FROM emergency_rooms WHERE organization_id = ?",
                   {organizationId});
}

std::int64_t EmergencyRoomRepository::create(const NewEmergencyRoomRow& room) {
  db_.run(
      "INSERT INTO emergency_rooms (organization_id, hospital_id, standard_type_id, user_name, "
      "password_hash, latitude, longitude, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {room.organizationId, room.hospitalId, room.standardTypeId, room.userName, room.passwordHash,
       room.latitude, room.longitude, room.createdAt});
  return db_.lastInsertId();
}

void EmergencyRoomRepository::update(std::int64_t id, const model::EmergencyRoomChanges& changes) {
  ColumnUpdate("emergency_rooms", {"standard_type_id", "hospital_id", "latitude", "longitude"})
      .setIfPresent("standard_type_id", changes.standardTypeId)
      .setIfPresent("hospital_id", changes.hospitalId)
      .setIfPresent("latitude", changes.latitude)
      .setIfPresent("longitude", changes.longitude)
      .apply(db_, id);
}

void EmergencyRoomRepository::remove(std::int64_t id) {
  db_.run("DELETE FROM emergency_rooms WHERE id = ?", {id});
}

}  // namespace tekrin::storage
