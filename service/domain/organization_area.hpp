/*
 * Declares the operations open to an organization account, with the caller passed to each one that
 * touches its data. The object keeps only references to the database and the settings, so nothing
 * about a caller stays between calls. Private checks confirm ownership before a public method acts
 * on an id from outside.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "domain/accounts.hpp"
#include "domain/inputs.hpp"
#include "domain/paging.hpp"
#include "domain/settings.hpp"
#include "storage/database.hpp"

namespace tekrin::domain {

using nlohmann::json;

// What an organization account may do: it sees and changes only its own
// hospitals, emergency-room accounts and itself; anything else is "not found".
class OrganizationArea {
 public:
  // Both arguments are kept by reference, so they must outlive this object.
  OrganizationArea(storage::Database& database, const Settings& settings)
      : database_(database), settings_(settings) {}

  json hospitalNames(const Principal& caller, Language language);
  json emergencyRoomTypes(Language language);
  PagedResult emergencyRooms(const Principal& caller, const PageRequest& page,
                             const std::optional<std::string>& userName, Language language);
  json createEmergencyRoom(const Principal& caller, const NewEmergencyRoom& input,
                           Language language);
  json updateEmergencyRoom(const Principal& caller, std::int64_t id,
                           const EmergencyRoomChanges& changes, Language language);
  void setEmergencyRoomPassword(const Principal& caller, std::int64_t id,
                                const std::string& password);
  void deleteEmergencyRoom(const Principal& caller, std::int64_t id);
  json hospitalReports(const Principal& caller, std::int64_t hospitalId, Language language);
  json overviewReport(const Principal& caller, Language language);

  // The one operation that creates the account itself, so there is no caller to pass; it is
  // refused unless registration is open.
  json createOrganization(const NewOrganization& input, Language language);
  json organization(const Principal& caller, std::int64_t id, Language language);
  json updateOrganization(const Principal& caller, std::int64_t id,
                          const OrganizationChanges& changes, Language language);
  void deleteOrganization(const Principal& caller, std::int64_t id);
  PagedResult organizations(const Principal& caller, const PageRequest& page,
                            const OrganizationFilters& filters, Language language);
  // A newPlanId of 0 keeps the current plan.
  json renewSubscription(const Principal& caller, std::int64_t id, std::int64_t newPlanId);
  json subscriptionStatus(const Principal& caller, std::int64_t id);
  json expiringSubscriptions(const Principal& caller, std::int64_t daysThreshold,
                             Language language);

 private:
  // These checks return nothing and report failure by throwing, so a call must stand before the
  // work it guards.
  void requireOwnHospital(storage::Connection& db, const Principal& caller,
                          std::int64_t hospitalId);
  void requireOwnRoom(storage::Connection& db, const Principal& caller, std::int64_t roomId);
  void requireSelf(const Principal& caller, std::int64_t organizationId);
  // Shared by the public overload and renewSubscription. It trusts the id it gets, so requireSelf
  // has to run before it.
  json subscriptionStatus(storage::Connection& db, std::int64_t id);

  storage::Database& database_;
  const Settings& settings_;
};

}  // namespace tekrin::domain
