#include "http/record_json.hpp"

#include <cmath>

#include "domain/calendar.hpp"
#include "domain/organizations.hpp"

namespace tekrin::http {
namespace {

template <typename T>
json nullable(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

const std::string& inLanguage(const domain::Names& names, Language language) {
  return language == Language::Arabic ? names.arabic : names.english;
}

json translations(const domain::Names& names) {
  return json::array({{{"language", "ar"}, {"name", names.arabic}},
                      {{"language", "en"}, {"name", names.english}}});
}

json personNames(const domain::PersonNames& names) {
  return json::array(
      {{{"language", "ar"}, {"firstName", names.firstArabic}, {"lastName", names.lastArabic}},
       {{"language", "en"}, {"firstName", names.firstEnglish}, {"lastName", names.lastEnglish}}});
}

json hospitalReference(const std::optional<domain::HospitalReference>& hospital,
                       Language language) {
  if (!hospital) return nullptr;
  return {{"id", hospital->id},
          {"name", inLanguage(hospital->name, language)},
          {"translations", translations(hospital->name)}};
}

json dailyCases(const std::vector<domain::DailyCases>& days, Language language) {
  json rows = json::array();
  for (const auto& day : days) {
    rows.push_back({{"day", domain::weekdayName(language, day.day)},
                    {"totalCases", day.totalCases},
                    {"totalAdmittedCases", day.admittedCases}});
  }
  return rows;
}

}  // namespace

json toJson(const domain::Hospital& hospital, Language language) {
  return {{"id", hospital.id},
          {"name", inLanguage(hospital.name, language)},
          {"translations", translations(hospital.name)},
          {"latitude", nullable(hospital.latitude)},
          {"longitude", nullable(hospital.longitude)},
          {"organizationId", hospital.organizationId}};
}

json toJson(const domain::Organization& organization, Language language) {
  json plan = nullptr;
  if (const auto& p = organization.subscriptionPlan) {
    plan = {{"id", p->id},
            {"name", inLanguage(p->name, language)},
            {"translations", translations(p->name)},
            {"maxEmergencyRooms", p->maxEmergencyRooms}};
  }
  const auto& expires = organization.subscriptionExpiresAt;
  return {{"id", organization.id},
          {"userName", organization.userName},
          {"name", inLanguage(organization.name, language)},
          {"translations", translations(organization.name)},
          {"email", nullable(organization.email)},
          {"phone", nullable(organization.phone)},
          {"subscriptionPlanId", nullable(organization.subscriptionPlanId)},
          {"subscriptionPlan", plan},
          {"subscriptionExpiresAt", expires ? json(domain::isoTime(*expires)) : json(nullptr)},
          {"hasSubscription", domain::hasSubscription(organization, domain::nowSeconds())},
          {"createdAt", domain::isoTime(organization.createdAt)}};
}

json toJson(const domain::EmergencyRoom& room, Language language) {
  return {{"id", room.id},
          {"userName", room.userName},
          {"organizationId", room.organizationId},
          {"standardTypeId", room.standardType.id},
          {"standardType",
           {{"id", room.standardType.id},
            {"name", inLanguage(room.standardType.name, language)},
            {"translations", translations(room.standardType.name)}}},
          {"hospitalId", room.hospitalId},
          {"hospital", hospitalReference(room.hospital, language)},
          {"latitude", room.latitude},
          {"longitude", room.longitude},
          {"createdAt", domain::isoTime(room.createdAt)}};
}

json toJson(const domain::NearbyEmergencyRoom& nearby, Language language) {
  auto record = toJson(nearby.room, language);
  record["distanceKm"] = std::round(nearby.distanceKm * 1000) / 1000;
  return record;
}

json toJson(const domain::Physician& physician, Language language) {
  return {{"id", physician.id},
          {"drName", physician.drName},
          {"specialtyName", physician.specialtyName},
          {"hospitalId", nullable(physician.hospitalId)},
          {"hospital", hospitalReference(physician.hospital, language)},
          {"emergencyRoomId", physician.emergencyRoomId},
          {"createdAt", domain::isoTime(physician.createdAt)}};
}

json toJson(const domain::PhysicianName& physician, Language) {
  return {{"id", physician.id},
          {"drName", physician.drName},
          {"specialtyName", physician.specialtyName}};
}

json toJson(const domain::EmergencyCase& emergencyCase, Language language) {
  json patient = nullptr;
  if (const auto& p = emergencyCase.patient) {
    patient = {{"id", p->id},
               {"nationalId", nullable(p->nationalId)},
               {"dateOfBirth", nullable(p->dateOfBirth)},
               {"translations", personNames(p->names)}};
  }
  json familyMember = nullptr;
  if (const auto& f = emergencyCase.familyMember) {
    familyMember = {
        {"id", f->id}, {"age", nullable(f->age)}, {"translations", personNames(f->names)}};
  }
  return {{"id", emergencyCase.id},
          {"status", domain::caseStatusName(emergencyCase.status)},
          {"specialistId", nullable(emergencyCase.specialistId)},
          {"specialist",
           emergencyCase.specialist ? toJson(*emergencyCase.specialist, language) : json(nullptr)},
          {"queueNumber", nullable(emergencyCase.queueNumber)},
          {"symptoms", nullable(emergencyCase.symptoms)},
          {"location", nullable(emergencyCase.location)},
          {"createdAt", domain::isoTime(emergencyCase.createdAt)},
          {"updatedAt", domain::isoTime(emergencyCase.updatedAt)},
          {"hospitalId", nullable(emergencyCase.hospitalId)},
          {"hospital", hospitalReference(emergencyCase.hospital, language)},
          {"emergencyRoomId", emergencyCase.emergencyRoomId},
          {"patient", patient},
          {"familyMember", familyMember}};
}

json toJson(const domain::Account& account, Language language) {
  return std::visit([language](const auto& record) { return toJson(record, language); }, account);
}

json toJson(const domain::TokenPair& tokens) {
  return {{"accessToken", tokens.accessToken},
          {"refreshToken", tokens.refreshToken},
          {"expiresIn", tokens.expiresInSeconds}};
}

json toJson(const domain::SignedIn& signedIn, Language language) {
  auto data = toJson(signedIn.tokens);
  data[signedIn.area == domain::Area::Organization ? "organization" : "emergencyRoom"] =
      signedIn.account ? toJson(*signedIn.account, language) : json(nullptr);
  return data;
}

json toJson(const domain::SubscriptionStatus& status) {
  return {
      {"organizationId", status.organizationId},
      {"subscriptionPlanId", nullable(status.subscriptionPlanId)},
      {"maxEmergencyRooms", status.maxEmergencyRooms},
      {"emergencyRoomCount", status.emergencyRoomCount},
      {"expiresAt", status.expiresAt ? json(domain::isoTime(*status.expiresAt)) : json(nullptr)},
      {"hasSubscription", status.hasSubscription},
      {"daysRemaining", status.daysRemaining}};
}

json toJson(const domain::PhysicianReport& report, Language language) {
  json chart = json::array();
  for (const auto& day : report.chart) {
    chart.push_back(
        {{"day", domain::weekdayName(language, day.day)}, {"totalPhysicians", day.added}});
  }
  return {{"totalPhysiciansThisAddedThisyear", report.addedThisYear},
          {"totalPhysiciansAddedThisWeek", report.addedThisWeek},
          {"totalPhysiciansAddedToday", report.addedToday},
          {"chartData", chart}};
}

json toJson(const domain::PatientReport& report, Language language) {
  return {{"totalPatientsForThisYear", report.patientsThisYear},
          {"totalPatientsForThisWeek", report.patientsThisWeek},
          {"totalPatientsCancelledThisWeek", report.cancelledThisWeek},
          {"chartData", dailyCases(report.chart, language)}};
}

json toJson(const domain::HospitalReport& report, Language language) {
  json rooms = json::array();
  for (const auto& room : report.rooms) {
    rooms.push_back({{"erId", room.roomId},
                     {"erName", inLanguage(room.typeName, language) + " - " + room.userName},
                     {"userName", room.userName},
                     {"totalCasesToday", room.casesToday},
                     {"totalPatientsWaitingInQueue", room.waitingInQueue},
                     {"totalCasesThisWeek", room.casesThisWeek}});
  }
  return {{"hospitalId", report.hospitalId}, {"erReports", rooms}};
}

json typeListJson(const std::vector<domain::EmergencyRoomType>& types, Language language) {
  json list = json::array();
  for (const auto& type : types) {
    list.push_back({{"id", type.id},
                    {"standardEmergencyRoomTypeId", type.id},
                    {"name", inLanguage(type.name, language)},
                    {"language", domain::languageCode(language)}});
  }
  return list;
}

json generalReportJson(const domain::CaseOverview& overview, Language language) {
  return {{"totalCasesToday", overview.casesToday},
          {"totalPatientsWaitingInQueueToday", overview.waitingInQueue},
          {"totalCasesThisWeek", overview.casesThisWeek},
          {"chartData", dailyCases(overview.chart, language)}};
}

json overviewReportJson(const domain::CaseOverview& overview, Language language) {
  return {{"overview",
           {{"totalCasesToday", overview.casesToday},
            {"totalPatientsWaitingInQueue", overview.waitingInQueue},
            {"totalCasesThisWeek", overview.casesThisWeek}}},
          {"combinedChartData", dailyCases(overview.chart, language)}};
}

}  // namespace tekrin::http
