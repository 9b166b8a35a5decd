#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/accounts.hpp"
#include "domain/model.hpp"
#include "domain/settings.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

// An organization's emergency-room accounts, the look-ups their forms need and
// the figures of its rooms. It sees and changes only its own hospitals and
// rooms; anything else is "not found".
class OrganizationRooms {
 public:
  OrganizationRooms(storage::Database& database, const Settings& settings)
      : database_(database), settings_(settings) {}

  std::vector<Hospital> hospitalNames(const Principal& caller);
  std::vector<EmergencyRoomType> emergencyRoomTypes();
  Page<EmergencyRoom> emergencyRooms(const Principal& caller, const PageRequest& page,
                                     const std::optional<std::string>& userName);
  EmergencyRoom createEmergencyRoom(const Principal& caller, const NewEmergencyRoom& input);
  EmergencyRoom updateEmergencyRoom(const Principal& caller, std::int64_t id,
                                    const EmergencyRoomChanges& changes);
  void setEmergencyRoomPassword(const Principal& caller, std::int64_t id,
                                const std::string& password);
  void deleteEmergencyRoom(const Principal& caller, std::int64_t id);
  HospitalReport hospitalReport(const Principal& caller, std::int64_t hospitalId);
  CaseOverview overviewReport(const Principal& caller);

 private:
  storage::Database& database_;
  const Settings& settings_;
};

}  // namespace tekrin::domain
