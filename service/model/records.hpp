#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/case_status.hpp"

namespace tekrin::model {

// The records the operations take from storage and hand to the routes. Times
// are seconds since 1970 (UTC); a name shown to people comes in both languages.

enum class Area { Organization, EmergencyRoom };

// How an area is written in stored sessions and in throttle keys.
inline std::string areaName(Area area) {
  return area == Area::Organization ? "organization" : "emergency_room";
}

struct Names {
  std::string arabic;
  std::string english;
};

struct PersonNames {
  std::string firstEnglish;
  std::string lastEnglish;
  std::string firstArabic;
  std::string lastArabic;
};

struct HospitalReference {
  std::int64_t id = 0;
  Names name;
};

struct Hospital {
  std::int64_t id = 0;
  Names name;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::int64_t organizationId = 0;
};

struct SubscriptionPlan {
  std::int64_t id = 0;
  Names name;
  std::int64_t maxEmergencyRooms = 0;
};

struct Organization {
  std::int64_t id = 0;
  std::string userName;
  Names name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::int64_t> subscriptionPlanId;
  // Missing when the plan's id names no plan.
  std::optional<SubscriptionPlan> subscriptionPlan;
  std::optional<std::int64_t> subscriptionExpiresAt;
  std::int64_t createdAt = 0;
};

struct EmergencyRoomType {
  std::int64_t id = 0;
  Names name;
};

struct EmergencyRoom {
  std::int64_t id = 0;
  std::string userName;
  std::int64_t organizationId = 0;
  EmergencyRoomType standardType;
  std::int64_t hospitalId = 0;
  std::optional<HospitalReference> hospital;
  double latitude = 0;
  double longitude = 0;
  std::int64_t createdAt = 0;
};

struct NearbyEmergencyRoom {
  EmergencyRoom room;
  double distanceKm = 0;
};

struct Physician {
  std::int64_t id = 0;
  std::string drName;
  std::string specialtyName;
  std::optional<std::int64_t> hospitalId;
  std::optional<HospitalReference> hospital;
  std::int64_t emergencyRoomId = 0;
  std::int64_t createdAt = 0;
};

struct PhysicianName {
  std::int64_t id = 0;
  std::string drName;
  std::string specialtyName;
};

struct Patient {
  std::int64_t id = 0;
  std::optional<std::string> nationalId;
  std::optional<std::string> dateOfBirth;
  PersonNames names;
};

struct FamilyMember {
  std::int64_t id = 0;
  std::optional<std::int64_t> age;
  PersonNames names;
};

struct EmergencyCase {
  std::int64_t id = 0;
  CaseStatus status = CaseStatus::AwaitingResponse;
  std::optional<std::int64_t> specialistId;
  // Missing when no physician is assigned or the assigned one is gone.
  std::optional<PhysicianName> specialist;
  std::optional<std::int64_t> queueNumber;
  std::optional<std::string> symptoms;
  std::optional<std::string> location;
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
  std::optional<std::int64_t> hospitalId;
  std::optional<HospitalReference> hospital;
  std::int64_t emergencyRoomId = 0;
  std::optional<Patient> patient;
  std::optional<FamilyMember> familyMember;
};

// An account's password hash, for checking a password against it.
struct Credentials {
  std::int64_t accountId = 0;
  std::string passwordHash;
};

// A stored token and the sign-in it belongs to; times in milliseconds.
struct StoredToken {
  std::int64_t sessionId = 0;
  std::int64_t accountId = 0;
  std::string area;
  std::optional<std::int64_t> sessionRevokedAt;
  std::int64_t expiresAt = 0;
  std::optional<std::int64_t> retiredAt;
  // The organization the signed-in account belongs to (itself, for an
  // organization); missing once the account is gone.
  std::optional<std::int64_t> organizationId;
};

struct TokenPair {
  std::string accessToken;
  std::string refreshToken;
  std::int64_t expiresInSeconds = 0;
};

struct SubscriptionStatus {
  std::int64_t organizationId = 0;
  std::optional<std::int64_t> subscriptionPlanId;
  std::int64_t maxEmergencyRooms = 0;
  std::int64_t emergencyRoomCount = 0;
  std::optional<std::int64_t> expiresAt;
  bool hasSubscription = false;
  std::int64_t daysRemaining = 0;
};

// Cases created on one day (from its local midnight) and how many of them were admitted.
struct DailyCases {
  std::int64_t day = 0;
  std::int64_t totalCases = 0;
  std::int64_t admittedCases = 0;
};

struct CaseOverview {
  std::int64_t casesToday = 0;
  std::int64_t waitingInQueue = 0;
  std::int64_t casesThisWeek = 0;
  std::vector<DailyCases> chart;  // the last 7 days, oldest first
};

struct PatientReport {
  std::int64_t patientsThisYear = 0;
  std::int64_t patientsThisWeek = 0;
  std::int64_t cancelledThisWeek = 0;
  std::vector<DailyCases> chart;
};

struct DailyPhysicians {
  std::int64_t day = 0;
  std::int64_t added = 0;
};

struct PhysicianReport {
  std::int64_t addedThisYear = 0;
  std::int64_t addedThisWeek = 0;
  std::int64_t addedToday = 0;
  std::vector<DailyPhysicians> chart;
};

struct RoomFigures {
  std::int64_t roomId = 0;
  std::string userName;
  Names typeName;
  std::int64_t casesToday = 0;
  std::int64_t waitingInQueue = 0;
  std::int64_t casesThisWeek = 0;
};

struct HospitalReport {
  std::int64_t hospitalId = 0;
  std::vector<RoomFigures> rooms;
};

}  // namespace tekrin::model
