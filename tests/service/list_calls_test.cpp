/*
 * These tests read the service's list endpoints and check paging, filters, ordering and language.
 * Each test fetches a token for the area it calls, sends GET requests through client_ and compares
 * the JSON with the fixture's data, which the tests expect to hold 5 emergency rooms, 5 physicians
 * and 30 cases. Several filter tests first load the whole list in one large page, count the
 * matching records themselves and then hold the filtered answer to that count. Changing the
 * fixture's data therefore means revisiting the fixed numbers and names here.
 */
#include <set>

#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

class ListCalls : public ServiceTest {};

// One paged endpoint: area and path are joined into the URL, and organization_caller picks which
// of the two tokens goes with it, since each area is called with its own kind of account.
struct ListCall {
  const char* area;
  const char* path;
  bool organization_caller;
};

TEST_F(ListCalls, EveryPagedListAnswersTheEnvelopeWithPagination) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  const ListCall calls[] = {
      {"/api/organization", "/emergency-rooms", true},
      {"/api/organization", "/", true},
      {"/api/emergency-room", "/physicians", false},
      {"/api/emergency-room", "/emergency-cases", false},
      {"/api/emergency-room", "/", false},
  };
  for (const auto& call : calls) {
    SCOPED_TRACE(std::string(call.area) + call.path);
    const auto& token = call.organization_caller ? organization : room;
    const std::string base = std::string(call.area) + call.path;
    const std::string separator = base.back() == '/' ? "?" : "?";

    auto first = client_->get(base, token);
    expect_paged(first, 1, 10);
    // value() gives 0 when total_count is absent, so the assertion below also stops the test on a
    // missing count. An empty list would make the page walk further down prove nothing.
    const auto total = first.body["meta"]["pagination"].value("total_count", 0);
    ASSERT_GT(total, 0);

    // Only the envelope and the page numbers are checked here, because a list with one or two
    // records has nothing on its second page.
    auto second = client_->get(base + separator + "page=2&limit=2", token);
    expect_paged(second, 2, 2);

    // A page past the end is a normal, successful answer with empty data, not an error.
    auto beyond = client_->get(base + separator + "page=99999&limit=10", token);
    expect_paged(beyond, 99999, 10);
    EXPECT_TRUE(beyond.body["data"].empty());

    // Walking all pages of size 3 yields every record once.
    std::set<std::int64_t> seen;
    // Rounds up, so a partly filled last page is visited too: 5 records give (5 + 2) / 3 = 2
    // pages, 30 give 32 / 3 = 10.
    const auto pages = (total + 2) / 3;
    for (std::int64_t page = 1; page <= pages; ++page) {
      auto answer =
          client_->get(base + separator + "page=" + std::to_string(page) + "&limit=3", token);
      expect_paged(answer, page, 3);
      for (const auto& record : answer.body["data"]) seen.insert(record["id"].get<std::int64_t>());
    }
    // The set drops repeated ids, so a record that shows up on two pages in place of another
    // leaves the set smaller than total.
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), total);
  }
}

TEST_F(ListCalls, UnpagedListsAnswerAnArrayInTheEnvelope) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  // Each path travels with the token of its own area. The 60-day threshold matters: the default
  // threshold finds no expiring subscription, and the check for non-empty data would fail.
  const std::pair<std::string, std::string> calls[] = {
      {kOrganization + "/hospitals/names", organization},
      {kOrganization + "/emergency-room-types?lang=en", organization},
      {kOrganization + "/expiring-subscriptions?daysThreshold=60", organization},
      {kEmergencyRoom + "/hospitals", room},
      {kEmergencyRoom + "/physicians/names", room},
      {kEmergencyRoom + "/hospital/2", room},
      {kEmergencyRoom + "/nearby?latitude=24.7136&longitude=46.6753", room},
  };
  for (const auto& [path, token] : calls) {
    SCOPED_TRACE(path);
    auto answer = client_->get(path, token);
    EXPECT_EQ(answer.status, 200);
    expect_envelope(answer, true);
    ASSERT_TRUE(answer.body["data"].is_array());
    EXPECT_FALSE(answer.body["data"].empty());
  }
}

TEST_F(ListCalls, UserNameFilterMatchesAnyPartIgnoringCaseAndTakesWildcardsLiterally) {
  const auto token = organization_token();
  // "CENT" is neither the start of er-central nor in its case, so the match must be on any part
  // and ignore case.
  auto answer =
      client_->get(kOrganization + "/emergency-rooms?page=1&limit=10&userName=CENT", token);
  expect_paged(answer, 1, 10);
  ASSERT_EQ(answer.body["data"].size(), 1u);
  EXPECT_EQ(answer.body["data"][0]["userName"], "er-central");

  // %25 is an encoded percent sign. Percent and underscore are wildcards in SQL LIKE, so without
  // escaping "%" and "_" would match every non-empty name and "er%" every name starting with er.
  // No user name contains these characters, so the right count is 0.
  for (const char* literal : {"%25", "_", "er%25"}) {
    auto none = client_->get(kOrganization + "/emergency-rooms?userName=" + literal, token);
    EXPECT_EQ(none.body["meta"]["pagination"]["total_count"], 0) << literal;
  }
  // An empty value means no filter rather than a search for an empty name, so all five rooms come
  // back.
  auto all = client_->get(kOrganization + "/emergency-rooms?userName=", token);
  EXPECT_EQ(all.body["meta"]["pagination"]["total_count"], 5);
}

TEST_F(ListCalls, PhysicianFiltersNarrowTheList) {
  const auto token = emergency_room_token();
  // A limit of 50 is well above the 5 physicians, so this one page is the full list from which the
  // expected counts are taken.
  auto all = client_->get(kEmergencyRoom + "/physicians?page=1&limit=50", token);
  const auto total = all.body["meta"]["pagination"].value("total_count", 0);
  ASSERT_EQ(total, 5);

  // Pairs a query with a predicate that states the same filter in C++. The predicate is applied to
  // the full list for the expected count and to the filtered answer to catch strays.
  struct Case {
    std::string query;
    std::function<bool(const json&)> keeps;
  };
  const Case cases[] = {
      {"drName=layla", [](const json& p) { return p["drName"] == "Dr. Layla Al-Faisal"; }},
      {"drName=al-",
       [](const json& p) {
         // The query says "al-" in lower case while this search is case-sensitive for "Al-", so
         // the two agree only if the service ignores case.
         return p["drName"].get<std::string>().find("Al-") != std::string::npos;
       }},
      {"specialtyName=CARDIO", [](const json& p) { return p["specialtyName"] == "Cardiology"; }},
      {"hospitalId=1", [](const json& p) { return p["hospitalId"] == 1; }},
      {"drName=%D8%B3%D9%84%D9%85%D8%A7%D9%86",  // Arabic text "سلمان"
       [](const json& p) { return p["drName"] == "د. سلمان العتيبي"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    auto answer = client_->get(kEmergencyRoom + "/physicians?page=1&limit=50&" + c.query, token);
    expect_paged(answer, 1, 50);
    std::int64_t expected = 0;
    for (const auto& physician : all.body["data"]) expected += c.keeps(physician) ? 1 : 0;
    // Without this, a predicate that matches nobody would agree with a filter that returns
    // nothing, and the case would pass without testing anything.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(answer.body["meta"]["pagination"]["total_count"], expected);
    for (const auto& physician : answer.body["data"]) EXPECT_TRUE(c.keeps(physician));
  }
}

TEST_F(ListCalls, CaseFiltersByStatusAndHospital) {
  const auto token = emergency_room_token();
  auto all = client_->get(kEmergencyRoom + "/emergency-cases?page=1&limit=100", token);
  ASSERT_EQ(all.body["meta"]["pagination"]["total_count"], 30);
  for (const char* status : {"WAITING_INSIDE", "ADMITTED", "AWAITING_RESPONSE", "CANCELLED"}) {
    SCOPED_TRACE(status);
    std::int64_t expected = 0;
    // The expected count may be 0 for a status that no case has; the answer must then be empty as
    // well.
    for (const auto& c : all.body["data"]) expected += c["status"] == status ? 1 : 0;
    auto answer =
        client_->get(kEmergencyRoom + "/emergency-cases?page=1&limit=100&status=" + status, token);
    expect_paged(answer, 1, 100);
    EXPECT_EQ(answer.body["meta"]["pagination"]["total_count"], expected);
    for (const auto& c : answer.body["data"]) EXPECT_EQ(c["status"], status);
  }
  // er-central's cases are registered at its own hospital (2).
  auto own = client_->get(kEmergencyRoom + "/emergency-cases?hospitalId=2", token);
  EXPECT_EQ(own.body["meta"]["pagination"]["total_count"], 30);
  auto other = client_->get(kEmergencyRoom + "/emergency-cases?hospitalId=1", token);
  EXPECT_EQ(other.body["meta"]["pagination"]["total_count"], 0);
}

TEST_F(ListCalls, CasesCarryPeopleInBothLanguagesNewestFirst) {
  const auto token = emergency_room_token();
  auto answer = client_->get(kEmergencyRoom + "/emergency-cases?page=1&limit=100", token);
  // Sorts after any timestamp that starts with an earlier four-digit year, so the first case
  // passes. Timestamps are compared as text, and equal ones are allowed next to each other.
  std::string previous = "9999";
  bool saw_family_member = false;
  for (const auto& c : answer.body["data"]) {
    const auto created = c["createdAt"].get<std::string>();
    EXPECT_LE(created, previous);
    previous = created;
    ASSERT_TRUE(c["patient"].is_object());
    std::set<std::string> languages;
    for (const auto& t : c["patient"]["translations"]) languages.insert(t["language"]);
    EXPECT_EQ(languages, (std::set<std::string>{"ar", "en"}));
    if (c["familyMember"].is_object()) {
      saw_family_member = true;
      EXPECT_TRUE(c["familyMember"]["age"].is_number());
    }
    const auto status = c["status"].get<std::string>();
    // A queue number is required only while a patient waits; for other statuses nothing is
    // asserted about it.
    if (status == "WAITING_INSIDE" || status == "WAITING_OUTSIDE") {
      EXPECT_TRUE(c["queueNumber"].is_number()) << c.dump();
    }
  }
  // Guards the age check above, which would be skipped silently if no case had a family member.
  EXPECT_TRUE(saw_family_member);
}

TEST_F(ListCalls, EmergencyRoomListFiltersByHospitalAndName) {
  const auto token = emergency_room_token();
  auto by_hospital = client_->get(kEmergencyRoom + "/?page=1&limit=10&hospitalId=1", token);
  expect_paged(by_hospital, 1, 10);
  // Collected in a set because the order of the rooms is not part of this check.
  std::set<std::string> names;
  for (const auto& room : by_hospital.body["data"]) names.insert(room["userName"]);
  EXPECT_EQ(names, (std::set<std::string>{"er-north", "er-maternity"}));

  auto by_name = client_->get(kEmergencyRoom + "/?page=1&limit=10&name=PEDIATRIC", token);
  ASSERT_EQ(by_name.body["data"].size(), 1u);
  EXPECT_EQ(by_name.body["data"][0]["userName"], "er-pediatrics");
}

TEST_F(ListCalls, NearbyKeepsRoomsWithinTheRadiusNearestFirst) {
  const auto token = emergency_room_token();
  auto near =
      client_->get(kEmergencyRoom + "/nearby?latitude=24.7136&longitude=46.6753&radius=2", token);
  ASSERT_EQ(near.status, 200);
  ASSERT_EQ(near.body["data"].size(), 2u);
  // Order counts here: the nearer room must come first. The wider radius below brings in all five
  // rooms.
  EXPECT_EQ(near.body["data"][0]["userName"], "er-central");
  EXPECT_EQ(near.body["data"][1]["userName"], "er-pediatrics");
  auto far =
      client_->get(kEmergencyRoom + "/nearby?latitude=24.7136&longitude=46.6753&radius=50", token);
  EXPECT_EQ(far.body["data"].size(), 5u);
}

TEST_F(ListCalls, OrganizationListFilters) {
  const auto token = organization_token();
  // The second query is percent-encoded Arabic text, so the name filter has to find the
  // organization by its Arabic name as well as its English one.
  const std::pair<std::string, int> cases[] = {
      {"name=riyadh", 1},           {"name=%D8%A7%D9%84%D8%B1%D9%8A%D8%A7%D8%B6", 1},
      {"name=nobody", 0},           {"subscriptionPlanId=2", 1},
      {"subscriptionPlanId=1", 0},  {"hasSubscription=true", 1},
      {"hasSubscription=false", 0},
  };
  for (const auto& [query, expected] : cases) {
    auto answer = client_->get(kOrganization + "/?page=1&limit=10&" + query, token);
    expect_paged(answer, 1, 10);
    EXPECT_EQ(answer.body["meta"]["pagination"]["total_count"], expected) << query;
  }
  // Together the three calls bracket one subscription: it ends later than 7 days from now but
  // within 60, and the default threshold is too short to reach it.
  auto soon = client_->get(kOrganization + "/expiring-subscriptions?daysThreshold=7", token);
  EXPECT_TRUE(soon.body["data"].empty());
  auto later = client_->get(kOrganization + "/expiring-subscriptions", token);
  EXPECT_TRUE(later.body["data"].empty());
  auto wide = client_->get(kOrganization + "/expiring-subscriptions?daysThreshold=60", token);
  EXPECT_EQ(wide.body["data"].size(), 1u);
}

TEST_F(ListCalls, LanguageChoosesTheTextsTheServiceWrites) {
  const auto token = organization_token();
  // The type list takes its language from the lang parameter, while the reports and errors below
  // take it from the appLanguage header.
  auto arabic_types = client_->get(kOrganization + "/emergency-room-types?lang=ar", token);
  EXPECT_EQ(arabic_types.body["data"][0]["name"], "طوارئ عامة");
  EXPECT_EQ(arabic_types.body["data"][0]["standardEmergencyRoomTypeId"], 1);
  auto english_types = client_->get(kOrganization + "/emergency-room-types?lang=en", token);
  EXPECT_EQ(english_types.body["data"][0]["name"], "General Emergency");

  auto arabic =
      client_->send("GET", kOrganization + "/reports", "", token, {{"appLanguage", "ar"}});
  auto english =
      client_->send("GET", kOrganization + "/reports", "", token, {{"appLanguage", "en"}});
  const std::set<std::string> arabic_days = {"الأحد",  "الاثنين", "الثلاثاء", "الأربعاء",
                                             "الخميس", "الجمعة",  "السبت"};
  // The assertion also makes index 6, the last of the seven days, valid for the comparison below.
  ASSERT_EQ(arabic.body["data"]["combinedChartData"].size(), 7u);
  for (const auto& row : arabic.body["data"]["combinedChartData"]) {
    EXPECT_TRUE(arabic_days.count(row["day"].get<std::string>())) << row.dump();
  }
  EXPECT_NE(english.body["data"]["combinedChartData"][6]["day"],
            arabic.body["data"]["combinedChartData"][6]["day"]);

  auto arabic_error = client_->send("GET", kOrganization + "/emergency-rooms/1", "", token,
                                    {{"appLanguage", "ar"}});
  auto english_error = client_->send("DELETE", kOrganization + "/emergency-rooms/999", "", token,
                                     {{"appLanguage", "en"}});
  EXPECT_EQ(english_error.body["error"]["message"], "Emergency room not found");
  auto arabic_not_found = client_->send("DELETE", kOrganization + "/emergency-rooms/999", "", token,
                                        {{"appLanguage", "ar"}});
  EXPECT_EQ(arabic_not_found.body["error"]["message"], "لم يتم العثور على غرفة الطوارئ");
  EXPECT_EQ(arabic_error.status, 405);
}

}  // namespace
}  // namespace tekrin::testing
