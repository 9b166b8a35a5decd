/*
 * Registers the calls under /api/organization and spreads them over three domain services: rooms
 * for hospitals, emergency rooms and reports, organizations for the organizations and their
 * subscriptions, and accounts for passwords and the session routes. Each handler checks its input,
 * calls one service and wraps the result in a Reply. Unlike the other routes added here, creating
 * an organization is public and so runs without a caller.
 */
#include "http/routes.hpp"
#include "http/session_routes.hpp"

namespace tekrin::http {

using domain::Area;

// The handlers hold references to the services, so accounts, rooms and organizations must all
// outlive the router.
void add_organization_routes(Router& router, domain::Accounts& accounts,
                             domain::OrganizationRooms& rooms,
                             domain::Organizations& organizations) {
  const std::string prefix = "/api/organization";
  add_session_routes(router, prefix, Area::Organization, accounts);
  // Access is named for each route because one of them is public. A handler may call c.principal()
  // only under SignedIn, since that call dereferences the caller unchecked.
  auto add = [&](const std::string& method, const std::string& path, Access access,
                 Handler handler) {
    router.add(method, prefix + path, Area::Organization, access, std::move(handler));
  };
  const auto signed_in = Access::SignedIn;

  add("GET", "/hospitals/names", signed_in, [&rooms](Context& c) {
    return Reply::of(list_json(rooms.hospital_names(c.principal()), c.language));
  });
  add("GET", "/emergency-room-types", signed_in, [&rooms](Context& c) {
    auto language = c.language;
    // The lang parameter overrides the language of the request for this list only; absent or
    // empty, the request's language stays.
    if (auto lang = c.text("lang")) {
      // Checked first, so that language_from_code sees only these two codes; the match is exact,
      // and "AR" is refused.
      if (*lang != "ar" && *lang != "en") {
        throw domain::ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OneOf,
                                   {{"field", "lang"}, {"values", "ar, en"}});
      }
      language = domain::language_from_code(*lang);
    }
    return Reply::of(type_list_json(rooms.emergency_room_types(), language));
  });
  add("GET", "/emergency-rooms", signed_in, [&rooms](Context& c) {
    return Reply::paged(rooms.emergency_rooms(c.principal(), c.page(), c.text("userName")),
                        c.language);
  });
  add("POST", "/emergency-rooms", signed_in, [&rooms](Context& c) {
    const auto body = c.body();
    domain::NewEmergencyRoom input;
    input.standard_type_id = body.required_integer("standardTypeId");
    input.user_name = body.required_string("userName");
    input.password = body.required_string("password");
    input.hospital_id = body.required_integer("hospitalId");
    input.latitude = body.required_number("latitude");
    input.longitude = body.required_number("longitude");
    // A missing organizationId is passed on as 0, so create_emergency_room cannot tell it from a 0
    // that was sent.
    input.organization_id = body.optional_integer("organizationId").value_or(0);
    return Reply::of(to_json(rooms.create_emergency_room(c.principal(), input), c.language), 201);
  });
  // Takes only the type, the hospital and the position. A userName or password in the body is
  // ignored without a refusal; the password has its own route below.
  add("PATCH", "/emergency-rooms/{id}", signed_in, [&rooms](Context& c) {
    const auto body = c.body();
    domain::EmergencyRoomChanges changes;
    changes.standard_type_id = body.optional_integer("standardTypeId");
    changes.hospital_id = body.optional_integer("hospitalId");
    changes.latitude = body.optional_number("latitude");
    changes.longitude = body.optional_number("longitude");
    return Reply::of(
        to_json(rooms.update_emergency_room(c.principal(), c.id(), changes), c.language));
  });
  add("PATCH", "/emergency-rooms/{id}/password", signed_in, [&rooms](Context& c) {
    rooms.set_emergency_room_password(c.principal(), c.id(), c.body().required_string("password"));
    // Answers with the id alone, so the new password is never echoed.
    return Reply::of({{"id", c.id()}});
  });
  add("DELETE", "/emergency-rooms/{id}", signed_in, [&rooms](Context& c) {
    rooms.delete_emergency_room(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });
  add("GET", "/reports/hospitals/{id}", signed_in, [&rooms](Context& c) {
    return Reply::of(to_json(rooms.hospital_report(c.principal(), c.id()), c.language));
  });
  add("GET", "/reports", signed_in, [&rooms](Context& c) {
    return Reply::of(overview_report_json(rooms.overview_report(c.principal()), c.language));
  });

  // The one public route added here: it must not use c.principal(), and create is accordingly
  // given only the input. Missing required fields are refused in the order read, userName first.
  add("POST", "", Access::Public, [&organizations](Context& c) {
    const auto body = c.body();
    domain::NewOrganization input;
    input.user_name = body.required_string("userName");
    input.password = body.required_string("password");
    input.name = body.required_string("name");
    input.arabic_name = body.optional_string("nameAr");
    input.email = body.optional_string("email");
    input.phone = body.optional_string("phone");
    input.subscription_plan_id = body.optional_integer("subscriptionPlanId");
    return Reply::of(to_json(organizations.create(input), c.language), 201);
  });
  add("GET", "", signed_in, [&organizations](Context& c) {
    domain::OrganizationFilters filters;
    filters.name = c.text("name");
    filters.subscription_plan_id = c.integer("subscriptionPlanId");
    // Keeps three cases apart: true, false and not asked for.
    filters.has_subscription = c.boolean("hasSubscription");
    return Reply::paged(organizations.organizations(c.principal(), c.page(), filters), c.language);
  });
  // Has no id in its path: the account is that of the signed-in caller. Both passwords are read
  // before the call, so a body lacking newPassword is refused before the old one is looked at.
  add("PUT", "/change-password", signed_in, [&accounts](Context& c) {
    const auto body = c.body();
    const auto old_password = body.required_string("oldPassword");
    const auto new_password = body.required_string("newPassword");
    accounts.change_password(c.principal(), old_password, new_password);
    return Reply::of({{"passwordChanged", true}});
  });
  add("GET", "/expiring-subscriptions", signed_in, [&organizations](Context& c) {
    // Seven days when the parameter is absent or empty. Both bounds are allowed, so 0 and 3650
    // pass while -1 and 3651 are refused.
    const auto days = c.integer("daysThreshold").value_or(7);
    if (days < 0 || days > 3650) {
      throw domain::ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OutOfRange,
                                 {{"field", "daysThreshold"}, {"min", "0"}, {"max", "3650"}});
    }
    return Reply::of(
        list_json(organizations.expiring_subscriptions(c.principal(), days), c.language));
  });
  // The pattern has the same shape as the fixed paths /reports and /expiring-subscriptions.
  // Registering it after them keeps it from catching their calls should the router take the first
  // match; add new fixed paths above it.
  add("GET", "/{id}", signed_in, [&organizations](Context& c) {
    return Reply::of(to_json(organizations.organization(c.principal(), c.id()), c.language));
  });
  // Works as a partial change although the method is PUT: fields that are absent or null stay
  // unset in changes. Other fields, such as userName or subscriptionPlanId, are not read.
  add("PUT", "/{id}", signed_in, [&organizations](Context& c) {
    const auto body = c.body();
    domain::OrganizationChanges changes;
    changes.name = body.optional_string("name");
    changes.arabic_name = body.optional_string("nameAr");
    changes.email = body.optional_string("email");
    changes.phone = body.optional_string("phone");
    return Reply::of(to_json(organizations.update(c.principal(), c.id(), changes), c.language));
  });
  add("DELETE", "/{id}", signed_in, [&organizations](Context& c) {
    organizations.remove(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });
  add("POST", "/{id}/renew-subscription", signed_in, [&organizations](Context& c) {
    // Without newPlanId the plan is passed on as 0, the same as a 0 that was sent; only negative
    // ids are refused. The call still needs a JSON object as its body, at least {}, because body()
    // refuses empty input.
    const auto plan_id = c.body().optional_integer("newPlanId").value_or(0);
    if (plan_id < 0)
      throw domain::validation_error("newPlanId", domain::MessageKey::MustBePositive);
    return Reply::of(to_json(organizations.renew_subscription(c.principal(), c.id(), plan_id)));
  });
  // As with the renewal above, the result is turned into JSON without passing the language of the
  // request.
  add("GET", "/{id}/subscription-status", signed_in, [&organizations](Context& c) {
    return Reply::of(to_json(organizations.subscription_status(c.principal(), c.id())));
  });
}

}  // namespace tekrin::http
