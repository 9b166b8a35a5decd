#include "domain/emergency_room_area.hpp"

#include <algorithm>
#include <cmath>

#include "domain/calendar.hpp"
#include "domain/records.hpp"
#include "domain/reports.hpp"
#include "domain/rules.hpp"

namespace tekrin::domain {
namespace {

constexpr double kDefaultRadiusKm = 10.0;

}  // namespace

double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kEarthRadiusKm = 6371.0;
  constexpr double kRadians = M_PI / 180.0;
  const double dLat = (latitude2 - latitude1) * kRadians;
  const double dLon = (longitude2 - longitude1) * kRadians;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(latitude1 * kRadians) * std::cos(latitude2 * kRadians) *
                       std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

void EmergencyRoomArea::requireOrganizationHospital(storage::Connection& db,
                                                    const Principal& caller,
                                                    std::int64_t hospitalId) {
  if (db.count("SELECT count(*) FROM hospitals WHERE id = ? AND organization_id = ?",
               {hospitalId, caller.organizationId}) == 0) {
    throw notFound("hospital");
  }
}

json EmergencyRoomArea::findPhysician(storage::Connection& db, const Principal& caller,
                                      std::int64_t id, Language language) {
  auto row = db.row(kPhysicianSelect + "WHERE ph.id = ? AND ph.emergency_room_id = ?",
                    {id, caller.accountId});
  if (!row) throw notFound("physician");
  return physicianRecord(*row, language);
}

json EmergencyRoomArea::hospitals(const Principal& caller, Language language) {
  auto db = database_.acquire();
  return organizationHospitals(*db, caller.organizationId, language);
}

json EmergencyRoomArea::createPhysician(const Principal& caller, const PhysicianInput& input,
                                        Language language) {
  checkLength("drName", input.drName.value_or(""), 1, kMaxName);
  checkLength("specialtyName", input.specialtyName.value_or(""), 1, kMaxName);
  checkDisplayName("drName", *input.drName);
  checkDisplayName("specialtyName", *input.specialtyName);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  if (input.hospitalId) requireOrganizationHospital(*db, caller, *input.hospitalId);
  db->run(
      "INSERT INTO physicians (emergency_room_id, hospital_id, dr_name, specialty_name, "
      "created_at) VALUES (?, ?, ?, ?, ?)",
      {caller.accountId,
       input.hospitalId ? storage::Value(*input.hospitalId) : storage::Value(nullptr),
       *input.drName, *input.specialtyName, nowSeconds()});
  auto record = findPhysician(*db, caller, db->lastInsertId(), language);
  transaction.commit();
  return record;
}

PagedResult EmergencyRoomArea::physicians(const Principal& caller, const PageRequest& request,
                                          const PhysicianFilters& filters, Language language) {
  auto db = database_.acquire();
  std::string where = "WHERE ph.emergency_room_id = ? ";
  storage::Params params = {caller.accountId};
  if (filters.hospitalId) {
    where += "AND ph.hospital_id = ? ";
    params.emplace_back(*filters.hospitalId);
  }
  if (filters.drName) {
    where += "AND ph.dr_name LIKE ? ESCAPE '\\' ";
    params.emplace_back(containsPattern(*filters.drName));
  }
  if (filters.specialtyName) {
    where += "AND ph.specialty_name LIKE ? ESCAPE '\\' ";
    params.emplace_back(containsPattern(*filters.specialtyName));
  }
  return pagedQuery(
      *db, "SELECT count(*) FROM physicians ph " + where,
      kPhysicianSelect + where + "ORDER BY ph.created_at DESC, ph.id DESC LIMIT ? OFFSET ?", params,
      request, physicianRecord, language);
}

json EmergencyRoomArea::updatePhysician(const Principal& caller, std::int64_t id,
                                        const PhysicianInput& input, Language language) {
  if (input.drName) {
    checkLength("drName", *input.drName, 1, kMaxName);
    checkDisplayName("drName", *input.drName);
  }
  if (input.specialtyName) {
    checkLength("specialtyName", *input.specialtyName, 1, kMaxName);
    checkDisplayName("specialtyName", *input.specialtyName);
  }
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  findPhysician(*db, caller, id, language);
  if (input.hospitalId) {
    requireOrganizationHospital(*db, caller, *input.hospitalId);
    db->run("UPDATE physicians SET hospital_id = ? WHERE id = ?", {*input.hospitalId, id});
  }
  if (input.drName) db->run("UPDATE physicians SET dr_name = ? WHERE id = ?", {*input.drName, id});
  if (input.specialtyName) {
    db->run("UPDATE physicians SET specialty_name = ? WHERE id = ?", {*input.specialtyName, id});
  }
  auto record = findPhysician(*db, caller, id, language);
  transaction.commit();
  return record;
}

void EmergencyRoomArea::deletePhysician(const Principal& caller, std::int64_t id) {
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  if (db->run("DELETE FROM physicians WHERE id = ? AND emergency_room_id = ?",
              {id, caller.accountId}) == 0) {
    throw notFound("physician");
  }
  transaction.commit();
}

json EmergencyRoomArea::physicianNames(const Principal& caller) {
  auto db = database_.acquire();
  json list = json::array();
  for (const auto& row : db->rows("SELECT id, dr_name, specialty_name FROM physicians "
                                  "WHERE emergency_room_id = ? ORDER BY dr_name, id",
                                  {caller.accountId})) {
    list.push_back(
        {{"id", row.integer(0)}, {"drName", row.text(1)}, {"specialtyName", row.text(2)}});
  }
  return list;
}

PagedResult EmergencyRoomArea::cases(const Principal& caller, const PageRequest& request,
                                     const CaseFilters& filters, Language language) {
  if (filters.status && !isCaseStatus(*filters.status)) {
    throw ServiceError(400, "VALIDATION_ERROR", "oneOf",
                       {{"field", "status"},
                        {"values",
                         "CANCELLED, REJECTED, ADMITTED, WAITING_INSIDE, WAITING_OUTSIDE, "
                         "AWAITING_RESPONSE"}});
  }
  auto db = database_.acquire();
  std::string where = "WHERE c.emergency_room_id = ? ";
  // The totals come from the per-room tally, filtered the same way.
  std::string tally = "WHERE t.emergency_room_id = ? ";
  storage::Params params = {caller.accountId};
  if (filters.status) {
    where += "AND c.status = ? ";
    tally += "AND t.status = ? ";
    params.emplace_back(*filters.status);
  }
  if (filters.hospitalId) {
    where += "AND c.hospital_id = ? ";
    tally += "AND t.hospital_key = ? AND t.hospital_key <> 0 ";
    params.emplace_back(*filters.hospitalId);
  }
  return pagedQuery(*db, "SELECT coalesce(sum(t.total), 0) FROM case_counts t " + tally,
                    kCaseSelect + where + "ORDER BY c.created_at DESC, c.id DESC LIMIT ? OFFSET ?",
                    params, request, caseRecord, language);
}

json EmergencyRoomArea::updateCase(const Principal& caller, std::int64_t id,
                                   const CaseUpdate& update, Language language) {
  if (update.status && !isSettableStatus(*update.status)) {
    throw ServiceError(
        400, "VALIDATION_ERROR", "oneOf",
        {{"field", "status"},
         {"values", "CANCELLED, REJECTED, ADMITTED, WAITING_INSIDE, WAITING_OUTSIDE"}});
  }
  if (update.queueNumber) checkPositive("queueNumber", *update.queueNumber);
  if (update.specialistId) checkPositive("specialistId", *update.specialistId);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  if (db->count("SELECT count(*) FROM emergency_cases WHERE id = ? AND emergency_room_id = ?",
                {id, caller.accountId}) == 0) {
    throw notFound("emergencyCase");
  }
  if (update.specialistId) {
    findPhysician(*db, caller, *update.specialistId, language);
    db->run("UPDATE emergency_cases SET specialist_id = ? WHERE id = ?",
            {*update.specialistId, id});
  }
  if (update.status) {
    db->run("UPDATE emergency_cases SET status = ? WHERE id = ?", {*update.status, id});
  }
  if (update.queueNumber) {
    db->run("UPDATE emergency_cases SET queue_number = ? WHERE id = ?", {*update.queueNumber, id});
  }
  db->run("UPDATE emergency_cases SET updated_at = ? WHERE id = ?", {nowSeconds(), id});
  auto row = db->row(kCaseSelect + "WHERE c.id = ?", {id});
  transaction.commit();
  return caseRecord(*row, language);
}

void EmergencyRoomArea::deleteCase(const Principal& caller, std::int64_t id) {
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  if (db->run("DELETE FROM emergency_cases WHERE id = ? AND emergency_room_id = ?",
              {id, caller.accountId}) == 0) {
    throw notFound("emergencyCase");
  }
  transaction.commit();
}

json EmergencyRoomArea::generalReport(const Principal& caller, Language language) {
  auto db = database_.acquire();
  CaseFigures figures(*db, ReportScope::room(caller.accountId), nowSeconds());
  return {{"totalCasesToday", figures.today()},
          {"totalPatientsWaitingInQueueToday", figures.waitingInQueue()},
          {"totalCasesThisWeek", figures.thisWeek()},
          {"chartData", figures.dailyChart(language)}};
}

json EmergencyRoomArea::patientReport(const Principal& caller, Language language) {
  auto db = database_.acquire();
  const auto now = nowSeconds();
  CaseFigures figures(*db, ReportScope::room(caller.accountId), now);
  return {{"totalPatientsForThisYear", figures.thisYear()},
          {"totalPatientsForThisWeek", figures.thisWeek()},
          {"totalPatientsCancelledThisWeek",
           figures.createdSinceWithStatus(startOfWeek(now), "CANCELLED")},
          {"chartData", figures.dailyChart(language)}};
}

json EmergencyRoomArea::physicianReport(const Principal& caller, Language language) {
  auto db = database_.acquire();
  return domain::physicianReport(*db, caller.accountId, nowSeconds(), language);
}

PagedResult EmergencyRoomArea::emergencyRooms(const Principal& caller, const PageRequest& request,
                                              const RoomFilters& filters, Language language) {
  auto db = database_.acquire();
  std::string where = "WHERE r.organization_id = ? ";
  storage::Params params = {caller.organizationId};
  if (filters.hospitalId) {
    where += "AND r.hospital_id = ? ";
    params.emplace_back(*filters.hospitalId);
  }
  if (filters.name) {
    where +=
        "AND (r.user_name LIKE ? ESCAPE '\\' OR t.name_en LIKE ? ESCAPE '\\' "
        "OR t.name_ar LIKE ? ESCAPE '\\') ";
    for (int i = 0; i < 3; ++i) params.emplace_back(containsPattern(*filters.name));
  }
  return pagedQuery(*db,
                    "SELECT count(*) FROM emergency_rooms r JOIN emergency_room_types t "
                    "ON t.id = r.standard_type_id " +
                        where,
                    kEmergencyRoomSelect + where + "ORDER BY r.id LIMIT ? OFFSET ?", params,
                    request, emergencyRoomRecord, language);
}

json EmergencyRoomArea::emergencyRoomsOfHospital(const Principal& caller, std::int64_t hospitalId,
                                                 Language language) {
  auto db = database_.acquire();
  requireOrganizationHospital(*db, caller, hospitalId);
  json list = json::array();
  for (const auto& row :
       db->rows(kEmergencyRoomSelect + "WHERE r.hospital_id = ? AND r.organization_id = ? "
                                       "ORDER BY r.id",
                {hospitalId, caller.organizationId})) {
    list.push_back(emergencyRoomRecord(row, language));
  }
  return list;
}

json EmergencyRoomArea::nearbyEmergencyRooms(const Principal& caller, double latitude,
                                             double longitude, std::optional<double> radiusKm,
                                             Language language) {
  checkRange("latitude", latitude, -90, 90);
  checkRange("longitude", longitude, -180, 180);
  if (radiusKm) checkRange("radius", *radiusKm, 0, 20000);
  const double radius = radiusKm.value_or(kDefaultRadiusKm);
  auto db = database_.acquire();
  std::vector<std::pair<double, json>> found;
  for (const auto& row :
       db->rows(kEmergencyRoomSelect + "WHERE r.organization_id = ?", {caller.organizationId})) {
    const double distance = distanceKm(latitude, longitude, row.real(9), row.real(10));
    if (distance <= radius) {
      auto record = emergencyRoomRecord(row, language);
      record["distanceKm"] = std::round(distance * 1000) / 1000;
      found.emplace_back(distance, std::move(record));
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  json list = json::array();
  for (auto& [distance, record] : found) list.push_back(std::move(record));
  return list;
}

}  // namespace tekrin::domain
