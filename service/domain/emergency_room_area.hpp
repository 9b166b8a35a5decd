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
  explicit EmergencyRoomArea(storage::Database& database) : database_(database) {}

  std::vector<Hospital> hospitals(const Principal& caller);
  Physician createPhysician(const Principal& caller, const PhysicianInput& input);
  Page<Physician> physicians(const Principal& caller, const PageRequest& page,
                             const PhysicianFilters& filters);
  Physician updatePhysician(const Principal& caller, std::int64_t id, const PhysicianInput& input);
  void deletePhysician(const Principal& caller, std::int64_t id);
  std::vector<PhysicianName> physicianNames(const Principal& caller);

  Page<EmergencyCase> cases(const Principal& caller, const PageRequest& page,
                            const CaseFilters& filters);
  EmergencyCase updateCase(const Principal& caller, std::int64_t id, const CaseUpdate& update);
  void deleteCase(const Principal& caller, std::int64_t id);

  CaseOverview generalReport(const Principal& caller);
  PatientReport patientReport(const Principal& caller);
  PhysicianReport physicianReport(const Principal& caller);

  Page<EmergencyRoom> emergencyRooms(const Principal& caller, const PageRequest& page,
                                     const RoomFilters& filters);
  std::vector<EmergencyRoom> emergencyRoomsOfHospital(const Principal& caller,
                                                      std::int64_t hospitalId);
  // The organization's rooms within the radius, nearest first.
  std::vector<NearbyEmergencyRoom> nearbyEmergencyRooms(const Principal& caller, double latitude,
                                                        double longitude,
                                                        std::optional<double> radiusKm);

 private:
  storage::Database& database_;
};

// Great-circle distance in kilometres.
double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace tekrin::domain
