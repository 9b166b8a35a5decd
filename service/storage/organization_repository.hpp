#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/inputs.hpp"
#include "model/paging.hpp"
#include "model/records.hpp"
#include "storage/database.hpp"

namespace tekrin::storage {

struct NewOrganizationRow {
  std::string user_name;
  std::string password_hash;
  model::Names name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::int64_t subscription_plan_id = 0;
  std::int64_t subscription_expires_at = 0;
  std::int64_t created_at = 0;
};

class OrganizationRepository {
 public:
  explicit OrganizationRepository(Connection& db) : db_(db) {}

  std::optional<model::Organization> find(std::int64_t id);
  // The one organization, if it passes the filters; now decides who has a subscription.
  model::Page<model::Organization> page(std::int64_t id, const model::OrganizationFilters& filters,
                                        std::int64_t now, const model::PageRequest& request);
  // The organization if its subscription ends after from and no later than until.
  std::vector<model::Organization> expiring_between(std::int64_t id, std::int64_t from,
                                                    std::int64_t until);
  std::int64_t create(const NewOrganizationRow& organization);
  void update(std::int64_t id, const model::OrganizationChanges& changes);
  void set_subscription(std::int64_t id, std::int64_t plan_id, std::int64_t expires_at);
  void remove(std::int64_t id);
  // How many emergency rooms the organization's plan allows; 0 without a plan.
  std::int64_t emergency_room_limit(std::int64_t id);
  // Plan, room limit and room count; hasSubscription and daysRemaining are left for the rules.
  std::optional<model::SubscriptionStatus> subscription(std::int64_t id);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
