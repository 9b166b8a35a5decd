/*
 * Stores emergency rooms and finds them by id, hospital, organization or name. Reads that return
 * whole rooms share one SELECT and turn its rows into model objects through read_room, while
 * yes-or-no checks, counts and id lists query the table directly. The paged methods build one
 * WHERE clause and use it for both the total and the rows, so the two agree on which rooms match.
 */
#include "storage/emergency_room_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

// The plain JOIN means a room appears only if its type exists, while the LEFT JOIN keeps a room
// whose hospital is not found. The aliases r and t are used by the conditions that callers append.
const std::string kSelectRoom =
    "SELECT r.id AS id, r.user_name AS user_name, r.organization_id AS organization_id, "
    "r.standard_type_id AS standard_type_id, t.name_en AS type_name_en, "
    "t.name_ar AS type_name_ar, r.hospital_id AS hospital_id, h.name_en AS hospital_name_en, "
    "h.name_ar AS hospital_name_ar, r.latitude AS latitude, r.longitude AS longitude, "
    "r.created_at AS created_at "
    "FROM emergency_rooms r JOIN emergency_room_types t ON t.id = r.standard_type_id "
    "LEFT JOIN hospitals h ON h.id = r.hospital_id ";

model::EmergencyRoom read_room(const Row& row) {
  model::EmergencyRoom room;
  room.id = row.integer("id");
  room.user_name = row.text("user_name");
  room.organization_id = row.integer("organization_id");
  room.standard_type = {row.integer("standard_type_id"),
                        names(row, "type_name_en", "type_name_ar")};
  // A NULL here would read as 0, unlike in a case, where the hospital id is optional.
  room.hospital_id = row.integer("hospital_id");
  room.hospital = hospital_reference(row, "hospital_id");
  room.latitude = row.real("latitude");
  room.longitude = row.real("longitude");
  room.created_at = row.integer("created_at");
  return room;
}

// Runs a full room query without paging; no match gives an empty vector.
std::vector<model::EmergencyRoom> read_rooms(Connection& db, const std::string& sql,
                                             const Params& params) {
  std::vector<model::EmergencyRoom> rooms;
  for (const auto& row : db.rows(sql, params)) rooms.push_back(read_room(row));
  return rooms;
}

}  // namespace

std::optional<model::EmergencyRoom> EmergencyRoomRepository::find(std::int64_t id) {
  auto row = db_.row(kSelectRoom + "WHERE r.id = ?", {id});
  if (!row) return std::nullopt;
  return read_room(*row);
}

// Room and organization are tested together, so an unknown room and a room of another organization
// both give false.
bool EmergencyRoomRepository::belongs_to(std::int64_t room_id, std::int64_t organization_id) {
  return db_.count("SELECT count(*) FROM emergency_rooms WHERE id = ? AND organization_id = ?",
                   {room_id, organization_id}) > 0;
}

model::Page<model::EmergencyRoom> EmergencyRoomRepository::page_by_user_name(
    std::int64_t organization_id, const std::optional<std::string>& user_name,
    const model::PageRequest& request) {
  // The clause goes into the count and the row query alike, so it may use only aliases that both
  // define; here that is r alone.
  std::string where = "WHERE r.organization_id = ? ";
  Params params = {organization_id};
  if (user_name) {
    where += "AND " + contains_condition(db_, "r.user_name") + " ";
    // The searched text travels as a parameter and never becomes part of the SQL.
    params.emplace_back(contains_pattern(*user_name));
  }
  return read_page(db_, "SELECT count(*) FROM emergency_rooms r " + where,
                   kSelectRoom + where + "ORDER BY r.id LIMIT ? OFFSET ?", params, request,
                   read_room);
}

model::Page<model::EmergencyRoom> EmergencyRoomRepository::page(std::int64_t organization_id,
                                                                const model::RoomFilters& filters,
                                                                const model::PageRequest& request) {
  std::string where = "WHERE r.organization_id = ? ";
  Params params = {organization_id};
  if (filters.hospital_id) {
    where += "AND r.hospital_id = ? ";
    params.emplace_back(*filters.hospital_id);
  }
  // The parentheses hold the three alternatives together. AND binds tighter than OR, so without
  // them a match on a type name would bring in rooms of other organizations.
  if (filters.name) {
    where += "AND (" + contains_condition(db_, "r.user_name") + " OR " +
             contains_condition(db_, "t.name_en") + " OR " + contains_condition(db_, "t.name_ar") +
             ") ";
    // Each of the three conditions has its own placeholder, so the same pattern is bound three
    // times.
    for (int i = 0; i < 3; ++i) params.emplace_back(contains_pattern(*filters.name));
  }
  // The count joins the types because the name filter may refer to t. It can leave out hospitals:
  // that LEFT JOIN, matching on the hospital's id, does not decide whether a room is listed.
  return read_page(db_,
                   "SELECT count(*) FROM emergency_rooms r JOIN emergency_room_types t "
                   "ON t.id = r.standard_type_id " +
                       where,
                   kSelectRoom + where + "ORDER BY r.id LIMIT ? OFFSET ?", params, request,
                   read_room);
}

std::vector<model::EmergencyRoom> EmergencyRoomRepository::of_hospital(std::int64_t organization_id,
                                                                       std::int64_t hospital_id) {
  // The organization is tested as well as the hospital, so only the caller's own rooms at that
  // hospital come back. The parameters follow the text: hospital first.
  return read_rooms(db_,
                    kSelectRoom + "WHERE r.hospital_id = ? AND r.organization_id = ? ORDER BY r.id",
                    {hospital_id, organization_id});
}

std::vector<model::EmergencyRoom> EmergencyRoomRepository::of_organization(
    std::int64_t organization_id) {
  // There is no ORDER BY, so callers cannot count on any order of the rooms.
  return read_rooms(db_, kSelectRoom + "WHERE r.organization_id = ?", {organization_id});
}

std::vector<std::int64_t> EmergencyRoomRepository::ids_of(std::int64_t organization_id) {
  std::vector<std::int64_t> ids;
  // Reads the ids alone, sparing the joins and the building of whole rooms.
  for (const auto& row : db_.rows("SELECT id AS id FROM emergency_rooms WHERE organization_id = ?",
                                  {organization_id}))
    ids.push_back(row.integer("id"));
  return ids;
}

std::int64_t EmergencyRoomRepository::count_of(std::int64_t organization_id) {
  return db_.count("SELECT count(*) FROM emergency_rooms WHERE organization_id = ?",
                   {organization_id});
}

std::int64_t EmergencyRoomRepository::create(const NewEmergencyRoomRow& room) {
  // The values are matched to the columns by position, so both lists have to change together.
  db_.run(
      "INSERT INTO emergency_rooms (organization_id, hospital_id, standard_type_id, user_name, "
      "password_hash, latitude, longitude, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {room.organization_id, room.hospital_id, room.standard_type_id, room.user_name,
       room.password_hash, room.latitude, room.longitude, room.created_at});
  // run() returns the number of rows changed, not the id. The id belongs to the last INSERT on
  // this connection, so it must be read before another one runs.
  return db_.last_insert_id();
}

void EmergencyRoomRepository::update(std::int64_t id, const model::EmergencyRoomChanges& changes) {
  // The user name and password hash are not in this list, so setting them here would throw. When
  // no field is given, apply() returns without running a statement.
  ColumnUpdate("emergency_rooms", {"standard_type_id", "hospital_id", "latitude", "longitude"})
      .set_if_present("standard_type_id", changes.standard_type_id)
      .set_if_present("hospital_id", changes.hospital_id)
      .set_if_present("latitude", changes.latitude)
      .set_if_present("longitude", changes.longitude)
      .apply(db_, id);
}

void EmergencyRoomRepository::remove(std::int64_t id) {
  // Matches by id alone; an id that does not exist deletes nothing, and the caller is not told.
  db_.run("DELETE FROM emergency_rooms WHERE id = ?", {id});
}

}  // namespace tekrin::storage
