#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/case_status.hpp"

namespace tekrin::model {

struct NewEmergencyRoom {
  std::int64_t standardTypeId = 0;
  std::string userName;
  std::string password;
  std::int64_t hospitalId = 0;
  double latitude = 0;
  double longitude = 0;
  std::int64_t organizationId = 0;
};

struct EmergencyRoomChanges {
  std::optional<std::int64_t> standardTypeId;
  std::optional<std::int64_t> hospitalId;
  std::optional<double> latitude;
  std::optional<double> longitude;
};

struct NewOrganization {
  std::string userName;
  std::string password;
  std::string name;
  std::optional<std::string> arabicName;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::int64_t> subscriptionPlanId;
};

struct OrganizationChanges {
  std::optional<std::string> name;
  std::optional<std::string> arabicName;
  std::optional<std::string> email;
  std::optional<std::string> phone;
};

struct OrganizationFilters {
  std::optional<std::string> name;
  std::optional<std::int64_t> subscriptionPlanId;
  std::optional<bool> hasSubscription;
};

struct PhysicianInput {
  std::optional<std::string> drName;
  std::optional<std::string> specialtyName;
  std::optional<std::int64_t> hospitalId;
};

struct PhysicianFilters {
  std::optional<std::int64_t> hospitalId;
  std::optional<std::string> drName;
  std::optional<std::string> specialtyName;
};

struct CaseUpdate {
  std::optional<std::int64_t> specialistId;
  std::optional<CaseStatus> status;
  std::optional<std::int64_t> queueNumber;
};

struct CaseFilters {
  std::optional<CaseStatus> status;
  std::optional<std::int64_t> hospitalId;
};

struct RoomFilters {
  std::optional<std::int64_t> hospitalId;
  std::optional<std::string> name;
};

}  // namespace tekrin::model
