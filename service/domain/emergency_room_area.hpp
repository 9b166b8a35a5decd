#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "domain/accounts.hpp"
#include "domain/inputs.hpp"
#include "domain/paging.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

using nlohmann::json;

// What an emergency-room account may do: it works only its own physicians and
// cases; the hospitals and rooms it may look up are its organization's.
class EmergencyRoomArea {
 public:
  explicit EmergencyRoomArea(storage::Database& database) : database_(database) {}

  json hospitals(const Principal& caller, Language language);
  json createPhysician(const Principal& caller, const PhysicianInput& input, Language language);
  PagedResult physicians(const Principal& caller, const PageRequest& page,
                         const PhysicianFilters& filters, Language language);
  json updatePhysician(const Principal& caller, std::int64_t id, const PhysicianInput& input,
                       Language language);
  void deletePhysician(const Principal& caller, std::int64_t id);
  json physicianNames(const Principal& caller);

  PagedResult cases(const Principal& caller, const PageRequest& page, const CaseFilters& filters,
                    Language language);
  json updateCase(const Principal& caller, std::int64_t id, const CaseUpdate& update,
                  Language language);
  void deleteCase(const Principal& caller, std::int64_t id);

  json generalReport(const Principal& caller, Language language);
  json patientReport(const Principal& caller, Language language);
  json physicianReport(const Principal& caller, Language language);

  PagedResult emergencyRooms(const Principal& caller, const PageRequest& page,
                             const RoomFilters& filters, Language language);
  json emergencyRoomsOfHospital(const Principal& caller, std::int64_t hospitalId,
                                Language language);
  json nearbyEmergencyRooms(const Principal& caller, double latitude, double longitude,
                            std::optional<double> radiusKm, Language language);

 private:
  void requireOrganizationHospital(storage::Connection& db, const Principal& caller,
                                   std::int64_t hospitalId);
  json findPhysician(storage::Connection& db, const Principal& caller, std::int64_t id,
                     Language language);

  storage::Database& database_;
};

// Great-circle distance in kilometres.
double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace tekrin::domain
