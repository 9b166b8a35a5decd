/*
 * Registers the calls under /api/emergency-room and connects each to the domain area that does the
 * work. A handler reads and checks its input through Context and Body, passes it on with the
 * caller's principal, and wraps the result in a Reply in the language of the request. Input errors
 * are thrown before the area is called, so a refused request changes nothing there.
 */
#include "http/routes.hpp"
#include "http/session_routes.hpp"

namespace tekrin::http {

using domain::Area;

namespace {

// The fields are read in this order and the first bad one throws, so a body missing all three is
// refused for drName.
domain::PhysicianInput new_physician(const Body& body) {
  domain::PhysicianInput input;
  input.dr_name = body.required_string("drName");
  input.specialty_name = body.required_string("specialtyName");
  input.hospital_id = body.required_integer("hospitalId");
  return input;
}

// Only the fields sent change.
domain::PhysicianInput physician_changes(const Body& body) {
  domain::PhysicianInput input;
  input.dr_name = body.optional_string("drName");
  input.specialty_name = body.optional_string("specialtyName");
  input.hospital_id = body.optional_integer("hospitalId");
  return input;
}

// A name that is no status is refused with the names the call takes; it is read
// after the call's other fields so their refusals come first, as for any value.
std::optional<domain::CaseStatus> case_status_named(const std::optional<std::string>& name,
                                                    const std::string& allowed) {
  // The allowed text only fills the refusal message. The name itself is judged by
  // domain::case_status_named alone, so a known status missing from that text is still returned to
  // the handler.
  if (!name) return std::nullopt;
  const auto status = domain::case_status_named(*name);
  if (!status) {
    throw domain::ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OneOf,
                               {{"field", "status"}, {"values", allowed}});
  }
  return status;
}

}  // namespace

// The handlers keep a reference to area, which must therefore outlive the router. The session
// routes share the same prefix and area.
void add_emergency_room_routes(Router& router, domain::Accounts& accounts,
                               domain::EmergencyRoomArea& area) {
  const std::string prefix = "/api/emergency-room";
  add_session_routes(router, prefix, Area::EmergencyRoom, accounts);
  // Fixes signed-in access for each route added through it. The handlers below depend on that,
  // because Context::principal dereferences the caller without checking that there is one.
  auto add = [&](const std::string& method, const std::string& path, Handler handler) {
    router.add(method, prefix + path, Area::EmergencyRoom, Access::SignedIn, std::move(handler));
  };

  add("POST", "/physicians", [&area](Context& c) {
    return Reply::of(
        to_json(area.create_physician(c.principal(), new_physician(c.body())), c.language), 201);
  });
  // Filters are read before c.page() is evaluated in the call, so a bad hospitalId is reported
  // ahead of a bad limit.
  add("GET", "/physicians", [&area](Context& c) {
    domain::PhysicianFilters filters;
    filters.hospital_id = c.integer("hospitalId");
    filters.dr_name = c.text("drName");
    filters.specialty_name = c.text("specialtyName");
    return Reply::paged(area.physicians(c.principal(), c.page(), filters), c.language);
  });
  add("GET", "/physicians/names", [&area](Context& c) {
    return Reply::of(list_json(area.physician_names(c.principal()), c.language));
  });
  add("PATCH", "/physicians/{id}", [&area](Context& c) {
    return Reply::of(to_json(
        area.update_physician(c.principal(), c.id(), physician_changes(c.body())), c.language));
  });
  add("DELETE", "/physicians/{id}", [&area](Context& c) {
    // The id is echoed only once the delete call has returned; if it throws, no reply is built.
    area.delete_physician(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });

  add("GET", "/emergency-cases", [&area](Context& c) {
    domain::CaseFilters filters;
    const auto status = c.text("status");
    filters.hospital_id = c.integer("hospitalId");
    // Read into a variable here, not inside the call below, so that paging errors come before an
    // unknown status: "status=foo&limit=0" is refused for the limit.
    const auto page = c.page();
    filters.status = case_status_named(status, domain::case_status_list());
    return Reply::paged(area.cases(c.principal(), page, filters), c.language);
  });
  add("PATCH", "/emergency-cases/{id}", [&area](Context& c) {
    // The body is parsed once and kept for the four reads. All fields are optional, so {} passes
    // the checks here and reaches update_case with nothing set.
    const auto body = c.body();
    domain::CaseUpdate update;
    update.specialist_id = body.optional_integer("specialistId");
    // Taken as plain text first, so a status of the wrong JSON type is refused at this point,
    // while an unknown name waits until queueNumber has been read.
    const auto status = body.optional_string("status");
    update.queue_number = body.optional_integer("queueNumber");
    update.status = case_status_named(status, domain::settable_case_status_list());
    return Reply::of(to_json(area.update_case(c.principal(), c.id(), update), c.language));
  });
  add("DELETE", "/emergency-cases/{id}", [&area](Context& c) {
    area.delete_case(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });

  add("GET", "/hospitals", [&area](Context& c) {
    return Reply::of(list_json(area.hospitals(c.principal()), c.language));
  });
  add("GET", "/reports/general", [&area](Context& c) {
    return Reply::of(general_report_json(area.general_report(c.principal()), c.language));
  });
  add("GET", "/reports/patients", [&area](Context& c) {
    return Reply::of(to_json(area.patient_report(c.principal()), c.language));
  });
  add("GET", "/reports/physicians", [&area](Context& c) {
    return Reply::of(to_json(area.physician_report(c.principal()), c.language));
  });

  // The empty path stands for the prefix itself, /api/emergency-room.
  add("GET", "", [&area](Context& c) {
    domain::RoomFilters filters;
    filters.hospital_id = c.integer("hospitalId");
    filters.name = c.text("name");
    return Reply::paged(area.emergency_rooms(c.principal(), c.page(), filters), c.language);
  });
  add("GET", "/hospital/{id}", [&area](Context& c) {
    return Reply::of(
        list_json(area.emergency_rooms_of_hospital(c.principal(), c.id()), c.language));
  });
  // Both coordinates are required, and an empty "latitude=" counts as missing. Only the number
  // format is checked here, not the range. The radius may be absent and is handed on as an empty
  // optional, leaving that case to the area.
  add("GET", "/nearby", [&area](Context& c) {
    const auto latitude = c.number("latitude");
    if (!latitude) throw domain::validation_error("latitude", domain::MessageKey::Required);
    const auto longitude = c.number("longitude");
    if (!longitude) throw domain::validation_error("longitude", domain::MessageKey::Required);
    return Reply::of(list_json(
        area.nearby_emergency_rooms(c.principal(), *latitude, *longitude, c.number("radius")),
        c.language));
  });
}

}  // namespace tekrin::http
