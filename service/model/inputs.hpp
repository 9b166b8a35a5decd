#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/case_status.hpp"

namespace tekrin::model {

struct NewEmergencyRoom {
  std::int64_t standard_type_id = 0;
  std::string user_name;
  std::string password;
  std::int64_t hospital_id = 0;
  double latitude = 0;
  double longitude = 0;
  std::int64_t organization_id = 0;
};

struct EmergencyRoomChanges {
  std::optional<std::int64_t> standard_type_id;
  std::optional<std::int64_t> hospital_id;
  std::optional<double> latitude;
  std::optional<double> longitude;
};

struct NewOrganization {
  std::string user_name;
  std::string password;
  std::string name;
  std::optional<std::string> arabic_name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::int64_t> subscription_plan_id;
};

struct OrganizationChanges {
  std::optional<std::string> name;
  std::optional<std::string> arabic_name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
};

struct OrganizationFilters {
  std::optional<std::string> name;
  std::optional<std::int64_t> subscription_plan_id;
  std::optional<bool> has_subscription;
};

struct PhysicianInput {
  std::optional<std::string> dr_name;
  std::optional<std::string> specialty_name;
  std::optional<std::int64_t> hospital_id;
};

struct PhysicianFilters {
  std::optional<std::int64_t> hospital_id;
  std::optional<std::string> dr_name;
  std::optional<std::string> specialty_name;
};

struct CaseUpdate {
  std::optional<std::int64_t> specialist_id;
  std::optional<CaseStatus> status;
  std::optional<std::int64_t> queue_number;
};

struct CaseFilters {
  std::optional<CaseStatus> status;
  std::optional<std::int64_t> hospital_id;
};

struct RoomFilters {
  std::optional<std::int64_t> hospital_id;
  std::optional<std::string> name;
};

}  // namespace tekrin::model
