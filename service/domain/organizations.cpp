/*
 * Registers organization accounts, reads and edits them, and works out how long their
 * subscriptions run. Each method that takes an organization id first passes it with the caller to
 * require_own_organization, then borrows a connection and builds short-lived repositories on it.
 * Methods that write wrap their steps in a Transaction and commit last, so an exception thrown
 * midway leaves the commit unreached. Times are whole seconds, and a subscription is stored as an
 * expiry moment from which its status is worked out on reading.
 */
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

// An absent name is skipped, so a partial update is checked only on the fields it sends. create
// passes nullopt for the first argument because its own name is mandatory and already checked
// there.
void check_names(const std::optional<std::string>& name,
                 const std::optional<std::string>& arabic_name) {
  if (name) {
    check_length("name", *name, 1, kMaxName);
    check_display_name("name", *name);
  }
  if (arabic_name) {
    check_length("nameAr", *arabic_name, 1, kMaxName);
    check_display_name("nameAr", *arabic_name);
  }
}

// The minimum of 0 lets an empty string through; only the upper length is limited.
void check_contacts(const std::optional<std::string>& email,
                    const std::optional<std::string>& phone) {
  if (email) check_length("email", *email, 0, kMaxName);
  if (phone) check_length("phone", *phone, 0, kMaxName);
}

// Fills in the two fields that depend on the current time, both from a single reading of the clock
// so that they cannot disagree. Works on the caller's repository, so renew_subscription can use it
// inside its open transaction.
SubscriptionStatus read_subscription_status(storage::OrganizationRepository& organizations,
                                            std::int64_t id) {
  auto status = organizations.subscription(id);
  if (!status) throw not_found(Subject::Organization);
  const auto now = now_seconds();
  status->has_subscription = status->expires_at && *status->expires_at > now;
  // Integer division drops the part day: 36 hours left gives 129600 / 86400 = 1, and 10 hours left
  // gives 0 while has_subscription is still true.
  status->days_remaining = status->has_subscription ? (*status->expires_at - now) / kDaySeconds : 0;
  return *status;
}

}  // namespace

// A missing expiry counts as no subscription, and one equal to now has already ended.
bool has_subscription(const Organization& organization, std::int64_t now) {
  return organization.subscription_expires_at && *organization.subscription_expires_at > now;
}

// Input checks come before any database work, the plan and user name checks inside the transaction
// that inserts the row. From here on the trimmed user name is used, not the raw input.
Organization Organizations::create(const NewOrganization& input) {
  if (!settings_.open_registration) {
    throw ServiceError(403, "REGISTRATION_CLOSED", MessageKey::RegistrationClosed);
  }
  const auto user_name = check_user_name("userName", input.user_name);
  check_length("userName", user_name, kMinUserName, kMaxUserName);
  check_length("password", input.password, kMinPassword, kMaxPassword);
  check_length("name", input.name, 1, kMaxName);
  check_display_name("name", input.name);
  check_names(std::nullopt, input.arabic_name);
  check_contacts(input.email, input.phone);
  // Hashing runs before a connection is acquired, so no connection or transaction is held while it
  // works.
  const auto password_hash = hash_password_as_set(settings_, input.password);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  const std::int64_t plan_id = input.subscription_plan_id.value_or(1);
  const auto duration = storage::LookupRepository(*connection).plan_duration_days(plan_id);
  if (!duration) throw validation_error("subscriptionPlanId", MessageKey::UnknownPlan);
  if (storage::AccountRepository(*connection).user_name_in_use(user_name)) throw user_name_taken();
  const auto now = now_seconds();
  storage::OrganizationRepository organizations(*connection);
  // Names takes the Arabic name first, and the plain name stands in when none was given. The first
  // period starts now: a plan of 30 days expires at now + 2592000.
  const auto id = organizations.create(
      {user_name, password_hash, Names{input.arabic_name.value_or(input.name), input.name},
       input.email, input.phone, plan_id, now + *duration * kDaySeconds, now});
  // Read back before the commit, on the same connection, so the caller gets the row as stored.
  auto organization = organizations.find(id);
  transaction.commit();
  return *organization;
}

Organization Organizations::organization(const Principal& caller, std::int64_t id) {
  require_own_organization(caller, id);
  auto connection = database_.acquire();
  auto organization = storage::OrganizationRepository(*connection).find(id);
  if (!organization) throw not_found(Subject::Organization);
  return *organization;
}

Organization Organizations::update(const Principal& caller, std::int64_t id,
                                   const OrganizationChanges& changes) {
  require_own_organization(caller, id);
  check_names(changes.name, changes.arabic_name);
  check_contacts(changes.email, changes.phone);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::OrganizationRepository organizations(*connection);
  // Only ownership and the field rules are checked beforehand; the new values are then read back
  // within the same transaction.
  organizations.update(id, changes);
  auto organization = organizations.find(id);
  transaction.commit();
  return *organization;
}

// Ends the sessions of the organization and of its emergency rooms together with the account, in
// one transaction.
void Organizations::remove(const Principal& caller, std::int64_t id) {
  require_own_organization(caller, id);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::AccountRepository accounts(*connection);
  // Sessions are deleted by area and account id, so each room needs its own call. The ids are
  // collected before the organization is removed, while they can still be looked up through it.
  for (const auto room_id : storage::EmergencyRoomRepository(*connection).ids_of(id)) {
    accounts.delete_sessions(Area::EmergencyRoom, room_id);
  }
  accounts.delete_sessions(Area::Organization, id);
  storage::OrganizationRepository(*connection).remove(id);
  transaction.commit();
}

// Takes no organization id from the request: the caller's own id goes into the query beside the
// filters.
Page<Organization> Organizations::organizations(const Principal& caller, const PageRequest& page,
                                                const OrganizationFilters& filters) {
  auto connection = database_.acquire();
  return storage::OrganizationRepository(*connection)
      .page(caller.organization_id, filters, now_seconds(), page);
}

SubscriptionStatus Organizations::renew_subscription(const Principal& caller, std::int64_t id,
                                                     std::int64_t new_plan_id) {
  require_own_organization(caller, id);
  auto connection = database_.acquire();
  storage::Transaction transaction(*connection);
  storage::OrganizationRepository organizations(*connection);
  // The current row is needed for both its plan and its expiry; without a stored plan, a renewal
  // with 0 falls back to plan 1.
  auto current = organizations.find(id);
  if (!current) throw not_found(Subject::Organization);
  // Plan 0 renews the current plan for another period.
  const std::int64_t plan_id =
      new_plan_id != 0 ? new_plan_id : current->subscription_plan_id.value_or(1);
  const auto duration = storage::LookupRepository(*connection).plan_duration_days(plan_id);
  if (!duration) throw validation_error("newPlanId", MessageKey::UnknownPlan);
  const auto now = now_seconds();
  // Time already paid for is kept. With 10 days left, a 30-day plan ends 40 days from now; if the
  // old period has lapsed or no expiry is stored, the new one starts now and ends in 30 days.
  const auto from = std::max(now, current->subscription_expires_at.value_or(now));
  organizations.set_subscription(id, plan_id, from + *duration * kDaySeconds);
  auto status = read_subscription_status(organizations, id);
  transaction.commit();
  return status;
}

SubscriptionStatus Organizations::subscription_status(const Principal& caller, std::int64_t id) {
  require_own_organization(caller, id);
  auto connection = database_.acquire();
  storage::OrganizationRepository organizations(*connection);
  return read_subscription_status(organizations, id);
}

// The window opens at now, and a threshold of 7 closes it 604800 seconds later.
std::vector<Organization> Organizations::expiring_subscriptions(const Principal& caller,
                                                                std::int64_t days_threshold) {
  auto connection = database_.acquire();
  const auto now = now_seconds();
  return storage::OrganizationRepository(*connection)
      .expiring_between(caller.organization_id, now, now + days_threshold * kDaySeconds);
}

}  // namespace tekrin::domain
