/*
 * Serves an organization account: its hospitals, its emergency-room accounts, its own record and
 * its subscription, answered as JSON built from SQL rows. Length and range checks and password
 * hashing come before a connection is taken, checks against the database after it. Writes run in a
 * transaction, and those that answer with a record read it back before commit(), so a throw on the
 * way leaves without committing. A refusal is a thrown ServiceError, and a row of another
 * organization gets the same "not found" as a missing one.
 */
#include "domain/organization_area.hpp"

#include "domain/calendar.hpp"
#include "domain/credentials.hpp"
#include "domain/records.hpp"
#include "domain/reports.hpp"
#include "domain/rules.hpp"

namespace tekrin::domain {
namespace {

// 86,400 seconds; a 30-day plan adds 30 * 86,400 = 2,592,000 to a timestamp. The 64-bit type keeps
// such products in 64 bits.
constexpr std::int64_t kDaySeconds = 24 * 3600;

ServiceError userNameTaken() { return ServiceError(409, "USERNAME_TAKEN", "userNameTaken"); }

// Looks in both account tables, because organizations and emergency rooms share one set of user
// names: a name held by a room is refused to a new organization, and the other way round.
bool userNameInUse(storage::Connection& db, const std::string& userName) {
  return db.count("SELECT count(*) FROM organizations WHERE user_name = ?", {userName}) > 0 ||
         db.count("SELECT count(*) FROM emergency_rooms WHERE user_name = ?", {userName}) > 0;
}

// The area is part of the key because account ids come from separate tables: organization 7 and
// emergency room 7 can both exist, and only the sessions of the one meant may go. Callers run this
// inside their own transaction.
void revokeSessions(storage::Connection& db, const std::string& area, std::int64_t accountId) {
  // Tokens go first, since they are found through their sessions; with the sessions already gone
  // the subquery would match nothing and this statement would delete no token.
  db.run(
      "DELETE FROM tokens WHERE session_id IN (SELECT id FROM sessions WHERE area = ? AND "
      "account_id = ?)",
      {area, accountId});
  db.run("DELETE FROM sessions WHERE area = ? AND account_id = ?", {area, accountId});
}

// Turns an unknown type id into a validation error on standardTypeId before an insert or update
// uses it.
void checkStandardType(storage::Connection& db, std::int64_t typeId) {
  if (db.count("SELECT count(*) FROM emergency_room_types WHERE id = ?", {typeId}) == 0) {
    throw validationError("standardTypeId", "unknownType");
  }
}

}  // namespace

// Id and owner are tested in one WHERE clause, so another organization's hospital counts 0 just
// like one that doesn't exist, and the caller can't tell the two apart.
void OrganizationArea::requireOwnHospital(storage::Connection& db, const Principal& caller,
                                          std::int64_t hospitalId) {
  if (db.count("SELECT count(*) FROM hospitals WHERE id = ? AND organization_id = ?",
               {hospitalId, caller.organizationId}) == 0) {
    throw notFound("hospital");
  }
}

void OrganizationArea::requireOwnRoom(storage::Connection& db, const Principal& caller,
                                      std::int64_t roomId) {
  if (db.count("SELECT count(*) FROM emergency_rooms WHERE id = ? AND organization_id = ?",
               {roomId, caller.organizationId}) == 0) {
    throw notFound("emergencyRoom");
  }
}

// Compares ids without a query, so it can run before a connection is taken. Passing it doesn't
// prove that the organization's row still exists, which is why some callers also check for an
// empty result.
void OrganizationArea::requireSelf(const Principal& caller, std::int64_t organizationId) {
  if (organizationId != caller.organizationId) throw notFound("organization");
}

json OrganizationArea::hospitalNames(const Principal& caller, Language language) {
  auto db = database_.acquire();
  return organizationHospitals(*db, caller.organizationId, language);
}

json OrganizationArea::emergencyRoomTypes(Language language) {
  auto db = database_.acquire();
  json list = json::array();
  for (const auto& row : db->rows("SELECT id, name_en, name_ar FROM emergency_room_types "
                                  "ORDER BY id")) {
    // Column 1 is name_en and column 2 name_ar, following the SELECT. The one id goes out under
    // two keys.
    list.push_back({{"id", row.integer(0)},
                    {"standardEmergencyRoomTypeId", row.integer(0)},
                    {"name", language == Language::Arabic ? row.text(2) : row.text(1)},
                    {"language", languageCode(language)}});
  }
  return list;
}

PagedResult OrganizationArea::emergencyRooms(const Principal& caller, const PageRequest& page,
                                             const std::optional<std::string>& userName,
                                             Language language) {
  auto db = database_.acquire();
  // The same WHERE text serves the count and the page query, so the total and the rows follow one
  // filter. A ? added to it needs its value in params at the same position.
  std::string where = "WHERE r.organization_id = ? ";
  storage::Params params = {caller.organizationId};
  if (userName) {
    where += "AND r.user_name LIKE ? ESCAPE '\\' ";
    params.emplace_back(containsPattern(*userName));
  }
  // The page query has two placeholders more than params has values, LIMIT and OFFSET; page is
  // handed over beside params.
  return pagedQuery(*db, "SELECT count(*) FROM emergency_rooms r " + where,
                    kEmergencyRoomSelect + where + "ORDER BY r.id LIMIT ? OFFSET ?", params, page,
                    emergencyRoomRecord, language);
}

json OrganizationArea::createEmergencyRoom(const Principal& caller, const NewEmergencyRoom& input,
                                           Language language) {
  // The name that checkUserName returns, not the raw input, is what gets measured, compared and
  // stored.
  const auto userName = checkUserName("userName", input.userName);
  checkLength("userName", userName, kMinUserName, kMaxUserName);
  checkLength("password", input.password, kMinEmergencyRoomPassword, kMaxPassword);
  checkRange("latitude", input.latitude, -90, 90);
  checkRange("longitude", input.longitude, -180, 180);
  // 0 stands for no organization given; another value must be the caller's own. The insert takes
  // caller.organizationId in either case.
  if (input.organizationId != 0) requireSelf(caller, input.organizationId);
  // Hashed before acquire(), so that no connection or transaction is held during the work.
  const auto passwordHash = hashPassword(input.password, settings_.fastPasswordHashing);

  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  checkStandardType(*db, input.standardTypeId);
  requireOwnHospital(*db, caller, input.hospitalId);
  auto limit = db->row(
      "SELECT p.max_emergency_rooms FROM organizations o JOIN subscription_plans p "
      "ON p.id = o.subscription_plan_id WHERE o.id = ?",
      {caller.organizationId});
  // The JOIN gives no row when the organization has no matching plan; the limit is then 0, and 0
  // >= 0 refuses even the first room.
  const std::int64_t maxRooms = limit ? limit->integer(0) : 0;
  // With a limit of 5 the fifth room passes, as 4 >= 5 is false, and the sixth is refused, as 5 >=
  // 5 is true.
  if (db->count("SELECT count(*) FROM emergency_rooms WHERE organization_id = ?",
                {caller.organizationId}) >= maxRooms) {
    throw ServiceError(403, "EMERGENCY_ROOM_LIMIT_REACHED", "emergencyRoomLimitReached",
                       {{"limit", std::to_string(maxRooms)}});
  }
  if (userNameInUse(*db, userName)) throw userNameTaken();
  db->run(
      "INSERT INTO emergency_rooms (organization_id, hospital_id, standard_type_id, user_name, "
      "password_hash, latitude, longitude, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {caller.organizationId, input.hospitalId, input.standardTypeId, userName, passwordHash,
       input.latitude, input.longitude, nowSeconds()});
  // lastInsertId() belongs to this connection, so it has to be read before another insert runs on
  // it.
  auto record = findEmergencyRoom(*db, db->lastInsertId(), language);
  transaction.commit();
  return *record;
}

// Writes one UPDATE for each field that is present; an absent field keeps its value. Database
// checks sit between the writes, so a hospital refused after the type was already updated throws
// before commit() is reached.
json OrganizationArea::updateEmergencyRoom(const Principal& caller, std::int64_t id,
                                           const EmergencyRoomChanges& changes, Language language) {
  if (changes.latitude) checkRange("latitude", *changes.latitude, -90, 90);
  if (changes.longitude) checkRange("longitude", *changes.longitude, -180, 180);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  // Must come before the updates, which select by id alone and would otherwise change another
  // organization's room.
  requireOwnRoom(*db, caller, id);
  if (changes.standardTypeId) {
    checkStandardType(*db, *changes.standardTypeId);
    db->run("UPDATE emergency_rooms SET standard_type_id = ? WHERE id = ?",
            {*changes.standardTypeId, id});
  }
  if (changes.hospitalId) {
    requireOwnHospital(*db, caller, *changes.hospitalId);
    db->run("UPDATE emergency_rooms SET hospital_id = ? WHERE id = ?", {*changes.hospitalId, id});
  }
  if (changes.latitude) {
    db->run("UPDATE emergency_rooms SET latitude = ? WHERE id = ?", {*changes.latitude, id});
  }
  if (changes.longitude) {
    db->run("UPDATE emergency_rooms SET longitude = ? WHERE id = ?", {*changes.longitude, id});
  }
  auto record = findEmergencyRoom(*db, id, language);
  transaction.commit();
  return *record;
}

void OrganizationArea::setEmergencyRoomPassword(const Principal& caller, std::int64_t id,
                                                const std::string& password) {
  checkLength("password", password, kMinEmergencyRoomPassword, kMaxPassword);
  const auto passwordHash = hashPassword(password, settings_.fastPasswordHashing);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  // The UPDATE names only the room id, so ownership is settled here first.
  requireOwnRoom(*db, caller, id);
  db->run("UPDATE emergency_rooms SET password_hash = ? WHERE id = ?", {passwordHash, id});
  transaction.commit();
}

void OrganizationArea::deleteEmergencyRoom(const Principal& caller, std::int64_t id) {
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  requireOwnRoom(*db, caller, id);
  // The room's sessions and tokens go in the same transaction as the room, so commit() ends the
  // account and its logins together.
  revokeSessions(*db, areaName(Area::EmergencyRoom), id);
  db->run("DELETE FROM emergency_rooms WHERE id = ?", {id});
  transaction.commit();
}

json OrganizationArea::hospitalReports(const Principal& caller, std::int64_t hospitalId,
                                       Language language) {
  auto db = database_.acquire();
  requireOwnHospital(*db, caller, hospitalId);
  // Read once, so that the figures of all rooms in the report are measured from the same moment,
  // even if midnight passes during the loop.
  const auto now = nowSeconds();
  json reports = json::array();
  for (const auto& row :
       db->rows("SELECT r.id, r.user_name, t.name_en, t.name_ar FROM emergency_rooms r "
                "JOIN emergency_room_types t ON t.id = r.standard_type_id "
                "WHERE r.hospital_id = ? AND r.organization_id = ? ORDER BY r.id",
                {hospitalId, caller.organizationId})) {
    // Figures are scoped to one room, so a hospital with three rooms builds three of these.
    CaseFigures figures(*db, ReportScope::room(row.integer(0)), now);
    // Columns 2 and 3 are the English and Arabic type names. The chosen one is joined with the
    // user name, so type "Burns" and user "north1" give "Burns - north1".
    const auto typeName = language == Language::Arabic ? row.text(3) : row.text(2);
    reports.push_back({{"erId", row.integer(0)},
                       {"erName", typeName + " - " + row.text(1)},
                       {"userName", row.text(1)},
                       {"totalCasesToday", figures.today()},
                       {"totalPatientsWaitingInQueue", figures.waitingInQueue()},
                       {"totalCasesThisWeek", figures.thisWeek()}});
  }
  return {{"hospitalId", hospitalId}, {"erReports", reports}};
}

// Needs no ownership check, because the scope is the caller's own organization id and no id comes
// from the request. The chart is the only part that depends on the language.
json OrganizationArea::overviewReport(const Principal& caller, Language language) {
  auto db = database_.acquire();
  CaseFigures figures(*db, ReportScope::organization(caller.organizationId), nowSeconds());
  return {{"overview",
           {{"totalCasesToday", figures.today()},
            {"totalPatientsWaitingInQueue", figures.waitingInQueue()},
            {"totalCasesThisWeek", figures.thisWeek()}}},
          {"combinedChartData", figures.dailyChart(language)}};
}

// Takes no caller, since the account doesn't exist yet; the openRegistration setting decides alone
// whether anybody may register, and it is tested before the input is looked at.
json OrganizationArea::createOrganization(const NewOrganization& input, Language language) {
  if (!settings_.openRegistration) {
    throw ServiceError(403, "REGISTRATION_CLOSED", "registrationClosed");
  }
  const auto userName = checkUserName("userName", input.userName);
  checkLength("userName", userName, kMinUserName, kMaxUserName);
  checkLength("password", input.password, kMinPassword, kMaxPassword);
  checkLength("name", input.name, 1, kMaxName);
  checkDisplayName("name", input.name);
  if (input.arabicName) {
    checkLength("nameAr", *input.arabicName, 1, kMaxName);
    checkDisplayName("nameAr", *input.arabicName);
  }
  // A minimum of 0 lets an empty text through, unlike the names, which need at least 1.
  if (input.email) checkLength("email", *input.email, 0, kMaxName);
  if (input.phone) checkLength("phone", *input.phone, 0, kMaxName);
  const auto passwordHash = hashPassword(input.password, settings_.fastPasswordHashing);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  // Without a chosen plan the organization gets plan 1, which must exist in subscription_plans or
  // the registration is refused as unknownPlan.
  const std::int64_t planId = input.subscriptionPlanId.value_or(1);
  auto plan = db->row("SELECT duration_days FROM subscription_plans WHERE id = ?", {planId});
  if (!plan) throw validationError("subscriptionPlanId", "unknownPlan");
  if (userNameInUse(*db, userName)) throw userNameTaken();
  const auto now = nowSeconds();
  // A missing Arabic name falls back to the main name, while a missing email or phone is stored as
  // NULL. The first period starts now: a plan of 30 days expires at now + 2,592,000.
  db->run(
      "INSERT INTO organizations (user_name, password_hash, name_en, name_ar, email, phone, "
      "subscription_plan_id, subscription_expires_at, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {userName, passwordHash, input.name, input.arabicName.value_or(input.name),
       input.email ? storage::Value(*input.email) : storage::Value(nullptr),
       input.phone ? storage::Value(*input.phone) : storage::Value(nullptr), planId,
       now + plan->integer(0) * kDaySeconds, now});
  auto record = findOrganization(*db, db->lastInsertId(), language);
  transaction.commit();
  return *record;
}

json OrganizationArea::organization(const Principal& caller, std::int64_t id, Language language) {
  requireSelf(caller, id);
  auto db = database_.acquire();
  auto record = findOrganization(*db, id, language);
  // Reached when the caller's id matches but its row is gone, for instance after the organization
  // was deleted.
  if (!record) throw notFound("organization");
  return *record;
}

// Changes only the fields that are present. All of them are checked before the transaction starts,
// so a bad Arabic name can't follow an English name that was already written.
json OrganizationArea::updateOrganization(const Principal& caller, std::int64_t id,
                                          const OrganizationChanges& changes, Language language) {
  requireSelf(caller, id);
  if (changes.name) {
    checkLength("name", *changes.name, 1, kMaxName);
    checkDisplayName("name", *changes.name);
  }
  if (changes.arabicName) {
    checkLength("nameAr", *changes.arabicName, 1, kMaxName);
    checkDisplayName("nameAr", *changes.arabicName);
  }
  if (changes.email) checkLength("email", *changes.email, 0, kMaxName);
  if (changes.phone) checkLength("phone", *changes.phone, 0, kMaxName);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  if (changes.name)
    db->run("UPDATE organizations SET name_en = ? WHERE id = ?", {*changes.name, id});
  if (changes.arabicName) {
    db->run("UPDATE organizations SET name_ar = ? WHERE id = ?", {*changes.arabicName, id});
  }
  if (changes.email)
    db->run("UPDATE organizations SET email = ? WHERE id = ?", {*changes.email, id});
  if (changes.phone)
    db->run("UPDATE organizations SET phone = ? WHERE id = ?", {*changes.phone, id});
  auto record = findOrganization(*db, id, language);
  transaction.commit();
  return *record;
}

void OrganizationArea::deleteOrganization(const Principal& caller, std::int64_t id) {
  requireSelf(caller, id);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  // Each room is an account with its own logins, so its sessions are revoked too. The room ids
  // have to be read before the organization is deleted.
  for (const auto& room :
       db->rows("SELECT id FROM emergency_rooms WHERE organization_id = ?", {id})) {
    revokeSessions(*db, areaName(Area::EmergencyRoom), room.integer(0));
  }
  revokeSessions(*db, areaName(Area::Organization), id);
  db->run("DELETE FROM organizations WHERE id = ?", {id});
  transaction.commit();
}

PagedResult OrganizationArea::organizations(const Principal& caller, const PageRequest& page,
                                            const OrganizationFilters& filters, Language language) {
  auto db = database_.acquire();
  // Fixes the list to the caller's own row, so it holds one organization or none; the filters can
  // only narrow that.
  std::string where = "WHERE o.id = ? ";
  storage::Params params = {caller.organizationId};
  if (filters.name) {
    where += "AND (o.name_en LIKE ? ESCAPE '\\' OR o.name_ar LIKE ? ESCAPE '\\') ";
    // Pushed twice because the condition has two placeholders, one for each name column.
    params.emplace_back(containsPattern(*filters.name));
    params.emplace_back(containsPattern(*filters.name));
  }
  if (filters.subscriptionPlanId) {
    where += "AND o.subscription_plan_id = ? ";
    params.emplace_back(*filters.subscriptionPlanId);
  }
  if (filters.hasSubscription) {
    where += *filters.hasSubscription
                 ? "AND o.subscription_expires_at > ? "
                 : "AND (o.subscription_expires_at IS NULL OR o.subscription_expires_at <= ?) ";
    // Both forms of the condition hold exactly one ?, so one value fits either. An expiry equal to
    // now counts as not subscribed, the same boundary as in subscriptionStatus.
    params.emplace_back(nowSeconds());
  }
  return pagedQuery(*db, "SELECT count(*) FROM organizations o " + where,
                    kOrganizationSelect + where + "ORDER BY o.id LIMIT ? OFFSET ?", params, page,
                    organizationRecord, language);
}

// Takes the caller's connection so that renewSubscription can read its own update before
// committing it. It makes no ownership check; both callers run requireSelf first. The LEFT JOIN
// keeps an organization without a plan, which then shows a null plan and a maximum of 0 rooms.
json OrganizationArea::subscriptionStatus(storage::Connection& db, std::int64_t id) {
  auto row = db.row(
      "SELECT o.subscription_plan_id, p.max_emergency_rooms, o.subscription_expires_at, "
      "(SELECT count(*) FROM emergency_rooms r WHERE r.organization_id = o.id) "
      "FROM organizations o LEFT JOIN subscription_plans p ON p.id = o.subscription_plan_id "
      "WHERE o.id = ?",
      {id});
  if (!row) throw notFound("organization");
  const auto now = nowSeconds();
  const auto expires = row->optionalInteger(2);
  const bool active = expires && *expires > now;
  // Whole days only, rounded down: 36 hours left is 129,600 / 86,400 = 1, and 23 hours left gives
  // 0 while hasSubscription is still true.
  return {{"organizationId", id},
          {"subscriptionPlanId", row->isNull(0) ? json(nullptr) : json(row->integer(0))},
          {"maxEmergencyRooms", row->isNull(1) ? json(0) : json(row->integer(1))},
          {"emergencyRoomCount", row->integer(3)},
          {"expiresAt", expires ? json(isoTime(*expires)) : json(nullptr)},
          {"hasSubscription", active},
          {"daysRemaining", active ? (*expires - now) / kDaySeconds : 0}};
}

json OrganizationArea::renewSubscription(const Principal& caller, std::int64_t id,
                                         std::int64_t newPlanId) {
  requireSelf(caller, id);
  auto db = database_.acquire();
  storage::Transaction transaction(*db);
  auto current = db->row(
      "SELECT subscription_plan_id, subscription_expires_at FROM organizations WHERE id = ?", {id});
  if (!current) throw notFound("organization");
  // Plan 0 renews the current plan for another period.
  const std::int64_t planId = newPlanId != 0 ? newPlanId : current->optionalInteger(0).value_or(1);
  // Looked up even when the current plan is kept, because its duration sets the new expiry.
  auto plan = db->row("SELECT duration_days FROM subscription_plans WHERE id = ?", {planId});
  if (!plan) throw validationError("newPlanId", "unknownPlan");
  const auto now = nowSeconds();
  // Time still left is kept: with 10 days to go, a 30-day plan ends 40 days from now. If the
  // subscription ended 5 days ago or has no expiry, the period starts now and ends in 30 days.
  const auto from = std::max(now, current->optionalInteger(1).value_or(now));
  db->run(
      "UPDATE organizations SET subscription_plan_id = ?, subscription_expires_at = ? "
      "WHERE id = ?",
      {planId, from + plan->integer(0) * kDaySeconds, id});
  auto status = subscriptionStatus(*db, id);
  transaction.commit();
  return status;
}

json OrganizationArea::subscriptionStatus(const Principal& caller, std::int64_t id) {
  requireSelf(caller, id);
  auto db = database_.acquire();
  return subscriptionStatus(*db, id);
}

// Holds the caller's own organization or nothing. With a threshold of 7 it is listed if it expires
// later than now and no later than 7 * 86,400 seconds from now; one already expired is left out,
// and a threshold of 0 or less gives an empty list.
json OrganizationArea::expiringSubscriptions(const Principal& caller, std::int64_t daysThreshold,
                                             Language language) {
  auto db = database_.acquire();
  const auto now = nowSeconds();
  json list = json::array();
  for (const auto& row :
       db->rows(kOrganizationSelect + "WHERE o.id = ? AND o.subscription_expires_at > ? "
                                      "AND o.subscription_expires_at <= ?",
                {caller.organizationId, now, now + daysThreshold * kDaySeconds})) {
    list.push_back(organizationRecord(row, language));
  }
  return list;
}

}  // namespace tekrin::domain
