#include "http/routes.hpp"
#include "http/session_routes.hpp"

namespace tekrin::http {

using domain::Area;

namespace {

domain::PhysicianInput newPhysician(const Body& body) {
  domain::PhysicianInput input;
  input.drName = body.requiredString("drName");
  input.specialtyName = body.requiredString("specialtyName");
  input.hospitalId = body.requiredInteger("hospitalId");
  return input;
}

// Only the fields sent change.
domain::PhysicianInput physicianChanges(const Body& body) {
  domain::PhysicianInput input;
  input.drName = body.optionalString("drName");
  input.specialtyName = body.optionalString("specialtyName");
  input.hospitalId = body.optionalInteger("hospitalId");
  return input;
}

// A name that is no status is refused with the names the call takes; it is read
// after the call's other fields so their refusals come first, as for any value.
std::optional<domain::CaseStatus> caseStatusNamed(const std::optional<std::string>& name,
                                                  const std::string& allowed) {
  if (!name) return std::nullopt;
  const auto status = domain::caseStatusNamed(*name);
  if (!status) {
    throw domain::ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OneOf,
                               {{"field", "status"}, {"values", allowed}});
  }
  return status;
}

}  // namespace

void addEmergencyRoomRoutes(Router& router, domain::Accounts& accounts,
                            domain::EmergencyRoomArea& area) {
  const std::string prefix = "/api/emergency-room";
  addSessionRoutes(router, prefix, Area::EmergencyRoom, accounts);
  auto add = [&](const std::string& method, const std::string& path, Handler handler) {
    router.add(method, prefix + path, Area::EmergencyRoom, Access::SignedIn, std::move(handler));
  };

  add("POST", "/physicians", [&area](Context& c) {
    return Reply::of(
        toJson(area.createPhysician(c.principal(), newPhysician(c.body())), c.language), 201);
  });
  add("GET", "/physicians", [&area](Context& c) {
    domain::PhysicianFilters filters;
    filters.hospitalId = c.integer("hospitalId");
    filters.drName = c.text("drName");
    filters.specialtyName = c.text("specialtyName");
    return Reply::paged(area.physicians(c.principal(), c.page(), filters), c.language);
  });
  add("GET", "/physicians/names", [&area](Context& c) {
    return Reply::of(listJson(area.physicianNames(c.principal()), c.language));
  });
  add("PATCH", "/physicians/{id}", [&area](Context& c) {
    return Reply::of(toJson(area.updatePhysician(c.principal(), c.id(), physicianChanges(c.body())),
                            c.language));
  });
  add("DELETE", "/physicians/{id}", [&area](Context& c) {
    area.deletePhysician(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });

  add("GET", "/emergency-cases", [&area](Context& c) {
    domain::CaseFilters filters;
    const auto status = c.text("status");
    filters.hospitalId = c.integer("hospitalId");
    const auto page = c.page();
    filters.status = caseStatusNamed(status, domain::caseStatusList());
    return Reply::paged(area.cases(c.principal(), page, filters), c.language);
  });
  add("PATCH", "/emergency-cases/{id}", [&area](Context& c) {
    const auto body = c.body();
    domain::CaseUpdate update;
    update.specialistId = body.optionalInteger("specialistId");
    const auto status = body.optionalString("status");
    update.queueNumber = body.optionalInteger("queueNumber");
    update.status = caseStatusNamed(status, domain::settableCaseStatusList());
    return Reply::of(toJson(area.updateCase(c.principal(), c.id(), update), c.language));
  });
  add("DELETE", "/emergency-cases/{id}", [&area](Context& c) {
    area.deleteCase(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });

  add("GET", "/hospitals", [&area](Context& c) {
    return Reply::of(listJson(area.hospitals(c.principal()), c.language));
  });
  add("GET", "/reports/general", [&area](Context& c) {
    return Reply::of(generalReportJson(area.generalReport(c.principal()), c.language));
  });
  add("GET", "/reports/patients", [&area](Context& c) {
    return Reply::of(toJson(area.patientReport(c.principal()), c.language));
  });
  add("GET", "/reports/physicians", [&area](Context& c) {
    return Reply::of(toJson(area.physicianReport(c.principal()), c.language));
  });

  add("GET", "", [&area](Context& c) {
    domain::RoomFilters filters;
    filters.hospitalId = c.integer("hospitalId");
    filters.name = c.text("name");
    return Reply::paged(area.emergencyRooms(c.principal(), c.page(), filters), c.language);
  });
  add("GET", "/hospital/{id}", [&area](Context& c) {
    return Reply::of(listJson(area.emergencyRoomsOfHospital(c.principal(), c.id()), c.language));
  });
  add("GET", "/nearby", [&area](Context& c) {
    const auto latitude = c.number("latitude");
    if (!latitude) throw domain::validationError("latitude", domain::MessageKey::Required);
    const auto longitude = c.number("longitude");
    if (!longitude) throw domain::validationError("longitude", domain::MessageKey::Required);
    return Reply::of(listJson(
        area.nearbyEmergencyRooms(c.principal(), *latitude, *longitude, c.number("radius")),
        c.language));
  });
}

}  // namespace tekrin::http
