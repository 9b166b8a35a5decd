#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "domain/messages.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

using nlohmann::json;

// Each SELECT below lists its columns in the order the matching builder reads
// them; queries append their own WHERE, ORDER and LIMIT clauses.
extern const std::string kOrganizationSelect;
extern const std::string kHospitalSelect;
extern const std::string kEmergencyRoomSelect;
extern const std::string kPhysicianSelect;
extern const std::string kCaseSelect;

json translatedNames(const std::string& arabic, const std::string& english);
json organizationRecord(const storage::Row& row, Language language);
json hospitalRecord(const storage::Row& row, Language language);
json emergencyRoomRecord(const storage::Row& row, Language language);
json physicianRecord(const storage::Row& row, Language language);
json caseRecord(const storage::Row& row, Language language);

std::optional<json> findOrganization(storage::Connection& db, std::int64_t id, Language language);
json organizationHospitals(storage::Connection& db, std::int64_t organizationId, Language language);
std::optional<json> findEmergencyRoom(storage::Connection& db, std::int64_t id, Language language);

// Escapes LIKE wildcards so a name filter matches its text literally, anywhere
// in the value, ignoring letter case.
std::string containsPattern(const std::string& text);

}  // namespace tekrin::domain
