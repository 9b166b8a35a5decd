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

void requireOwnRoom(storage::EmergencyRoomRepository& rooms, const Principal& caller,
                    std::int64_t roomId) {
  if (!rooms.belongsTo(roomId, caller.organizationId)) throw notFound(Subject::EmergencyRoom);
}

void checkStandardType(storage::LookupRepository& lookups, std::int64_t typeId) {
  if (!lookups.emergencyRoomTypeExists(typeId)) {
    throw validationError("standardTypeId", MessageKey::UnknownType);
  }
}

}  // namespace

std::vector<Hospital> OrganizationRooms::hospitalNames(const Principal& caller) {
  auto connection = database_.acquire();
  return storage::LookupRepository(*connection).hospitalsOf(caller.organizationId);
}

std::vector<EmergencyRoomType> OrganizationRooms::emergencyRoomTypes() {
  auto connection = database_.acquire();
  return storage::LookupRepository(*connection).emergencyRoomTypes();
}

Page<EmergencyRoom> OrganizationRooms::emergencyRooms(const Principal& caller,
                                                      const PageRequest& page,
                                                      const std::optional<std::string>& userName) {
  auto connection = database_.acquire();
  return storage::EmergencyRoomRepository(*connection)
      .pageByUserName(caller.organizationId, userName, page);
}

EmergencyRoom OrganizationRooms::createEmergencyRoom(const Principal& caller,
                                                     const NewEmergencyRoom& input) {
  const auto userName = checkUserName("userName", input.userName);
  checkLength("userName", userName, kMinUserName, kMaxUserName);
  checkLength("password", input.password, kMinEmergencyRoomPassword, kMaxPassword);
  checkRange("latitude", input.latitude, -90, 90);
  checkRange("longitude", input.longitude, -180, 180);
  if (input.organizationId != 0) requireOwnOrganization(caller, input.organizationId);
  const auto passwordHash = hashPasswordAsSet(settings_, input.password);

  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::LookupRepository lookups(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  checkStandardType(lookups, input.standardTypeId);
  requireOrganizationHospital(lookups, caller, input.hospitalId);
  const auto maxRooms =
      storage::OrganizationRepository(*connection).emergencyRoomLimit(caller.organizationId);
  if (rooms.countOf(caller.organizationId) >= maxRooms) {
    throw ServiceError(403, "EMERGENCY_ROOM_LIMIT_REACHED", MessageKey::EmergencyRoomLimitReached,
                       {{"limit", std::to_string(maxRooms)}});
  }
  if (storage::AccountRepository(*connection).userNameInUse(userName)) throw userNameTaken();
  const auto id =
      rooms.create({caller.organizationId, input.hospitalId, input.standardTypeId, userName,
                    passwordHash, input.latitude, input.longitude, nowSeconds()});
  auto room = rooms.find(id);
  transaction.commit();
  return *room;
}

EmergencyRoom OrganizationRooms::updateEmergencyRoom(const Principal& caller, std::int64_t id,
                                                     const EmergencyRoomChanges& changes) {
  if (changes.latitude) checkRange("latitude", *changes.latitude, -90, 90);
  if (changes.longitude) checkRange("longitude", *changes.longitude, -180, 180);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::LookupRepository lookups(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  requireOwnRoom(rooms, caller, id);
  if (changes.standardTypeId) checkStandardType(lookups, *changes.standardTypeId);
  if (changes.hospitalId) requireOrganizationHospital(lookups, caller, *changes.hospitalId);
  rooms.update(id, changes);
  auto room = rooms.find(id);
  transaction.commit();
  return *room;
}

void OrganizationRooms::setEmergencyRoomPassword(const Principal& caller, std::int64_t id,
                                                 const std::string& password) {
  checkLength("password", password, kMinEmergencyRoomPassword, kMaxPassword);
  const auto passwordHash = hashPasswordAsSet(settings_, password);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  requireOwnRoom(rooms, caller, id);
  storage::AccountRepository(*connection).setPasswordHash(Area::EmergencyRoom, id, passwordHash);
  transaction.commit();
}

void OrganizationRooms::deleteEmergencyRoom(const Principal& caller, std::int64_t id) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::EmergencyRoomRepository rooms(*connection);
  requireOwnRoom(rooms, caller, id);
  storage::AccountRepository(*connection).deleteSessions(Area::EmergencyRoom, id);
  rooms.remove(id);
  transaction.commit();
}

HospitalReport OrganizationRooms::hospitalReport(const Principal& caller, std::int64_t hospitalId) {
  auto connection = database_.acquire();
  storage::LookupRepository lookups(*connection);
  requireOrganizationHospital(lookups, caller, hospitalId);
  storage::CaseRepository cases(*connection);
  const auto now = nowSeconds();
  HospitalReport report{hospitalId, {}};
  for (const auto& room : storage::EmergencyRoomRepository(*connection)
                              .ofHospital(caller.organizationId, hospitalId)) {
    CaseFigures figures(cases, storage::CaseScope::room(room.id), now);
    report.rooms.push_back({room.id, room.userName, room.standardType.name, figures.today(),
                            figures.waitingInQueue(), figures.thisWeek()});
  }
  return report;
}

CaseOverview OrganizationRooms::overviewReport(const Principal& caller) {
  auto connection = database_.acquire();
  storage::CaseRepository cases(*connection);
  return CaseFigures(cases, storage::CaseScope::organization(caller.organizationId), nowSeconds())
      .overview();
}

}  // namespace tekrin::domain
