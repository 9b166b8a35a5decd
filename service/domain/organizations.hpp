#pragma once

#include <cstdint>
#include <vector>

#include "domain/accounts.hpp"
#include "domain/model.hpp"
#include "domain/settings.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

// Organization accounts and their subscriptions. Registering is open only when
// the settings allow it; afterwards an organization reaches only itself, and
// any other organization is "not found".
class Organizations {
 public:
  Organizations(storage::Database& database, const Settings& settings)
      : database_(database), settings_(settings) {}

  Organization create(const NewOrganization& input);
  Organization organization(const Principal& caller, std::int64_t id);
  Organization update(const Principal& caller, std::int64_t id, const OrganizationChanges& changes);
  void remove(const Principal& caller, std::int64_t id);
  Page<Organization> organizations(const Principal& caller, const PageRequest& page,
                                   const OrganizationFilters& filters);
  SubscriptionStatus renew_subscription(const Principal& caller, std::int64_t id,
                                        std::int64_t new_plan_id);
  SubscriptionStatus subscription_status(const Principal& caller, std::int64_t id);
  std::vector<Organization> expiring_subscriptions(const Principal& caller,
                                                   std::int64_t days_threshold);

 private:
  storage::Database& database_;
  const Settings& settings_;
};

// Whether the subscription is still running at this time.
bool has_subscription(const Organization& organization, std::int64_t now);

}  // namespace tekrin::domain
