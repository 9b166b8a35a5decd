/*
 * Carries out the requests of an emergency-room account: its physicians, its cases, its reports
 * and lookups among its organization's hospitals and rooms. Each method takes a connection,
 * narrows the repository to the caller's account_id or organization_id and returns what it finds.
 * Methods that write check their input first, then test ownership, write and read back inside one
 * transaction. The ids in the Principal set the limits of what is reached, so ids from a request
 * are always used together with them.
 */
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

// Applies only when no radius is given; an explicit 0 stays 0 and matches only rooms at distance
// zero.
constexpr double kDefaultRadiusKm = 10.0;

ServiceError status_not_one_of(const std::string& values) {
  return ServiceError(400, "VALIDATION_ERROR", MessageKey::OneOf,
                      {{"field", "status"}, {"values", values}});
}

// Turns an empty lookup into a 404. The repository passed in is already bound to one account, so
// callers use this as their ownership test too.
Physician require_physician(storage::PhysicianRepository& physicians, std::int64_t id) {
  auto physician = physicians.find(id);
  if (!physician) throw not_found(Subject::Physician);
  return *physician;
}

}  // namespace

// Haversine formula on a sphere. One degree of latitude gives 6371 * pi / 180, about 111.2 km.
// Longitudes 179 and -179 need no special case: their difference of 358 degrees has the same
// squared half-angle sine as one of 2 degrees.
double distance_km(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kEarthRadiusKm = 6371.0;
  constexpr double kRadians = M_PI / 180.0;
  const double d_lat = (latitude2 - latitude1) * kRadians;
  const double d_lon = (longitude2 - longitude1) * kRadians;
  const double a = std::sin(d_lat / 2) * std::sin(d_lat / 2) +
                   std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) *
                       std::sin(d_lon / 2) * std::sin(d_lon / 2);
  return 2 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

std::vector<Hospital> EmergencyRoomArea::hospitals(const Principal& caller) {
  auto connection = database_.acquire();
  return storage::LookupRepository(*connection).hospitals_of(caller.organization_id);
}

// Both names are required here, while update_physician accepts either alone. The hospital is
// optional, but one that is given must pass the organization check before the row is written.
Physician EmergencyRoomArea::create_physician(const Principal& caller,
                                              const PhysicianInput& input) {
  // A missing name is checked as an empty text, which is below the minimum of 1. The dereferences
  // further down rely on this check having thrown.
  check_length("drName", input.dr_name.value_or(""), 1, kMaxName);
  check_length("specialtyName", input.specialty_name.value_or(""), 1, kMaxName);
  check_display_name("drName", *input.dr_name);
  check_display_name("specialtyName", *input.specialty_name);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  if (input.hospital_id) {
    storage::LookupRepository lookups(*connection);
    require_organization_hospital(lookups, caller, *input.hospital_id);
  }
  storage::PhysicianRepository physicians(*connection, caller.account_id);
  const auto id = physicians.create(
      {caller.account_id, input.hospital_id, *input.dr_name, *input.specialty_name, now_seconds()});
  // Read back before the commit, so the answer shows the row as stored, including its new id.
  auto physician = require_physician(physicians, id);
  transaction.commit();
  return physician;
}

Page<Physician> EmergencyRoomArea::physicians(const Principal& caller, const PageRequest& request,
                                              const PhysicianFilters& filters) {
  auto connection = database_.acquire();
  return storage::PhysicianRepository(*connection, caller.account_id).page(filters, request);
}

// Only the fields that are present are checked. All text checks come before the connection is
// taken, so a bad name is refused without touching the database.
Physician EmergencyRoomArea::update_physician(const Principal& caller, std::int64_t id,
                                              const PhysicianInput& input) {
  if (input.dr_name) {
    check_length("drName", *input.dr_name, 1, kMaxName);
    check_display_name("drName", *input.dr_name);
  }
  if (input.specialty_name) {
    check_length("specialtyName", *input.specialty_name, 1, kMaxName);
    check_display_name("specialtyName", *input.specialty_name);
  }
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::PhysicianRepository physicians(*connection, caller.account_id);
  // The result is dropped; the call is here to refuse an unknown id before the hospital is looked
  // at or anything is written.
  require_physician(physicians, id);
  if (input.hospital_id) {
    storage::LookupRepository lookups(*connection);
    require_organization_hospital(lookups, caller, *input.hospital_id);
  }
  physicians.update(id, input);
  auto physician = require_physician(physicians, id);
  transaction.commit();
  return physician;
}

// No separate lookup is needed: remove reports whether it deleted a row, and false becomes the
// 404.
void EmergencyRoomArea::delete_physician(const Principal& caller, std::int64_t id) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  if (!storage::PhysicianRepository(*connection, caller.account_id).remove(id)) {
    throw not_found(Subject::Physician);
  }
  transaction.commit();
}

std::vector<PhysicianName> EmergencyRoomArea::physician_names(const Principal& caller) {
  auto connection = database_.acquire();
  return storage::PhysicianRepository(*connection, caller.account_id).names();
}

Page<EmergencyCase> EmergencyRoomArea::cases(const Principal& caller, const PageRequest& request,
                                             const CaseFilters& filters) {
  auto connection = database_.acquire();
  return storage::CaseRepository(*connection).page(caller.account_id, filters, request);
}

// Status, queue number and specialist are each optional and checked only when given. A refused
// status is answered with the list of allowed values.
EmergencyCase EmergencyRoomArea::update_case(const Principal& caller, std::int64_t id,
                                             const CaseUpdate& update) {
  if (update.status && !is_settable(*update.status)) {
    throw status_not_one_of(settable_case_status_list());
  }
  if (update.queue_number) check_positive("queueNumber", *update.queue_number);
  if (update.specialist_id) check_positive("specialistId", *update.specialist_id);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::CaseRepository cases(*connection);
  // Ties the case to the caller's room. The update and the find below go by the case id alone, so
  // this test must come before them.
  if (!cases.exists_in_room(id, caller.account_id)) throw not_found(Subject::EmergencyCase);
  // The specialist must be one of this room's physicians; any other id is answered as not found.
  if (update.specialist_id) {
    storage::PhysicianRepository physicians(*connection, caller.account_id);
    require_physician(physicians, *update.specialist_id);
  }
  cases.update(id, update, now_seconds());
  auto emergency_case = cases.find(id);
  transaction.commit();
  // The dereference relies on the existence test made earlier in this transaction.
  return *emergency_case;
}

void EmergencyRoomArea::delete_case(const Principal& caller, std::int64_t id) {
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  if (!storage::CaseRepository(*connection).remove_from_room(id, caller.account_id)) {
    throw not_found(Subject::EmergencyCase);
  }
  transaction.commit();
}

CaseOverview EmergencyRoomArea::general_report(const Principal& caller) {
  auto connection = database_.acquire();
  storage::CaseRepository cases(*connection);
  return CaseFigures(cases, storage::CaseScope::room(caller.account_id), now_seconds()).overview();
}

PatientReport EmergencyRoomArea::patient_report(const Principal& caller) {
  auto connection = database_.acquire();
  storage::CaseRepository cases(*connection);
  // One reading of the time serves all the figures, so a request made around midnight cannot mix
  // two weeks.
  const auto now = now_seconds();
  CaseFigures figures(cases, storage::CaseScope::room(caller.account_id), now);
  return {figures.this_year(), figures.this_week(),
          figures.created_since_with_status(start_of_week(now), CaseStatus::Cancelled),
          figures.daily_chart()};
}

PhysicianReport EmergencyRoomArea::physician_report(const Principal& caller) {
  auto connection = database_.acquire();
  storage::PhysicianRepository physicians(*connection, caller.account_id);
  // The domain:: prefix picks the free function; the plain name would find this method instead.
  return domain::physician_report(physicians, now_seconds());
}

Page<EmergencyRoom> EmergencyRoomArea::emergency_rooms(const Principal& caller,
                                                       const PageRequest& request,
                                                       const RoomFilters& filters) {
  auto connection = database_.acquire();
  return storage::EmergencyRoomRepository(*connection)
      .page(caller.organization_id, filters, request);
}

// The hospital is checked first, so one that fails the organization check is refused rather than
// answered with an empty list.
std::vector<EmergencyRoom> EmergencyRoomArea::emergency_rooms_of_hospital(
    const Principal& caller, std::int64_t hospital_id) {
  auto connection = database_.acquire();
  storage::LookupRepository lookups(*connection);
  require_organization_hospital(lookups, caller, hospital_id);
  return storage::EmergencyRoomRepository(*connection)
      .of_hospital(caller.organization_id, hospital_id);
}

// Measures the distance to each room of the organization in turn, so the work grows with the
// number of rooms and not with the radius.
std::vector<NearbyEmergencyRoom> EmergencyRoomArea::nearby_emergency_rooms(
    const Principal& caller, double latitude, double longitude, std::optional<double> radius_km) {
  check_range("latitude", latitude, -90, 90);
  check_range("longitude", longitude, -180, 180);
  if (radius_km) check_range("radius", *radius_km, 0, 20000);
  const double radius = radius_km.value_or(kDefaultRadiusKm);
  auto connection = database_.acquire();
  std::vector<NearbyEmergencyRoom> found;
  for (auto& room :
       storage::EmergencyRoomRepository(*connection).of_organization(caller.organization_id)) {
    const double distance = distance_km(latitude, longitude, room.latitude, room.longitude);
    // The limit is inclusive: a room at exactly the radius is kept. The distance is worked out
    // beforehand because the room is moved into the result here.
    if (distance <= radius) found.push_back({std::move(room), distance});
  }
  // Stable, so rooms at equal distances keep the order in which the repository gave them.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.distance_km < b.distance_km; });
  return found;
}

}  // namespace tekrin::domain
