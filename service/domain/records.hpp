#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "domain/messages.hpp"
#include "domain/paging.hpp"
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

// Counts the filtered rows, then reads one page of them; selectSql ends with
// "LIMIT ? OFFSET ?", which this fills in after the filter parameters.
PagedResult pagedQuery(storage::Connection& db, const std::string& countSql,
                       const std::string& selectSql, storage::Params params,
                       const PageRequest& request, json (*record)(const storage::Row&, Language),
                       Language language);
std::optional<json> findEmergencyRoom(storage::Connection& db, std::int64_t id, Language language);

// Escapes LIKE wildcards so a name filter matches its text literally, anywhere
// in the value, ignoring letter case.
std::string containsPattern(const std::string& text);

}  // namespace tekrin::domain
