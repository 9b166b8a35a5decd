#include "http/routes.hpp"
#include "http/session_routes.hpp"

namespace tekrin::http {

using domain::Area;

void addOrganizationRoutes(Router& router, domain::Accounts& accounts,
                           domain::OrganizationRooms& rooms, domain::Organizations& organizations) {
  const std::string prefix = "/api/organization";
  addSessionRoutes(router, prefix, Area::Organization, accounts);
  auto add = [&](const std::string& method, const std::string& path, Access access,
                 Handler handler) {
    router.add(method, prefix + path, Area::Organization, access, std::move(handler));
  };
  const auto signedIn = Access::SignedIn;

  add("GET", "/hospitals/names", signedIn, [&rooms](Context& c) {
    return Reply::of(listJson(rooms.hospitalNames(c.principal()), c.language));
  });
  add("GET", "/emergency-room-types", signedIn, [&rooms](Context& c) {
    auto language = c.language;
    if (auto lang = c.text("lang")) {
      if (*lang != "ar" && *lang != "en") {
        throw domain::ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OneOf,
                                   {{"field", "lang"}, {"values", "ar, en"}});
      }
      language = domain::languageFromCode(*lang);
    }
    return Reply::of(typeListJson(rooms.emergencyRoomTypes(), language));
  });
  add("GET", "/emergency-rooms", signedIn, [&rooms](Context& c) {
    return Reply::paged(rooms.emergencyRooms(c.principal(), c.page(), c.text("userName")),
                        c.language);
  });
  add("POST", "/emergency-rooms", signedIn, [&rooms](Context& c) {
    const auto body = c.body();
    domain::NewEmergencyRoom input;
    input.standardTypeId = body.requiredInteger("standardTypeId");
    input.userName = body.requiredString("userName");
    input.password = body.requiredString("password");
    input.hospitalId = body.requiredInteger("hospitalId");
    input.latitude = body.requiredNumber("latitude");
    input.longitude = body.requiredNumber("longitude");
    input.organizationId = body.optionalInteger("organizationId").value_or(0);
    return Reply::of(toJson(rooms.createEmergencyRoom(c.principal(), input), c.language), 201);
  });
  add("PATCH", "/emergency-rooms/{id}", signedIn, [&rooms](Context& c) {
    const auto body = c.body();
    domain::EmergencyRoomChanges changes;
    changes.standardTypeId = body.optionalInteger("standardTypeId");
    changes.hospitalId = body.optionalInteger("hospitalId");
    changes.latitude = body.optionalNumber("latitude");
    changes.longitude = body.optionalNumber("longitude");
    return Reply::of(toJson(rooms.updateEmergencyRoom(c.principal(), c.id(), changes), c.language));
  });
  add("PATCH", "/emergency-rooms/{id}/password", signedIn, [&rooms](Context& c) {
    rooms.setEmergencyRoomPassword(c.principal(), c.id(), c.body().requiredString("password"));
    return Reply::of({{"id", c.id()}});
  });
  add("DELETE", "/emergency-rooms/{id}", signedIn, [&rooms](Context& c) {
    rooms.deleteEmergencyRoom(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });
  add("GET", "/reports/hospitals/{id}", signedIn, [&rooms](Context& c) {
    return Reply::of(toJson(rooms.hospitalReport(c.principal(), c.id()), c.language));
  });
  add("GET", "/reports", signedIn, [&rooms](Context& c) {
    return Reply::of(overviewReportJson(rooms.overviewReport(c.principal()), c.language));
  });

  add("POST", "", Access::Public, [&organizations](Context& c) {
    const auto body = c.body();
    domain::NewOrganization input;
    input.userName = body.requiredString("userName");
    input.password = body.requiredString("password");
    input.name = body.requiredString("name");
    input.arabicName = body.optionalString("nameAr");
    input.email = body.optionalString("email");
    input.phone = body.optionalString("phone");
    input.subscriptionPlanId = body.optionalInteger("subscriptionPlanId");
    return Reply::of(toJson(organizations.create(input), c.language), 201);
  });
  add("GET", "", signedIn, [&organizations](Context& c) {
    domain::OrganizationFilters filters;
    filters.name = c.text("name");
    filters.subscriptionPlanId = c.integer("subscriptionPlanId");
    filters.hasSubscription = c.boolean("hasSubscription");
    return Reply::paged(organizations.organizations(c.principal(), c.page(), filters), c.language);
  });
  add("PUT", "/change-password", signedIn, [&accounts](Context& c) {
    const auto body = c.body();
    const auto oldPassword = body.requiredString("oldPassword");
    const auto newPassword = body.requiredString("newPassword");
    accounts.changePassword(c.principal(), oldPassword, newPassword);
    return Reply::of({{"passwordChanged", true}});
  });
  add("GET", "/expiring-subscriptions", signedIn, [&organizations](Context& c) {
    const auto days = c.integer("daysThreshold").value_or(7);
    if (days < 0 || days > 3650) {
      throw domain::ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OutOfRange,
                                 {{"field", "daysThreshold"}, {"min", "0"}, {"max", "3650"}});
    }
    return Reply::of(
        listJson(organizations.expiringSubscriptions(c.principal(), days), c.language));
  });
  add("GET", "/{id}", signedIn, [&organizations](Context& c) {
    return Reply::of(toJson(organizations.organization(c.principal(), c.id()), c.language));
  });
  add("PUT", "/{id}", signedIn, [&organizations](Context& c) {
    const auto body = c.body();
    domain::OrganizationChanges changes;
    changes.name = body.optionalString("name");
    changes.arabicName = body.optionalString("nameAr");
    changes.email = body.optionalString("email");
    changes.phone = body.optionalString("phone");
    return Reply::of(toJson(organizations.update(c.principal(), c.id(), changes), c.language));
  });
  add("DELETE", "/{id}", signedIn, [&organizations](Context& c) {
    organizations.remove(c.principal(), c.id());
    return Reply::of({{"id", c.id()}});
  });
  add("POST", "/{id}/renew-subscription", signedIn, [&organizations](Context& c) {
    const auto planId = c.body().optionalInteger("newPlanId").value_or(0);
    if (planId < 0) throw domain::validationError("newPlanId", domain::MessageKey::MustBePositive);
    return Reply::of(toJson(organizations.renewSubscription(c.principal(), c.id(), planId)));
  });
  add("GET", "/{id}/subscription-status", signedIn, [&organizations](Context& c) {
    return Reply::of(toJson(organizations.subscriptionStatus(c.principal(), c.id())));
  });
}

}  // namespace tekrin::http
