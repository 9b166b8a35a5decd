/*
 * Declares the operations open to an emergency-room account. Each one takes the Principal that
 * Accounts::authenticate returns and uses it to limit what is read or changed; the class itself
 * keeps no caller between calls.
 */
#pragma once

#include <optional>
#include <vector>

#include "domain/accounts.hpp"
#include "domain/model.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

// What an emergency-room account may do: it works only its own physicians and
// cases; the hospitals and rooms it may look up are its organization's.
class EmergencyRoomArea {
 public:
  // Stores a reference only, so the database must outlive this object.
  explicit EmergencyRoomArea(storage::Database& database) : database_(database) {}

  std::vector<Hospital> hospitals(const Principal& caller);
  // Needs both names; the hospital may be left out.
  Physician create_physician(const Principal& caller, const PhysicianInput& input);
  Page<Physician> physicians(const Principal& caller, const PageRequest& page,
                             const PhysicianFilters& filters);
  // Fields left empty in the input are not checked; an id that is not among the caller's
  // physicians throws a 404.
  Physician update_physician(const Principal& caller, std::int64_t id, const PhysicianInput& input);
  void delete_physician(const Principal& caller, std::int64_t id);
  std::vector<PhysicianName> physician_names(const Principal& caller);

  Page<EmergencyCase> cases(const Principal& caller, const PageRequest& page,
                            const CaseFilters& filters);
  // Throws a 404 for a case of another room, and also when the given specialist is not one of this
  // room's physicians.
  EmergencyCase update_case(const Principal& caller, std::int64_t id, const CaseUpdate& update);
  void delete_case(const Principal& caller, std::int64_t id);

  CaseOverview general_report(const Principal& caller);
  PatientReport patient_report(const Principal& caller);
  PhysicianReport physician_report(const Principal& caller);

  Page<EmergencyRoom> emergency_rooms(const Principal& caller, const PageRequest& page,
                                      const RoomFilters& filters);
  // Throws when the hospital does not pass the organization check, instead of returning an empty
  // list.
  std::vector<EmergencyRoom> emergency_rooms_of_hospital(const Principal& caller,
                                                         std::int64_t hospital_id);
  // The organization's rooms within the radius, nearest first.
  std::vector<NearbyEmergencyRoom> nearby_emergency_rooms(const Principal& caller, double latitude,
                                                          double longitude,
                                                          std::optional<double> radius_km);

 private:
  storage::Database& database_;
};

// Great-circle distance in kilometres.
double distance_km(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace tekrin::domain
