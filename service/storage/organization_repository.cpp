/*
 * Stores organizations and reads them back together with their subscription plan. find, page and
 * expiring_between share one SELECT prefix and one row reader, so a column the reader asks for
 * must be in that prefix. Two narrower queries serve the room limit and the subscription status.
 * Expiry times are compared with times the caller passes in; no clock is read here.
 */
#include "storage/organization_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

// The plan's names need aliases of their own, since PostgresConnection rejects a statement with
// two columns of the same name. The LEFT JOIN keeps organizations without a plan, and the trailing
// space lets callers append their WHERE directly.
const std::string kSelectOrganization =
    "SELECT o.id AS id, o.user_name AS user_name, o.name_en AS name_en, o.name_ar AS name_ar, "
    "o.email AS email, o.phone AS phone, o.subscription_plan_id AS subscription_plan_id, "
    "p.name_en AS plan_name_en, p.name_ar AS plan_name_ar, "
    "p.max_emergency_rooms AS max_emergency_rooms, "
    "o.subscription_expires_at AS subscription_expires_at, o.created_at AS created_at "
    "FROM organizations o LEFT JOIN subscription_plans p ON p.id = o.subscription_plan_id ";

model::Organization read_organization(const Row& row) {
  model::Organization organization;
  organization.id = row.integer("id");
  organization.user_name = row.text("user_name");
  organization.name = names(row, "name_en", "name_ar");
  organization.email = row.optional_text("email");
  organization.phone = row.optional_text("phone");
  organization.subscription_plan_id = row.optional_integer("subscription_plan_id");
  // When no plan row matches, the join leaves the plan columns null. Testing the name as well as
  // the id means an organization can carry a plan id and still have no plan object.
  if (organization.subscription_plan_id && !row.is_null("plan_name_en")) {
    organization.subscription_plan = model::SubscriptionPlan{
        *organization.subscription_plan_id, names(row, "plan_name_en", "plan_name_ar"),
        row.integer("max_emergency_rooms")};
  }
  organization.subscription_expires_at = row.optional_integer("subscription_expires_at");
  organization.created_at = row.integer("created_at");
  return organization;
}

// An absent value is written as SQL NULL, not as an empty string.
Value optional(const std::optional<std::string>& value) {
  return value ? Value(*value) : Value(nullptr);
}

}  // namespace

std::optional<model::Organization> OrganizationRepository::find(std::int64_t id) {
  auto row = db_.row(kSelectOrganization + "WHERE o.id = ?", {id});
  if (!row) return std::nullopt;
  return read_organization(*row);
}

model::Page<model::Organization> OrganizationRepository::page(
    std::int64_t id, const model::OrganizationFilters& filters, std::int64_t now,
    const model::PageRequest& request) {
  std::string where = "WHERE o.id = ? ";
  // Placeholders are filled by position, so every condition added to where must add its values
  // here in the same order. The count query has no plan join, so conditions may use only columns
  // of o.
  Params params = {id};
  if (filters.name) {
    where += "AND (" + contains_condition(db_, "o.name_en") + " OR " +
             contains_condition(db_, "o.name_ar") + ") ";
    const Value pattern = contains_pattern(*filters.name);
    // One pattern, bound twice: once for the English name and once for the Arabic.
    params.insert(params.end(), {pattern, pattern});
  }
  if (filters.subscription_plan_id) {
    where += "AND o.subscription_plan_id = ? ";
    params.emplace_back(*filters.subscription_plan_id);
  }
  // Unset means no filter. With now = 1000, an expiry of 1001 counts as subscribed and 1000 does
  // not. NULL needs its own test because it fails any comparison. Both branches hold one
  // placeholder, so a single now serves either.
  if (filters.has_subscription) {
    where += *filters.has_subscription
                 ? "AND o.subscription_expires_at > ? "
                 : "AND (o.subscription_expires_at IS NULL OR o.subscription_expires_at <= ?) ";
    params.emplace_back(now);
  }
  // The params stop short of LIMIT and OFFSET, whose values are left to read_page and the request.
  return read_page(db_, "SELECT count(*) FROM organizations o " + where,
                   kSelectOrganization + where + "ORDER BY o.id LIMIT ? OFFSET ?", params, request,
                   read_organization);
}

// With from = 100 and until = 200, an expiry of 100 is left out and 200 is included, so
// back-to-back windows never report the same expiry twice. A NULL expiry matches no window.
std::vector<model::Organization> OrganizationRepository::expiring_between(std::int64_t id,
                                                                          std::int64_t from,
                                                                          std::int64_t until) {
  std::vector<model::Organization> found;
  for (const auto& row :
       db_.rows(kSelectOrganization + "WHERE o.id = ? AND o.subscription_expires_at > ? "
                                      "AND o.subscription_expires_at <= ?",
                {id, from, until})) {
    found.push_back(read_organization(row));
  }
  return found;
}

std::int64_t OrganizationRepository::create(const NewOrganizationRow& organization) {
  db_.run(
      "INSERT INTO organizations (user_name, password_hash, name_en, name_ar, email, phone, "
      "subscription_plan_id, subscription_expires_at, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {organization.user_name, organization.password_hash, organization.name.english,
       organization.name.arabic, optional(organization.email), optional(organization.phone),
       organization.subscription_plan_id, organization.subscription_expires_at,
       organization.created_at});
  // On PostgreSQL this is lastval(), which belongs to the session, so it must directly follow the
  // INSERT on the same connection.
  return db_.last_insert_id();
}

void OrganizationRepository::update(std::int64_t id, const model::OrganizationChanges& changes) {
  ColumnUpdate("organizations", {"name_en", "name_ar", "email", "phone"})
      .set_if_present("name_en", changes.name)
      .set_if_present("name_ar", changes.arabic_name)
      .set_if_present("email", changes.email)
      .set_if_present("phone", changes.phone)
      .apply(db_, id);
}

void OrganizationRepository::set_subscription(std::int64_t id, std::int64_t plan_id,
                                              std::int64_t expires_at) {
  ColumnUpdate("organizations", {"subscription_plan_id", "subscription_expires_at"})
      .set("subscription_plan_id", plan_id)
      .set("subscription_expires_at", expires_at)
      .apply(db_, id);
}

void OrganizationRepository::remove(std::int64_t id) {
  db_.run("DELETE FROM organizations WHERE id = ?", {id});
}

// The inner join yields no row for an unknown organization as well as for one without a plan, so 0
// covers both.
std::int64_t OrganizationRepository::emergency_room_limit(std::int64_t id) {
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
  status.organization_id = id;
  status.subscription_plan_id = row->optional_integer("subscription_plan_id");
  // The LEFT JOIN still returns an organization without a plan, here with a limit of 0; only an
  // unknown organization gives nullopt.
  status.max_emergency_rooms = row->optional_integer("max_emergency_rooms").value_or(0);
  status.emergency_room_count = row->integer("room_count");
  status.expires_at = row->optional_integer("subscription_expires_at");
  return status;
}

}  // namespace tekrin::storage
