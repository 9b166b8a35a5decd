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
inline std::string area_name(Area area) {
  return area == Area::Organization ? "organization" : "emergency_room";
}

struct Names {
  std::string arabic;
  std::string english;
};

struct PersonNames {
  std::string first_english;
  std::string last_english;
  std::string first_arabic;
  std::string last_arabic;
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
  std::int64_t organization_id = 0;
};

struct SubscriptionPlan {
  std::int64_t id = 0;
  Names name;
  std::int64_t max_emergency_rooms = 0;
};

struct Organization {
  std::int64_t id = 0;
  std::string user_name;
  Names name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::int64_t> subscription_plan_id;
  // Missing when the plan's id names no plan.
  std::optional<SubscriptionPlan> subscription_plan;
  std::optional<std::int64_t> subscription_expires_at;
  std::int64_t created_at = 0;
};

struct EmergencyRoomType {
  std::int64_t id = 0;
  Names name;
};

struct EmergencyRoom {
  std::int64_t id = 0;
  std::string user_name;
  std::int64_t organization_id = 0;
  EmergencyRoomType standard_type;
  std::int64_t hospital_id = 0;
  std::optional<HospitalReference> hospital;
  double latitude = 0;
  double longitude = 0;
  std::int64_t created_at = 0;
};

struct NearbyEmergencyRoom {
  EmergencyRoom room;
  double distance_km = 0;
};

struct Physician {
  std::int64_t id = 0;
  std::string dr_name;
  std::string specialty_name;
  std::optional<std::int64_t> hospital_id;
  std::optional<HospitalReference> hospital;
  std::int64_t emergency_room_id = 0;
  std::int64_t created_at = 0;
};

struct PhysicianName {
  std::int64_t id = 0;
  std::string dr_name;
  std::string specialty_name;
};

struct Patient {
  std::int64_t id = 0;
  std::optional<std::string> national_id;
  std::optional<std::string> date_of_birth;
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
  std::optional<std::int64_t> specialist_id;
  // Missing when no physician is assigned or the assigned one is gone.
  std::optional<PhysicianName> specialist;
  std::optional<std::int64_t> queue_number;
  std::optional<std::string> symptoms;
  std::optional<std::string> location;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  std::optional<std::int64_t> hospital_id;
  std::optional<HospitalReference> hospital;
  std::int64_t emergency_room_id = 0;
  std::optional<Patient> patient;
  std::optional<FamilyMember> family_member;
};

// An account's password hash, for checking a password against it.
struct Credentials {
  std::int64_t account_id = 0;
  std::string password_hash;
};

// A stored token and the sign-in it belongs to; times in milliseconds.
struct StoredToken {
  std::int64_t session_id = 0;
  std::int64_t account_id = 0;
  std::string area;
  std::optional<std::int64_t> session_revoked_at;
  std::int64_t expires_at = 0;
  std::optional<std::int64_t> retired_at;
  // The organization the signed-in account belongs to (itself, for an
  // organization); missing once the account is gone.
  std::optional<std::int64_t> organization_id;
};

struct TokenPair {
  std::string access_token;
  std::string refresh_token;
  std::int64_t expires_in_seconds = 0;
};

struct SubscriptionStatus {
  std::int64_t organization_id = 0;
  std::optional<std::int64_t> subscription_plan_id;
  std::int64_t max_emergency_rooms = 0;
  std::int64_t emergency_room_count = 0;
  std::optional<std::int64_t> expires_at;
  bool has_subscription = false;
  std::int64_t days_remaining = 0;
};

// Cases created on one day (from its local midnight) and how many of them were admitted.
struct DailyCases {
  std::int64_t day = 0;
  std::int64_t total_cases = 0;
  std::int64_t admitted_cases = 0;
};

struct CaseOverview {
  std::int64_t cases_today = 0;
  std::int64_t waiting_in_queue = 0;
  std::int64_t cases_this_week = 0;
  std::vector<DailyCases> chart;  // the last 7 days, oldest first
};

struct PatientReport {
  std::int64_t patients_this_year = 0;
  std::int64_t patients_this_week = 0;
  std::int64_t cancelled_this_week = 0;
  std::vector<DailyCases> chart;
};

struct DailyPhysicians {
  std::int64_t day = 0;
  std::int64_t added = 0;
};

struct PhysicianReport {
  std::int64_t added_this_year = 0;
  std::int64_t added_this_week = 0;
  std::int64_t added_today = 0;
  std::vector<DailyPhysicians> chart;
};

struct RoomFigures {
  std::int64_t room_id = 0;
  std::string user_name;
  Names type_name;
  std::int64_t cases_today = 0;
  std::int64_t waiting_in_queue = 0;
  std::int64_t cases_this_week = 0;
};

struct HospitalReport {
  std::int64_t hospital_id = 0;
  std::vector<RoomFigures> rooms;
};

}  // namespace tekrin::model
