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

json to_json(const domain::Hospital& hospital, Language language);
json to_json(const domain::Organization& organization, Language language);
json to_json(const domain::EmergencyRoom& room, Language language);
json to_json(const domain::NearbyEmergencyRoom& nearby, Language language);
json to_json(const domain::Physician& physician, Language language);
json to_json(const domain::PhysicianName& physician, Language language);
json to_json(const domain::EmergencyCase& emergency_case, Language language);
json to_json(const domain::Account& account, Language language);
json to_json(const domain::TokenPair& tokens);
json to_json(const domain::SignedIn& signed_in, Language language);
json to_json(const domain::SubscriptionStatus& status);
json to_json(const domain::PhysicianReport& report, Language language);
json to_json(const domain::PatientReport& report, Language language);
json to_json(const domain::HospitalReport& report, Language language);
// The emergency-room types list says which language it is in.
json type_list_json(const std::vector<domain::EmergencyRoomType>& types, Language language);
// A room's general report and an organization's overview carry the same
// figures under different keys.
json general_report_json(const domain::CaseOverview& overview, Language language);
json overview_report_json(const domain::CaseOverview& overview, Language language);

template <typename Item>
json list_json(const std::vector<Item>& items, Language language) {
  json list = json::array();
  for (const auto& item : items) list.push_back(to_json(item, language));
  return list;
}

}  // namespace tekrin::http
