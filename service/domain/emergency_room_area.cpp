#include "domain/emergency_room_area.hpp"

#include <algorithm>
#include <cmath>

#include "domain/calendar.hpp"
#include "domain/messages.hpp"
#include "domain/model.hpp"
#include "domain/ownership.hpp"
#include "domain/reports.hpp"
#include "domain/rules.hpp"
#include "storage/case_repository.hpp"
#include "storage/emergency_room_repository.hpp"
#include "storage/lookup_repository.hpp"
#include "storage/physician_repository.hpp"

namespace tekrin::domain {
namespace {

constexpr double kDefaultRadiusKm = 10.0;

ServiceError statusNotOneOf(const std::string& values) {
  return ServiceError(400, "VALIDATION_ERROR", MessageKey::OneOf,
                      {{"field", "status"}, {"values", values}});
}

Physician requirePhysician(storage::PhysicianRepository& physicians, std::int64_t id) {
  auto physician = physicians.find(id);
  if (!physician) throw notFound(Subject::Physician);
  return *physician;
}

}  // namespace

double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kEarthRadiusKm = 6371.0;
  constexpr double kRadians = M_PI / 180.0;
  const double dLat = (latitude2 - latitude1) * kRadians;
  const double dLon = (longitude2 - longitude1) * kRadians;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) *
                       std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

std::vector<Hospital> EmergencyRoomArea::hospitals(const Principal& caller) {
  auto connection = database_.acquire();
  return storage::LookupRepository(*connection).hospitalsOf(caller.organizationId);
}

Physician EmergencyRoomArea::createPhysician(const Principal& caller, const PhysicianInput& input) {
  checkLength("drName", input.drName.value_or(""), 1, kMaxName);
  checkLength("specialtyName", input.specialtyName.value_or(""), 1, kMaxName);
  checkDisplayName("drName", *input.drName);
  checkDisplayName("specialtyName", *input.specialtyName);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  if (input.hospitalId) {
    storage::LookupRepository lookups(*connection);
    requireOrganizationHospital(lookups, caller, *input.hospitalId);
  }
  storage::PhysicianRepository physicians(*connection, caller.accountId);
  const auto id = physicians.create(
      {caller.accountId, input.hospitalId, *input.drName, *input.specialtyName, nowSeconds()});
  auto physician = requirePhysician(physicians, id);
  transaction.commit();
  return physician;
}

Page<Physician> EmergencyRoomArea::physicians(const Principal& caller, const PageRequest& request,
                                              const PhysicianFilters& filters) {
  auto connection = database_.acquire();
  return storage::PhysicianRepository(*connection, caller.accountId).page(filters, request);
}

Physician EmergencyRoomArea::updatePhysician(const Principal& caller, std::int64_t id,
                                             const PhysicianInput& input) {
  if (input.drName) {
    checkLength("drName", *input.drName, 1, kMaxName);
    checkDisplayName("drName", *input.drName);
  }
  if (input.specialtyName) {
    checkLength("specialtyName", *input.specialtyName, 1, kMaxName);
    checkDisplayName("specialtyName", *input.specialtyName);
  }
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::PhysicianRepository physicians(*connection, caller.accountId);
  requirePhysician(physicians, id);
  if (input.hospitalId) {
    storage::LookupRepository lookups(*connection);
    requireOrganizationHospital(lookups, caller, *input.hospitalId);
  }
  physicians.update(id, input);
  auto physician = requirePhysician(physicians, id);
  transaction.commit();
  return physician;
}

void EmergencyRoomArea::deletePhysician(const Principal& caller, std::int64_t id) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  if (!storage::PhysicianRepository(*connection, caller.accountId).remove(id)) {
    throw notFound(Subject::Physician);
  }
  transaction.commit();
}

std::vector<PhysicianName> EmergencyRoomArea::physicianNames(const Principal& caller) {
  auto connection = database_.acquire();
  return storage::PhysicianRepository(*connection, caller.accountId).names();
}

Page<EmergencyCase> EmergencyRoomArea::cases(const Principal& caller, const PageRequest& request,
                                             const CaseFilters& filters) {
  auto connection = database_.acquire();
  return storage::CaseRepository(*connection).page(caller.accountId, filters, request);
}

EmergencyCase EmergencyRoomArea::updateCase(const Principal& caller, std::int64_t id,
                                            const CaseUpdate& update) {
  if (update.status && !isSettable(*update.status)) {
    throw statusNotOneOf(settableCaseStatusList());
  }
  if (update.queueNumber) checkPositive("queueNumber", *update.queueNumber);
  if (update.specialistId) checkPositive("specialistId", *update.specialistId);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::CaseRepository cases(*connection);
  if (!cases.existsInRoom(id, caller.accountId)) throw notFound(Subject::EmergencyCase);
  if (update.specialistId) {
    storage::PhysicianRepository physicians(*connection, caller.accountId);
    requirePhysician(physicians, *update.specialistId);
  }
  cases.update(id, update, nowSeconds());
  auto emergencyCase = cases.find(id);
  transaction.commit();
  return *emergencyCase;
}

void EmergencyRoomArea::deleteCase(const Principal& caller, std::int64_t id) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  if (!storage::CaseRepository(*connection).removeFromRoom(id, caller.accountId)) {
    throw notFound(Subject::EmergencyCase);
  }
  transaction.commit();
}

CaseOverview EmergencyRoomArea::generalReport(const Principal& caller) {
  auto connection = database_.acquire();
  storage::CaseRepository cases(*connection);
  return CaseFigures(cases, storage::CaseScope::room(caller.accountId), nowSeconds()).overview();
}

PatientReport EmergencyRoomArea::patientReport(const Principal& caller) {
  auto connection = database_.acquire();
  storage::CaseRepository cases(*connection);
  const auto now = nowSeconds();
  CaseFigures figures(cases, storage::CaseScope::room(caller.accountId), now);
  return {figures.thisYear(), figures.thisWeek(),
          figures.createdSinceWithStatus(startOfWeek(now), CaseStatus::Cancelled),
          figures.dailyChart()};
}

PhysicianReport EmergencyRoomArea::physicianReport(const Principal& caller) {
  auto connection = database_.acquire();
  storage::PhysicianRepository physicians(*connection, caller.accountId);
  return domain::physicianReport(physicians, nowSeconds());
}

Page<EmergencyRoom> EmergencyRoomArea::emergencyRooms(const Principal& caller,
                                                      const PageRequest& request,
                                                      const RoomFilters& filters) {
  auto connection = database_.acquire();
  return storage::EmergencyRoomRepository(*connection)
      .page(caller.organizationId, filters, request);
}

std::vector<EmergencyRoom> EmergencyRoomArea::emergencyRoomsOfHospital(const Principal& caller,
                                                                       std::int64_t hospitalId) {
  auto connection = database_.acquire();
  storage::LookupRepository lookups(*connection);
  requireOrganizationHospital(lookups, caller, hospitalId);
  return storage::EmergencyRoomRepository(*connection)
      .ofHospital(caller.organizationId, hospitalId);
}

std::vector<NearbyEmergencyRoom> EmergencyRoomArea::nearbyEmergencyRooms(
    const Principal& caller, double latitude, double longitude, std::optional<double> radiusKm) {
  checkRange("latitude", latitude, -90, 90);
  checkRange("longitude", longitude, -180, 180);
  if (radiusKm) checkRange("radius", *radiusKm, 0, 20000);
  const double radius = radiusKm.value_or(kDefaultRadiusKm);
  auto connection = database_.acquire();
  std::vector<NearbyEmergencyRoom> found;
  for (auto& room :
       storage::EmergencyRoomRepository(*connection).ofOrganization(caller.organizationId)) {
    const double distance = distanceKm(latitude, longitude, room.latitude, room.longitude);
    if (distance <= radius) found.push_back({std::move(room), distance});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.distanceKm < b.distanceKm; });
  return found;
}

}  // namespace tekrin::domain
