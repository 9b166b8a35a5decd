#include "http/server.hpp"
#include "http/session_routes.hpp"

namespace tekrin::http {

using domain::Area;

namespace {

domain::PhysicianInput physicianInput(const Body& body, bool creating) {
  domain::PhysicianInput input;
  if (creating) {
    input.drName = body.requiredString("drName");
    input.specialtyName = body.requiredString("specialtyName");
    input.hospitalId = body.requiredInteger("hospitalId");
  } else {
    input.drName = body.optionalString("drName");
    input.specialtyName = body.optionalString("specialtyName");
    input.hospitalId = body.optionalInteger("hospitalId");
  }
  return input;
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
        toJson(area.createPhysician(c.principal(), physicianInput(c.body(), true)), c.language),
        201);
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
    return Reply::of(toJson(
        area.updatePhysician(c.principal(), c.id(), physicianInput(c.body(), false)), c.language));
  });
  add("DELETE", "/physicians/{id}", [&area](Context& c) {
    area.deletePhysician(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });

  add("GET", "/emergency-cases", [&area](Context& c) {
    domain::CaseFilters filters;
    filters.status = c.text("status");
    filters.hospitalId = c.integer("hospitalId");
    return Reply::paged(area.cases(c.principal(), c.page(), filters), c.language);
  });
  add("PATCH", "/emergency-cases/{id}", [&area](Context& c) {
    const auto body = c.body();
    domain::CaseUpdate update;
    update.specialistId = body.optionalInteger("specialistId");
    update.status = body.optionalString("status");
    update.queueNumber = body.optionalInteger("queueNumber");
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
    if (!latitude) throw domain::validationError("latitude", "required");
    const auto longitude = c.number("longitude");
    if (!longitude) throw domain::validationError("longitude", "required");
    return Reply::of(listJson(
        area.nearbyEmergencyRooms(c.principal(), *latitude, *longitude, c.number("radius")),
        c.language));
  });
}

}  // namespace tekrin::http
