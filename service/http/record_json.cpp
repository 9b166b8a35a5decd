/*
 * Turns domain records and reports into the JSON values the interface receives. Helpers in the
 * unnamed namespace set the shared conventions: an empty optional becomes null under a key that
 * stays present, and a translated name appears in the request's language and again in both. The
 * to_json overloads build on those helpers and on one another, so a sign-in answer is made from
 * the token object plus whatever record the account holds.
 */
#include "http/record_json.hpp"

#include <cmath>

#include "domain/calendar.hpp"
#include "domain/organizations.hpp"

namespace tekrin::http {
namespace {

// An empty optional gives null, which a reader can tell from 0 or an empty string. Both branches
// are json because the conditional needs one common type.
template <typename T>
json nullable(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// Languages other than Arabic get the English name. The result refers into names, so names must
// outlive its use.
const std::string& in_language(const domain::Names& names, Language language) {
  return language == Language::Arabic ? names.arabic : names.english;
}

// Arabic comes first whatever language was asked for. An inner list of key and value pairs becomes
// an object under nlohmann's brace rules.
json translations(const domain::Names& names) {
  return json::array({{{"language", "ar"}, {"name", names.arabic}},
                      {{"language", "en"}, {"name", names.english}}});
}

json person_names(const domain::PersonNames& names) {
  return json::array(
      {{{"language", "ar"}, {"firstName", names.first_arabic}, {"lastName", names.last_arabic}},
       {{"language", "en"}, {"firstName", names.first_english}, {"lastName", names.last_english}}});
}

// Gives null for a missing hospital, so callers pass the optional on untested.
json hospital_reference(const std::optional<domain::HospitalReference>& hospital,
                        Language language) {
  if (!hospital) return nullptr;
  return {{"id", hospital->id},
          {"name", in_language(hospital->name, language)},
          {"translations", translations(hospital->name)}};
}

json daily_cases(const std::vector<domain::DailyCases>& days, Language language) {
  // An explicit array makes an empty chart come out as [] instead of the null a default json would
  // give.
  json rows = json::array();
  for (const auto& day : days) {
    rows.push_back({{"day", domain::weekday_name(language, day.day)},
                    {"totalCases", day.total_cases},
                    {"totalAdmittedCases", day.admitted_cases}});
  }
  return rows;
}

}  // namespace

json to_json(const domain::Hospital& hospital, Language language) {
  return {{"id", hospital.id},
          {"name", in_language(hospital.name, language)},
          {"translations", translations(hospital.name)},
          {"latitude", nullable(hospital.latitude)},
          {"longitude", nullable(hospital.longitude)},
          {"organizationId", hospital.organization_id}};
}

json to_json(const domain::Organization& organization, Language language) {
  // The plan and its id come from separate optionals, so subscriptionPlanId can hold a value while
  // subscriptionPlan is null.
  json plan = nullptr;
  if (const auto& p = organization.subscription_plan) {
    plan = {{"id", p->id},
            {"name", in_language(p->name, language)},
            {"translations", translations(p->name)},
            {"maxEmergencyRooms", p->max_emergency_rooms}};
  }
  const auto& expires = organization.subscription_expires_at;
  // hasSubscription is worked out against the clock at the moment of writing, so the same record
  // can give different answers at different times.
  return {{"id", organization.id},
          {"userName", organization.user_name},
          {"name", in_language(organization.name, language)},
          {"translations", translations(organization.name)},
          {"email", nullable(organization.email)},
          {"phone", nullable(organization.phone)},
          {"subscriptionPlanId", nullable(organization.subscription_plan_id)},
          {"subscriptionPlan", plan},
          {"subscriptionExpiresAt", expires ? json(domain::iso_time(*expires)) : json(nullptr)},
          {"hasSubscription", domain::has_subscription(organization, domain::now_seconds())},
          {"createdAt", domain::iso_time(organization.created_at)}};
}

// The type id goes out twice, as standardTypeId and inside standardType, both from the same field.
// hospitalId has no null form, but hospital is null when the room carries no hospital record.
json to_json(const domain::EmergencyRoom& room, Language language) {
  return {{"id", room.id},
          {"userName", room.user_name},
          {"organizationId", room.organization_id},
          {"standardTypeId", room.standard_type.id},
          {"standardType",
           {{"id", room.standard_type.id},
            {"name", in_language(room.standard_type.name, language)},
            {"translations", translations(room.standard_type.name)}}},
          {"hospitalId", room.hospital_id},
          {"hospital", hospital_reference(room.hospital, language)},
          {"latitude", room.latitude},
          {"longitude", room.longitude},
          {"createdAt", domain::iso_time(room.created_at)}};
}

json to_json(const domain::NearbyEmergencyRoom& nearby, Language language) {
  // Starts from the plain room object, so a key added to a room's JSON shows up here too.
  auto record = to_json(nearby.room, language);
  // Rounds to three decimals: 1.23456 becomes 1234.56, then 1235, then 1.235.
  record["distanceKm"] = std::round(nearby.distance_km * 1000) / 1000;
  return record;
}

json to_json(const domain::Physician& physician, Language language) {
  return {{"id", physician.id},
          {"drName", physician.dr_name},
          {"specialtyName", physician.specialty_name},
          {"hospitalId", nullable(physician.hospital_id)},
          {"hospital", hospital_reference(physician.hospital, language)},
          {"emergencyRoomId", physician.emergency_room_id},
          {"createdAt", domain::iso_time(physician.created_at)}};
}

// The language is unnamed because nothing here is translated. It stays in the signature so that
// list_json, which calls to_json(item, language), also works with this record.
json to_json(const domain::PhysicianName& physician, Language) {
  return {{"id", physician.id},
          {"drName", physician.dr_name},
          {"specialtyName", physician.specialty_name}};
}

json to_json(const domain::EmergencyCase& emergency_case, Language language) {
  // patient and family_member start as null and are replaced only when the case has them, so both
  // keys are present either way. Their names go out in both languages, with none picked for the
  // request.
  json patient = nullptr;
  if (const auto& p = emergency_case.patient) {
    patient = {{"id", p->id},
               {"nationalId", nullable(p->national_id)},
               {"dateOfBirth", nullable(p->date_of_birth)},
               {"translations", person_names(p->names)}};
  }
  json family_member = nullptr;
  if (const auto& f = emergency_case.family_member) {
    family_member = {
        {"id", f->id}, {"age", nullable(f->age)}, {"translations", person_names(f->names)}};
  }
  return {{"id", emergency_case.id},
          {"status", domain::case_status_name(emergency_case.status)},
          {"specialistId", nullable(emergency_case.specialist_id)},
          {"specialist", emergency_case.specialist ? to_json(*emergency_case.specialist, language)
                                                   : json(nullptr)},
          {"queueNumber", nullable(emergency_case.queue_number)},
          {"symptoms", nullable(emergency_case.symptoms)},
          {"location", nullable(emergency_case.location)},
          {"createdAt", domain::iso_time(emergency_case.created_at)},
          {"updatedAt", domain::iso_time(emergency_case.updated_at)},
          {"hospitalId", nullable(emergency_case.hospital_id)},
          {"hospital", hospital_reference(emergency_case.hospital, language)},
          {"emergencyRoomId", emergency_case.emergency_room_id},
          {"patient", patient},
          {"familyMember", family_member}};
}

// std::visit calls the overload that fits the record held. A type added to the variant needs its
// own to_json taking a record and a language, or this stops compiling.
json to_json(const domain::Account& account, Language language) {
  return std::visit([language](const auto& record) { return to_json(record, language); }, account);
}

json to_json(const domain::TokenPair& tokens) {
  return {{"accessToken", tokens.access_token},
          {"refreshToken", tokens.refresh_token},
          {"expiresIn", tokens.expires_in_seconds}};
}

json to_json(const domain::SignedIn& signed_in, Language language) {
  // The account is added beside the tokens, not above them: an organization's answer holds
  // accessToken, refreshToken, expiresIn and organization. Without an account the last key is
  // still there, as null.
  auto data = to_json(signed_in.tokens);
  data[signed_in.area == domain::Area::Organization ? "organization" : "emergencyRoom"] =
      signed_in.account ? to_json(*signed_in.account, language) : json(nullptr);
  return data;
}

// has_subscription and days_remaining are passed on as the status holds them; unlike the
// organization record, nothing is worked out from the clock here.
json to_json(const domain::SubscriptionStatus& status) {
  return {
      {"organizationId", status.organization_id},
      {"subscriptionPlanId", nullable(status.subscription_plan_id)},
      {"maxEmergencyRooms", status.max_emergency_rooms},
      {"emergencyRoomCount", status.emergency_room_count},
      {"expiresAt", status.expires_at ? json(domain::iso_time(*status.expires_at)) : json(nullptr)},
      {"hasSubscription", status.has_subscription},
      {"daysRemaining", status.days_remaining}};
}

json to_json(const domain::PhysicianReport& report, Language language) {
  json chart = json::array();
  for (const auto& day : report.chart) {
    chart.push_back(
        {{"day", domain::weekday_name(language, day.day)}, {"totalPhysicians", day.added}});
  }
  // These keys are what a reader looks up, so even totalPhysiciansThisAddedThisyear has to keep
  // its exact spelling unless the readers change with it.
  return {{"totalPhysiciansThisAddedThisyear", report.added_this_year},
          {"totalPhysiciansAddedThisWeek", report.added_this_week},
          {"totalPhysiciansAddedToday", report.added_today},
          {"chartData", chart}};
}

json to_json(const domain::PatientReport& report, Language language) {
  return {{"totalPatientsForThisYear", report.patients_this_year},
          {"totalPatientsForThisWeek", report.patients_this_week},
          {"totalPatientsCancelledThisWeek", report.cancelled_this_week},
          {"chartData", daily_cases(report.chart, language)}};
}

json to_json(const domain::HospitalReport& report, Language language) {
  json rooms = json::array();
  for (const auto& room : report.rooms) {
    // erName joins the type name in the request's language to the user name: type Burns and user
    // er2 give "Burns - er2".
    rooms.push_back({{"erId", room.room_id},
                     {"erName", in_language(room.type_name, language) + " - " + room.user_name},
                     {"userName", room.user_name},
                     {"totalCasesToday", room.cases_today},
                     {"totalPatientsWaitingInQueue", room.waiting_in_queue},
                     {"totalCasesThisWeek", room.cases_this_week}});
  }
  return {{"hospitalId", report.hospital_id}, {"erReports", rooms}};
}

json type_list_json(const std::vector<domain::EmergencyRoomType>& types, Language language) {
  json list = json::array();
  for (const auto& type : types) {
    // Both id keys carry the same value, and the language code is repeated on each row.
    list.push_back({{"id", type.id},
                    {"standardEmergencyRoomTypeId", type.id},
                    {"name", in_language(type.name, language)},
                    {"language", domain::language_code(language)}});
  }
  return list;
}

// The queue count has Today in its key here but not in overview_report_json, so the two sets of
// keys can't be merged without changing the output.
json general_report_json(const domain::CaseOverview& overview, Language language) {
  return {{"totalCasesToday", overview.cases_today},
          {"totalPatientsWaitingInQueueToday", overview.waiting_in_queue},
          {"totalCasesThisWeek", overview.cases_this_week},
          {"chartData", daily_cases(overview.chart, language)}};
}

// The counts sit one level down, under overview, while the chart stays at the top level.
json overview_report_json(const domain::CaseOverview& overview, Language language) {
  return {{"overview",
           {{"totalCasesToday", overview.cases_today},
            {"totalPatientsWaitingInQueue", overview.waiting_in_queue},
            {"totalCasesThisWeek", overview.cases_this_week}}},
          {"combinedChartData", daily_cases(overview.chart, language)}};
}

}  // namespace tekrin::http
