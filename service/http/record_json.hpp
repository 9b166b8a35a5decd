#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "domain/accounts.hpp"
#include "domain/messages.hpp"
#include "model/records.hpp"

// The JSON the interface reads for each record. A record's name is given in
// the request's language, with both languages under "translations".
namespace tekrin::http {

using domain::Language;
using nlohmann::json;

json toJson(const domain::Hospital& hospital, Language language);
json toJson(const domain::Organization& organization, Language language);
json toJson(const domain::EmergencyRoom& room, Language language);
json toJson(const domain::NearbyEmergencyRoom& nearby, Language language);
json toJson(const domain::Physician& physician, Language language);
json toJson(const domain::PhysicianName& physician, Language language);
json toJson(const domain::EmergencyCase& emergencyCase, Language language);
json toJson(const domain::Account& account, Language language);
json toJson(const domain::TokenPair& tokens);
json toJson(const domain::SignedIn& signedIn, Language language);
json toJson(const domain::SubscriptionStatus& status);
json toJson(const domain::PhysicianReport& report, Language language);
json toJson(const domain::PatientReport& report, Language language);
json toJson(const domain::HospitalReport& report, Language language);
// The emergency-room types list says which language it is in.
json typeListJson(const std::vector<domain::EmergencyRoomType>& types, Language language);
// A room's general report and an organization's overview carry the same
// figures under different keys.
json generalReportJson(const domain::CaseOverview& overview, Language language);
json overviewReportJson(const domain::CaseOverview& overview, Language language);

template <typename Item>
json listJson(const std::vector<Item>& items, Language language) {
  json list = json::array();
  for (const auto& item : items) list.push_back(toJson(item, language));
  return list;
}

}  // namespace tekrin::http
