/*
 * Manages the emergency rooms of an organization and reports on their cases. Each method takes a
 * connection, builds short-lived repositories on it and leaves the SQL to them, while the rules on
 * ownership, limits and input stay here. Changes run in a transaction that is committed only after
 * the checks have passed, and a failed check throws. Results are records rather than text in a
 * chosen language, so no method needs to know the language.
 */
#include "domain/organization_rooms.hpp"

#include "domain/calendar.hpp"
#include "domain/credentials.hpp"
#include "domain/messages.hpp"
#include "domain/ownership.hpp"
#include "domain/reports.hpp"
#include "domain/rules.hpp"
#include "storage/account_repository.hpp"
#include "storage/case_repository.hpp"
#include "storage/emergency_room_repository.hpp"
#include "storage/lookup_repository.hpp"
#include "storage/organization_repository.hpp"

namespace tekrin::domain {
namespace {

// A room of another organization and a room that doesn't exist are refused alike, so the answer
// doesn't reveal which ids are in use.
void require_own_room(storage::EmergencyRoomRepository& rooms, const Principal& caller,
                      std::int64_t room_id) {
  if (!rooms.belongs_to(room_id, caller.organization_id)) throw not_found(Subject::EmergencyRoom);
}

void check_standard_type(storage::LookupRepository& lookups, std::int64_t type_id) {
  if (!lookups.emergency_room_type_exists(type_id)) {
    throw validation_error("standardTypeId", MessageKey::UnknownType);
  }
}

}  // namespace

std::vector<Hospital> OrganizationRooms::hospital_names(const Principal& caller) {
  auto connection = database_.acquire();
  return storage::LookupRepository(*connection).hospitals_of(caller.organization_id);
}

// Takes no caller, as the types are not tied to an organization.
std::vector<EmergencyRoomType> OrganizationRooms::emergency_room_types() {
  auto connection = database_.acquire();
  return storage::LookupRepository(*connection).emergency_room_types();
}

Page<EmergencyRoom> OrganizationRooms::emergency_rooms(
    const Principal& caller, const PageRequest& page, const std::optional<std::string>& user_name) {
  auto connection = database_.acquire();
  return storage::EmergencyRoomRepository(*connection)
      .page_by_user_name(caller.organization_id, user_name, page);
}

EmergencyRoom OrganizationRooms::create_emergency_room(const Principal& caller,
                                                       const NewEmergencyRoom& input) {
  // From here on the returned name is used in place of the raw input, for the length check, the
  // lookup and the insert.
  const auto user_name = check_user_name("userName", input.user_name);
  check_length("userName", user_name, kMinUserName, kMaxUserName);
  check_length("password", input.password, kMinEmergencyRoomPassword, kMaxPassword);
  check_range("latitude", input.latitude, -90, 90);
  check_range("longitude", input.longitude, -180, 180);
  // 0 means that the request named no organization; the room is created under the caller's id
  // either way.
  if (input.organization_id != 0) require_own_organization(caller, input.organization_id);
  // Done before acquire(), so hashing doesn't keep a connection or transaction busy.
  const auto password_hash = hash_password_as_set(settings_, input.password);

  auto connection = database_.acquire();
  // The repositories below share this one connection, so their checks and the insert all belong to
  // this transaction.
  storage::Transaction transaction(*connection);
  storage::LookupRepository lookups(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  check_standard_type(lookups, input.standard_type_id);
  require_organization_hospital(lookups, caller, input.hospital_id);
  const auto max_rooms =
      storage::OrganizationRepository(*connection).emergency_room_limit(caller.organization_id);
  // The count is taken before the insert, hence >=: with a limit of 3, a caller with 2 rooms may
  // add one and a caller with 3 may not.
  if (rooms.count_of(caller.organization_id) >= max_rooms) {
    throw ServiceError(403, "EMERGENCY_ROOM_LIMIT_REACHED", MessageKey::EmergencyRoomLimitReached,
                       {{"limit", std::to_string(max_rooms)}});
  }
  if (storage::AccountRepository(*connection).user_name_in_use(user_name)) throw user_name_taken();
  const auto id =
      rooms.create({caller.organization_id, input.hospital_id, input.standard_type_id, user_name,
                    password_hash, input.latitude, input.longitude, now_seconds()});
  // Read back inside the transaction, so the answer shows the room as stored.
  auto room = rooms.find(id);
  transaction.commit();
  return *room;
}

EmergencyRoom OrganizationRooms::update_emergency_room(const Principal& caller, std::int64_t id,
                                                       const EmergencyRoomChanges& changes) {
  if (changes.latitude) check_range("latitude", *changes.latitude, -90, 90);
  if (changes.longitude) check_range("longitude", *changes.longitude, -180, 180);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::LookupRepository lookups(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  require_own_room(rooms, caller, id);
  // Both new references are checked before anything is written, so a refused hospital can't leave
  // a changed type behind it.
  if (changes.standard_type_id) check_standard_type(lookups, *changes.standard_type_id);
  if (changes.hospital_id) require_organization_hospital(lookups, caller, *changes.hospital_id);
  rooms.update(id, changes);
  auto room = rooms.find(id);
  transaction.commit();
  return *room;
}

void OrganizationRooms::set_emergency_room_password(const Principal& caller, std::int64_t id,
                                                    const std::string& password) {
  check_length("password", password, kMinEmergencyRoomPassword, kMaxPassword);
  const auto password_hash = hash_password_as_set(settings_, password);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  require_own_room(rooms, caller, id);
  // The area tells which kind of account the id belongs to, since an organization can have the
  // same number.
  storage::AccountRepository(*connection).set_password_hash(Area::EmergencyRoom, id, password_hash);
  transaction.commit();
}

void OrganizationRooms::delete_emergency_room(const Principal& caller, std::int64_t id) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  require_own_room(rooms, caller, id);
  // Sessions are named by area and id, not by the room record, so they are removed in their own
  // step within the same transaction.
  storage::AccountRepository(*connection).delete_sessions(Area::EmergencyRoom, id);
  rooms.remove(id);
  transaction.commit();
}

HospitalReport OrganizationRooms::hospital_report(const Principal& caller,
                                                  std::int64_t hospital_id) {
  auto connection = database_.acquire();
  storage::LookupRepository lookups(*connection);
  require_organization_hospital(lookups, caller, hospital_id);
  storage::CaseRepository cases(*connection);
  // One moment for the whole report, so that "today" and "this week" mean the same for each room.
  const auto now = now_seconds();
  HospitalReport report{hospital_id, {}};
  // Rooms are picked by organization as well as hospital, and a hospital without rooms gives a
  // report with an empty list.
  for (const auto& room : storage::EmergencyRoomRepository(*connection)
                              .of_hospital(caller.organization_id, hospital_id)) {
    CaseFigures figures(cases, storage::CaseScope::room(room.id), now);
    report.rooms.push_back({room.id, room.user_name, room.standard_type.name, figures.today(),
                            figures.waiting_in_queue(), figures.this_week()});
  }
  return report;
}

CaseOverview OrganizationRooms::overview_report(const Principal& caller) {
  auto connection = database_.acquire();
  storage::CaseRepository cases(*connection);
  // The scope comes from the caller and not from the request, so there is no id to check.
  return CaseFigures(cases, storage::CaseScope::organization(caller.organization_id), now_seconds())
      .overview();
}

}  // namespace tekrin::domain
