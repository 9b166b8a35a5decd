#include "domain/organizations.hpp"

#include <algorithm>

#include "domain/calendar.hpp"
#include "domain/credentials.hpp"
#include "domain/messages.hpp"
#include "domain/ownership.hpp"
#include "domain/rules.hpp"
#include "storage/account_repository.hpp"
#include "storage/emergency_room_repository.hpp"
#include "storage/lookup_repository.hpp"
#include "storage/organization_repository.hpp"

namespace tekrin::domain {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 3600;

void checkNames(const std::optional<std::string>& name,
                const std::optional<std::string>& arabicName) {
  if (name) {
    checkLength("name", *name, 1, kMaxName);
    checkDisplayName("name", *name);
  }
  if (arabicName) {
    checkLength("nameAr", *arabicName, 1, kMaxName);
    checkDisplayName("nameAr", *arabicName);
  }
}

void checkContacts(const std::optional<std::string>& email,
                   const std::optional<std::string>& phone) {
  if (email) checkLength("email", *email, 0, kMaxName);
  if (phone) checkLength("phone", *phone, 0, kMaxName);
}

SubscriptionStatus readSubscriptionStatus(storage::OrganizationRepository& organizations,
                                          std::int64_t id) {
  auto status = organizations.subscription(id);
  if (!status) throw notFound(Subject::Organization);
  const auto now = nowSeconds();
  status->hasSubscription = status->expiresAt && *status->expiresAt > now;
  status->daysRemaining = status->hasSubscription ? (*status->expiresAt - now) / kDaySeconds : 0;
  return *status;
}

}  // namespace

bool hasSubscription(const Organization& organization, std::int64_t now) {
  return organization.subscriptionExpiresAt && *organization.subscriptionExpiresAt > now;
}

Organization Organizations::create(const NewOrganization& input) {
  if (!settings_.openRegistration) {
    throw ServiceError(403, "REGISTRATION_CLOSED", MessageKey::RegistrationClosed);
  }
  const auto userName = checkUserName("userName", input.userName);
  checkLength("userName", userName, kMinUserName, kMaxUserName);
  checkLength("password", input.password, kMinPassword, kMaxPassword);
  checkLength("name", input.name, 1, kMaxName);
  checkDisplayName("name", input.name);
  checkNames(std::nullopt, input.arabicName);
  checkContacts(input.email, input.phone);
  const auto passwordHash = hashPasswordAsSet(settings_, input.password);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  const std::int64_t planId = input.subscriptionPlanId.value_or(1);
  const auto duration = storage::LookupRepository(*connection).planDurationDays(planId);
  if (!duration) throw validationError("subscriptionPlanId", MessageKey::UnknownPlan);
  if (storage::AccountRepository(*connection).userNameInUse(userName)) throw userNameTaken();
  const auto now = nowSeconds();
  storage::OrganizationRepository organizations(*connection);
  const auto id = organizations.create(
      {userName, passwordHash, Names{input.arabicName.value_or(input.name), input.name},
       input.email, input.phone, planId, now + *duration * kDaySeconds, now});
  auto organization = organizations.find(id);
  transaction.commit();
  return *organization;
}

Organization Organizations::organization(const Principal& caller, std::int64_t id) {
  requireOwnOrganization(caller, id);
  auto connection = database_.acquire();
  auto organization = storage::OrganizationRepository(*connection).find(id);
  if (!organization) throw notFound(Subject::Organization);
  return *organization;
}

Organization Organizations::update(const Principal& caller, std::int64_t id,
                                   const OrganizationChanges& changes) {
  requireOwnOrganization(caller, id);
  checkNames(changes.name, changes.arabicName);
  checkContacts(changes.email, changes.phone);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::OrganizationRepository organizations(*connection);
  organizations.update(id, changes);
  auto organization = organizations.find(id);
  transaction.commit();
  return *organization;
}

void Organizations::remove(const Principal& caller, std::int64_t id) {
  requireOwnOrganization(caller, id);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::AccountRepository accounts(*connection);
  for (const auto roomId : storage::EmergencyRoomRepository(*connection).idsOf(id)) {
    accounts.deleteSessions(Area::EmergencyRoom, roomId);
  }
  accounts.deleteSessions(Area::Organization, id);
  storage::OrganizationRepository(*connection).remove(id);
  transaction.commit();
}

Page<Organization> Organizations::organizations(const Principal& caller, const PageRequest& page,
                                                const OrganizationFilters& filters) {
  auto connection = database_.acquire();
  return storage::OrganizationRepository(*connection)
      .page(caller.organizationId, filters, nowSeconds(), page);
}

SubscriptionStatus Organizations::renewSubscription(const Principal& caller, std::int64_t id,
                                                    std::int64_t newPlanId) {
  requireOwnOrganization(caller, id);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::OrganizationRepository organizations(*connection);
  auto current = organizations.find(id);
  if (!current) throw notFound(Subject::Organization);
  // Plan 0 renews the current plan for another period.
  const std::int64_t planId = newPlanId != 0 ? newPlanId : current->subscriptionPlanId.value_or(1);
  const auto duration = storage::LookupRepository(*connection).planDurationDays(planId);
  if (!duration) throw validationError("newPlanId", MessageKey::UnknownPlan);
  const auto now = nowSeconds();
  const auto from = std::max(now, current->subscriptionExpiresAt.value_or(now));
  organizations.setSubscription(id, planId, from + *duration * kDaySeconds);
  auto status = readSubscriptionStatus(organizations, id);
  transaction.commit();
  return status;
}

SubscriptionStatus Organizations::subscriptionStatus(const Principal& caller, std::int64_t id) {
  requireOwnOrganization(caller, id);
  auto connection = database_.acquire();
  storage::OrganizationRepository organizations(*connection);
  return readSubscriptionStatus(organizations, id);
}

std::vector<Organization> Organizations::expiringSubscriptions(const Principal& caller,
                                                               std::int64_t daysThreshold) {
  auto connection = database_.acquire();
  const auto now = nowSeconds();
  return storage::OrganizationRepository(*connection)
      .expiringBetween(caller.organizationId, now, now + daysThreshold * kDaySeconds);
}

}  // namespace tekrin::domain
