/*
 * Turns database rows into the JSON records sent to clients. Each SELECT constant fixes a column
 * order, and the matching builder reads those columns by number, so the two must change together.
 * The find and list functions append their conditions to a SELECT, run it and pass each row to its
 * builder. Names are given once in the requested language and again as a list of translations.
 */
#include "domain/records.hpp"

#include "domain/calendar.hpp"

namespace tekrin::domain {

// The plan is joined with LEFT JOIN so that an organization without one still yields a row, with
// columns 7 to 9 null. These strings are built during static initialization, so initializers of
// globals in other source files must not rely on them.
const std::string kOrganizationSelect =
    "SELECT o.id, o.user_name, o.name_en, o.name_ar, o.email, o.phone, o.subscription_plan_id, "
    "p.name_en, p.name_ar, p.max_emergency_rooms, o.subscription_expires_at, o.created_at "
    "FROM organizations o LEFT JOIN subscription_plans p ON p.id = o.subscription_plan_id ";

const std::string kHospitalSelect =
    "SELECT h.id, h.name_en, h.name_ar, h.latitude, h.longitude, h.organization_id FROM hospitals "
    "h ";

// The type is an inner join, so a room whose type row is missing drops out of the result; a
// missing hospital only leaves columns 7 and 8 null.
const std::string kEmergencyRoomSelect =
    "SELECT r.id, r.user_name, r.organization_id, r.standard_type_id, t.name_en, t.name_ar, "
    "r.hospital_id, h.name_en, h.name_ar, r.latitude, r.longitude, r.created_at "
    "FROM emergency_rooms r JOIN emergency_room_types t ON t.id = r.standard_type_id "
    "LEFT JOIN hospitals h ON h.id = r.hospital_id ";

const std::string kPhysicianSelect =
    "SELECT ph.id, ph.dr_name, ph.specialty_name, ph.hospital_id, h.name_en, h.name_ar, "
    "ph.emergency_room_id, ph.created_at "
    "FROM physicians ph LEFT JOIN hospitals h ON h.id = ph.hospital_id ";

// Every join is a LEFT JOIN, so a case still appears without a specialist, hospital, patient or
// family member. A column inserted in the middle shifts the numbers after it, including the starts
// 17 and 23 handed to personNames.
const std::string kCaseSelect =
    "SELECT c.id, c.status, c.specialist_id, s.dr_name, s.specialty_name, c.queue_number, "
    "c.symptoms, c.location, c.created_at, c.updated_at, c.hospital_id, h.name_en, h.name_ar, "
    "c.emergency_room_id, p.id, p.national_id, p.date_of_birth, p.first_name_en, p.last_name_en, "
    "p.first_name_ar, p.last_name_ar, f.id, f.age, f.first_name_en, f.last_name_en, "
    "f.first_name_ar, f.last_name_ar "
    "FROM emergency_cases c LEFT JOIN physicians s ON s.id = c.specialist_id "
    "LEFT JOIN hospitals h ON h.id = c.hospital_id LEFT JOIN patients p ON p.id = c.patient_id "
    "LEFT JOIN family_members f ON f.id = c.family_member_id ";

namespace {

// Keeps an absent value as JSON null, so the key stays in the record instead of vanishing.
json nullable(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

json nullable(const std::optional<std::int64_t>& value) {
  return value ? json(*value) : json(nullptr);
}

// Expects id, English name and Arabic name in three adjacent columns from idColumn.
json hospitalReference(const storage::Row& row, std::size_t idColumn, Language language) {
  // The id comes from the referring row and the name from the joined one, so an id whose hospital
  // was not found has a null name and also gives null here.
  if (row.isNull(idColumn) || row.isNull(idColumn + 1)) return nullptr;
  const auto english = row.text(idColumn + 1);
  const auto arabic = row.text(idColumn + 2);
  return {{"id", row.integer(idColumn)},
          {"name", language == Language::Arabic ? arabic : english},
          {"translations", translatedNames(arabic, english)}};
}

// Reads four adjacent columns: English first and last name, then Arabic first and last name. The
// output puts Arabic first, hence the offsets 2 and 3 before 0 and 1.
json personNames(const storage::Row& row, std::size_t firstColumn) {
  json names = json::array();
  names.push_back({{"language", "ar"},
                   {"firstName", row.text(firstColumn + 2)},
                   {"lastName", row.text(firstColumn + 3)}});
  names.push_back({{"language", "en"},
                   {"firstName", row.text(firstColumn)},
                   {"lastName", row.text(firstColumn + 1)}});
  return names;
}

}  // namespace

// Takes Arabic before English, the reverse of the column order in the SELECTs; both parameters are
// strings, so a swapped call would still compile.
json translatedNames(const std::string& arabic, const std::string& english) {
  return json::array(
      {{{"language", "ar"}, {"name", arabic}}, {{"language", "en"}, {"name", english}}});
}

json organizationRecord(const storage::Row& row, Language language) {
  const auto english = row.text(2);
  const auto arabic = row.text(3);
  json plan = nullptr;
  // Column 6 is the organization's own plan id and column 7 the joined plan's name. If the plan
  // row is missing, the plan object is null while subscriptionPlanId still shows the stored id.
  if (!row.isNull(6) && !row.isNull(7)) {
    plan = {{"id", row.integer(6)},
            {"name", language == Language::Arabic ? row.text(8) : row.text(7)},
            {"translations", translatedNames(row.text(8), row.text(7))},
            {"maxEmergencyRooms", row.integer(9)}};
  }
  // Without an expiry, subscriptionExpiresAt is null and hasSubscription false; an expiry equal to
  // the current second has already ended.
  const auto expires = row.optionalInteger(10);
  return {{"id", row.integer(0)},
          {"userName", row.text(1)},
          {"name", language == Language::Arabic ? arabic : english},
          {"translations", translatedNames(arabic, english)},
          {"email", nullable(row.optionalText(4))},
          {"phone", nullable(row.optionalText(5))},
          {"subscriptionPlanId", nullable(row.optionalInteger(6))},
          {"subscriptionPlan", plan},
          {"subscriptionExpiresAt", expires ? json(isoTime(*expires)) : json(nullptr)},
          {"hasSubscription", expires && *expires > nowSeconds()},
          {"createdAt", isoTime(row.integer(11))}};
}

json hospitalRecord(const storage::Row& row, Language language) {
  const auto english = row.text(1);
  const auto arabic = row.text(2);
  // Coordinates are tested for null one by one, so an unset position is sent as null rather than
  // as a number.
  return {{"id", row.integer(0)},
          {"name", language == Language::Arabic ? arabic : english},
          {"translations", translatedNames(arabic, english)},
          {"latitude", row.isNull(3) ? json(nullptr) : json(row.real(3))},
          {"longitude", row.isNull(4) ? json(nullptr) : json(row.real(4))},
          {"organizationId", row.integer(5)}};
}

// Gives an empty array, not null, when the organization has no hospitals; ordering by id keeps the
// list stable between calls.
json organizationHospitals(storage::Connection& db, std::int64_t organizationId,
                           Language language) {
  json list = json::array();
  for (const auto& row :
       db.rows(kHospitalSelect + "WHERE h.organization_id = ? ORDER BY h.id", {organizationId}))
    list.push_back(hospitalRecord(row, language));
  return list;
}

PagedResult pagedQuery(storage::Connection& db, const std::string& countSql,
                       const std::string& selectSql, storage::Params params,
                       const PageRequest& request, json (*record)(const storage::Row&, Language),
                       Language language) {
  PagedResult result;
  result.request = request;
  // The count must run before the two page values are appended, because its SQL has placeholders
  // for the filters only. params is a copy, so the caller's list is not changed.
  result.totalCount = db.count(countSql, params);
  params.emplace_back(request.limit);
  params.emplace_back(request.offset());
  for (const auto& row : db.rows(selectSql, params)) result.items.push_back(record(row, language));
  return result;
}

// The type id in column 3 is used twice, as standardTypeId and inside the nested type object.
json emergencyRoomRecord(const storage::Row& row, Language language) {
  return {{"id", row.integer(0)},
          {"userName", row.text(1)},
          {"organizationId", row.integer(2)},
          {"standardTypeId", row.integer(3)},
          {"standardType",
           {{"id", row.integer(3)},
            {"name", language == Language::Arabic ? row.text(5) : row.text(4)},
            {"translations", translatedNames(row.text(5), row.text(4))}}},
          {"hospitalId", row.integer(6)},
          {"hospital", hospitalReference(row, 6, language)},
          {"latitude", row.real(9)},
          {"longitude", row.real(10)},
          {"createdAt", isoTime(row.integer(11))}};
}

// The hospital may be absent, so hospitalId goes through nullable and the nested hospital becomes
// null with it.
json physicianRecord(const storage::Row& row, Language language) {
  return {{"id", row.integer(0)},
          {"drName", row.text(1)},
          {"specialtyName", row.text(2)},
          {"hospitalId", nullable(row.optionalInteger(3))},
          {"hospital", hospitalReference(row, 3, language)},
          {"emergencyRoomId", row.integer(6)},
          {"createdAt", isoTime(row.integer(7))}};
}

// The nested objects start as null and are filled only when their joined row exists. The patient
// and family member are recognised by their own ids in columns 14 and 21, which a LEFT JOIN
// without a match leaves null.
json caseRecord(const storage::Row& row, Language language) {
  json specialist = nullptr;
  // Column 2 is the id stored on the case and column 3 the joined physician's name; both are
  // needed, so an id without a matching physician gives a null specialist but keeps specialistId.
  if (!row.isNull(2) && !row.isNull(3)) {
    specialist = {{"id", row.integer(2)}, {"drName", row.text(3)}, {"specialtyName", row.text(4)}};
  }
  json patient = nullptr;
  if (!row.isNull(14)) {
    patient = {{"id", row.integer(14)},
               {"nationalId", nullable(row.optionalText(15))},
               {"dateOfBirth", nullable(row.optionalText(16))},
               {"translations", personNames(row, 17)}};
  }
  json familyMember = nullptr;
  if (!row.isNull(21)) {
    familyMember = {{"id", row.integer(21)},
                    {"age", nullable(row.optionalInteger(22))},
                    {"translations", personNames(row, 23)}};
  }
  return {{"id", row.integer(0)},
          {"status", row.text(1)},
          {"specialistId", nullable(row.optionalInteger(2))},
          {"specialist", specialist},
          {"queueNumber", nullable(row.optionalInteger(5))},
          {"symptoms", nullable(row.optionalText(6))},
          {"location", nullable(row.optionalText(7))},
          {"createdAt", isoTime(row.integer(8))},
          {"updatedAt", isoTime(row.integer(9))},
          {"hospitalId", nullable(row.optionalInteger(10))},
          {"hospital", hospitalReference(row, 10, language)},
          {"emergencyRoomId", row.integer(13)},
          {"patient", patient},
          {"familyMember", familyMember}};
}

// Returns nullopt when no row has this id, leaving the caller to choose the error. No ownership is
// checked here.
std::optional<json> findOrganization(storage::Connection& db, std::int64_t id, Language language) {
  auto row = db.row(kOrganizationSelect + "WHERE o.id = ?", {id});
  if (!row) return std::nullopt;
  return organizationRecord(*row, language);
}

std::optional<json> findEmergencyRoom(storage::Connection& db, std::int64_t id, Language language) {
  auto row = db.row(kEmergencyRoomSelect + "WHERE r.id = ?", {id});
  if (!row) return std::nullopt;
  return emergencyRoomRecord(*row, language);
}

// The backslash is escaped too, or one in the text would change the meaning of the character after
// it. For example, 50%_a becomes %50\%\_a%, and empty text becomes %%, which matches any non-null
// value. The query using the pattern must treat backslash as its LIKE escape character.
std::string containsPattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

}  // namespace tekrin::domain
