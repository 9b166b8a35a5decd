#include "storage/organization_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

const std::string kSelectOrganization =
    "SELECT o.id AS id, o.user_name AS user_name, o.name_en AS name_en, o.name_ar AS name_ar, "
    "o.email AS email, o.phone AS phone, o.subscription_plan_id AS subscription_plan_id, "
    "p.name_en AS plan_name_en, p.name_ar AS plan_name_ar, "
    "p.max_emergency_rooms AS max_emergency_rooms, "
    "o.subscription_expires_at AS subscription_expires_at, o.created_at AS created_at "
    "FROM organizations o LEFT JOIN subscription_plans p ON p.id = o.subscription_plan_id ";

model::Organization readOrganization(const Row& row) {
  model::Organization organization;
  organization.id = row.integer("id");
  organization.userName = row.text("user_name");
  organization.name = names(row, "name_en", "name_ar");
  organization.email = row.optionalText("email");
  organization.phone = row.optionalText("phone");
  organization.subscriptionPlanId = row.optionalInteger("subscription_plan_id");
  if (organization.subscriptionPlanId && !row.isNull("plan_name_en")) {
    organization.subscriptionPlan = model::SubscriptionPlan{
        *organization.subscriptionPlanId, names(row, "plan_name_en", "plan_name_ar"),
        row.integer("max_emergency_rooms")};
  }
  organization.subscriptionExpiresAt = row.optionalInteger("subscription_expires_at");
  organization.createdAt = row.integer("created_at");
  return organization;
}

Value optional(const std::optional<std::string>& value) {
  return value ? Value(*value) : Value(nullptr);
}

}  // namespace

std::optional<model::Organization> OrganizationRepository::find(std::int64_t id) {
  auto row = db_.row(kSelectOrganization + "WHERE o.id = ?", {id});
  if (!row) return std::nullopt;
  return readOrganization(*row);
}

model::Page<model::Organization> OrganizationRepository::page(
    std::int64_t id, const model::OrganizationFilters& filters, std::int64_t now,
    const model::PageRequest& request) {
  std::string where = "WHERE o.id = ? ";
  Params params = {id};
  if (filters.name) {
    where += "AND (" + containsCondition(db_, "o.name_en") + " OR " +
             containsCondition(db_, "o.name_ar") + ") ";
    const Value pattern = containsPattern(*filters.name);
    params.insert(params.end(), {pattern, pattern});
  }
  if (filters.subscriptionPlanId) {
    where += "AND o.subscription_plan_id = ? ";
    params.emplace_back(*filters.subscriptionPlanId);
  }
  if (filters.hasSubscription) {
    where += *filters.hasSubscription
                 ? "AND o.subscription_expires_at > ? "
                 : "AND (o.subscription_expires_at IS NULL OR o.subscription_expires_at <= ?) ";
    params.emplace_back(now);
  }
  return readPage(db_, "SELECT count(*) FROM organizations o " + where,
                  kSelectOrganization + where + "ORDER BY o.id LIMIT ? OFFSET ?", params, request,
                  readOrganization);
}

std::vector<model::Organization> OrganizationRepository::expiringBetween(std::int64_t id,
                                                                         std::int64_t from,
                                                                         std::int64_t until) {
  std::vector<model::Organization> found;
  for (const auto& row :
       db_.rows(kSelectOrganization + "WHERE o.id = ? AND o.subscription_expires_at > ? "
                                      "AND o.subscription_expires_at <= ?",
                {id, from, until})) {
    found.push_back(readOrganization(row));
  }
  return found;
}

std::int64_t OrganizationRepository::create(const NewOrganizationRow& organization) {
  db_.run(
      "INSERT INTO organizations (user_name, password_hash, name_en, name_ar, email, phone, "
      "subscription_plan_id, subscription_expires_at, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {organization.userName, organization.passwordHash, organization.name.english,
       organization.name.arabic, optional(organization.email), optional(organization.phone),
       organization.subscriptionPlanId, organization.subscriptionExpiresAt,
       organization.createdAt});
  return db_.lastInsertId();
}

void OrganizationRepository::update(std::int64_t id, const model::OrganizationChanges& changes) {
  ColumnUpdate("organizations", {"name_en", "name_ar", "email", "phone"})
      .setIfPresent("name_en", changes.name)
      .setIfPresent("name_ar", changes.arabicName)
      .setIfPresent("email", changes.email)
      .setIfPresent("phone", changes.phone)
      .apply(db_, id);
}

void OrganizationRepository::setSubscription(std::int64_t id, std::int64_t planId,
                                             std::int64_t expiresAt) {
  ColumnUpdate("organizations", {"subscription_plan_id", "subscription_expires_at"})
      .set("subscription_plan_id", planId)
      .set("subscription_expires_at", expiresAt)
      .apply(db_, id);
}

void OrganizationRepository::remove(std::int64_t id) {
  db_.run("DELETE FROM organizations WHERE id = ?", {id});
}

std::int64_t OrganizationRepository::emergencyRoomLimit(std::int64_t id) {
  auto row = db_.row(
      "SELECT p.max_emergency_rooms AS max_emergency_rooms FROM organizations o "
      "JOIN subscription_plans p ON p.id = o.subscription_plan_id WHERE o.id = ?",
      {id});
  return row ? row->integer("max_emergency_rooms") : 0;
}

std::optional<model::SubscriptionStatus> OrganizationRepository::subscription(std::int64_t id) {
  auto row = db_.row(
      "SELECT o.subscription_plan_id AS subscription_plan_id, "
      "p.max_emergency_rooms AS max_emergency_rooms, "
      "o.subscription_expires_at AS subscription_expires_at, "
      "(SELECT count(*) FROM emergency_rooms r WHERE r.organization_id = o.id) AS room_count "
      "FROM organizations o LEFT JOIN subscription_plans p ON p.id = o.subscription_plan_id "
      "WHERE o.id = ?",
      {id});
  if (!row) return std::nullopt;
  model::SubscriptionStatus status;
  status.organizationId = id;
  status.subscriptionPlanId = row->optionalInteger("subscription_plan_id");
  status.maxEmergencyRooms = row->optionalInteger("max_emergency_rooms").value_or(0);
  status.emergencyRoomCount = row->integer("room_count");
  status.expiresAt = row->optionalInteger("subscription_expires_at");
  return status;
}

}  // namespace tekrin::storage
