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

  std::vector<Hospital> hospital_names(const Principal& caller);
  std::vector<EmergencyRoomType> emergency_room_types();
  Page<EmergencyRoom> emergency_rooms(const Principal& caller, const PageRequest& page,
                                      const std::optional<std::string>& user_name);
  EmergencyRoom create_emergency_room(const Principal& caller, const NewEmergencyRoom& input);
  EmergencyRoom update_emergency_room(const Principal& caller, std::int64_t id,
                                      const EmergencyRoomChanges& changes);
  void set_emergency_room_password(const Principal& caller, std::int64_t id,
                                   const std::string& password);
  void delete_emergency_room(const Principal& caller, std::int64_t id);
  HospitalReport hospital_report(const Principal& caller, std::int64_t hospital_id);
  CaseOverview overview_report(const Principal& caller);

 private:
  storage::Database& database_;
  const Settings& settings_;
};

}  // namespace tekrin::domain
