/*
 * Checks that an account reaches only its own records, by sending real requests and comparing the
 * database before and after. SetUp builds two sides: the demo organization A with its rooms X and
 * Y, and a second organization B with a hospital and a room. The tests then use the token of one
 * side on the ids of the other, expecting 404 for a foreign record and 401 for a token from the
 * wrong area. The last two tests cover registration and the plan's limit on rooms, which need
 * organization B or the changed setting.
 */
#include "domain/credentials.hpp"
#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

// Demo data plus a second organization B with its own hospital, room "er-b",
// a physician and a case.
class Access : public ServiceTest {
 protected:
  // SetUp creates organization B through the public registration call, which answers 403 while
  // registration is closed.
  void adjust(ServerOptions& options) override { options.settings.open_registration = true; }

  void SetUp() override {
    // Must come first, because the lines below already use client_ and the database.
    ServiceTest::SetUp();
    auto created = client_->post(kOrganization + "/", {{"userName", "org-b"},
                                                       {"password", "org-b-password"},
                                                       {"name", "Second Group"},
                                                       {"nameAr", "المجموعة الثانية"}});
    // A fatal failure in SetUp keeps the test body from running, so no test works with ids left at
    // 0.
    ASSERT_EQ(created.status, 201) << created.body.dump();
    organization_b_ = created.body["data"]["id"];
    {
      // The hospital is inserted straight into the database. The inner block gives the connection
      // back before the next request is sent, and the new id is read on the connection that made
      // the insert.
      auto db = database().acquire();
      db->run(
          "INSERT INTO hospitals (organization_id, name_en, name_ar) VALUES (?, 'B Hospital', "
          "'مستشفى ب')",
          {organization_b_});
      hospital_b_ = db->last_insert_id();
    }
    token_b_ = client_->sign_in(kOrganization, "org-b", "org-b-password")["accessToken"];
    // Made with B's own token, since the same call with A's token is refused, as the first test
    // shows.
    auto room = client_->post(kOrganization + "/emergency-rooms",
                              {{"standardTypeId", 1},
                               {"userName", "er-b"},
                               {"password", "er-b-password"},
                               {"hospitalId", hospital_b_},
                               {"latitude", 21.5},
                               {"longitude", 39.2},
                               {"organizationId", organization_b_}},
                              token_b_);
    ASSERT_EQ(room.status, 201) << room.body.dump();
    room_b_ = room.body["data"]["id"];

    token_a_ = organization_token();
    // X and Y are both rooms of the demo data. They serve to test the border between two rooms, as
    // A and B do for two organizations.
    token_x_ = emergency_room_token("er-central");
    token_y_ = emergency_room_token("er-north");
    // Y gets a physician of its own, so that there is a record that X must not be able to see,
    // change or assign.
    auto physician = client_->post(
        kEmergencyRoom + "/physicians",
        {{"drName", "Dr. Y"}, {"specialtyName", "Emergency"}, {"hospitalId", 1}}, token_y_);
    ASSERT_EQ(physician.status, 201);
    physician_y_ = physician.body["data"]["id"];
    // Any case of room Y will do, so the first one is taken; the demo data must hold at least one.
    auto cases = client_->get(kEmergencyRoom + "/emergency-cases?limit=1", token_y_);
    case_y_ = cases.body["data"][0]["id"];
  }

  // Turns the tables that the refused calls aim at into one text, so a single comparison finds
  // added, removed and changed rows. Rows are ordered by id to make two snapshots comparable. A
  // change shows only in the listed columns, so a test that tries to write another column has to
  // add it here.
  std::string snapshot() {
    auto db = database().acquire();
    std::string text;
    for (const char* query : {"SELECT id, latitude, password_hash FROM emergency_rooms ORDER BY id",
                              "SELECT id, dr_name FROM physicians ORDER BY id",
                              "SELECT id, status, specialist_id FROM emergency_cases ORDER BY id",
                              "SELECT id, name_en FROM organizations ORDER BY id",
                              "SELECT id, name_en FROM hospitals ORDER BY id"}) {
      text += rows_text(*db, query);
    }
    return text;
  }

  std::int64_t organization_b_ = 0;
  std::int64_t hospital_b_ = 0;
  std::int64_t room_b_ = 0;
  std::int64_t physician_y_ = 0;
  std::int64_t case_y_ = 0;
  std::string token_a_, token_b_, token_x_, token_y_;
};

struct Refusal {
  std::string method;
  std::string path;
  // Null stands for a request without a body.
  json body;
};

// The expected answer is 404 rather than 403, so the caller does not learn that the id exists.
// Reads, changes, deletions and creations are all tried, because each has to check ownership for
// itself.
TEST_F(Access, OrganizationCannotReachAnotherOrganizationsRecords) {
  const auto before = snapshot();
  const std::string b = std::to_string(organization_b_);
  const std::string room = std::to_string(room_b_);
  // Every id in a request has to be checked, not just the one in the path. One creation names B's
  // hospital and the next pairs A's own hospital with B's organization id. The last row tries to
  // move A's own room 1 into B's hospital.
  const Refusal refusals[] = {
      {"PATCH", kOrganization + "/emergency-rooms/" + room, {{"latitude", 10.0}}},
      {"PATCH",
       kOrganization + "/emergency-rooms/" + room + "/password",
       {{"password", "taken-over-pass"}}},
      {"DELETE", kOrganization + "/emergency-rooms/" + room, nullptr},
      {"GET", kOrganization + "/reports/hospitals/" + std::to_string(hospital_b_), nullptr},
      {"GET", kOrganization + "/" + b, nullptr},
      {"PUT", kOrganization + "/" + b, {{"name", "Mine now"}}},
      {"DELETE", kOrganization + "/" + b, nullptr},
      {"POST", kOrganization + "/" + b + "/renew-subscription", {{"newPlanId", 3}}},
      {"GET", kOrganization + "/" + b + "/subscription-status", nullptr},
      {"POST",
       kOrganization + "/emergency-rooms",
       {{"standardTypeId", 1},
        {"userName", "sneaky-room"},
        {"password", "sneaky-password"},
        {"hospitalId", hospital_b_},
        {"latitude", 1.0},
        {"longitude", 1.0},
        {"organizationId", 0}}},
      {"POST",
       kOrganization + "/emergency-rooms",
       {{"standardTypeId", 1},
        {"userName", "sneaky-room"},
        {"password", "sneaky-password"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0},
        {"organizationId", organization_b_}}},
      {"PATCH", kOrganization + "/emergency-rooms/1", {{"hospitalId", hospital_b_}}},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.method + " " + refusal.path);
    // Dumping a null body would send the text "null", so it is turned into an empty string first.
    auto answer = client_->send(refusal.method, refusal.path,
                                refusal.body.is_null() ? "" : refusal.body.dump(), token_a_);
    expect_failure(answer, 404, "NOT_FOUND");
  }
  // A 404 alone would not reveal a write made before the refusal; the snapshot does.
  EXPECT_EQ(snapshot(), before);

  // B's records do not show in A's lists either.
  auto rooms = client_->get(kOrganization + "/emergency-rooms?limit=100", token_a_);
  for (const auto& r : rooms.body["data"]) EXPECT_NE(r["id"], room_b_);
  auto hospitals = client_->get(kOrganization + "/hospitals/names", token_a_);
  for (const auto& h : hospitals.body["data"]) EXPECT_NE(h["id"], hospital_b_);
  auto organizations = client_->get(kOrganization + "/?limit=100", token_a_);
  // The organization list shows the caller itself and nobody else, although B exists by now.
  ASSERT_EQ(organizations.body["data"].size(), 1u);
  EXPECT_EQ(organizations.body["data"][0]["userName"], "demo-org");
  // A record of someone else looks exactly like one that does not exist.
  auto missing = client_->send("DELETE", kOrganization + "/emergency-rooms/987654", "", token_a_);
  auto foreign = client_->send("DELETE", kOrganization + "/emergency-rooms/" + room, "", token_a_);
  // Whole error objects are compared, so neither the code nor the message may differ between an id
  // that is foreign and one that is unused.
  EXPECT_EQ(missing.body["error"], foreign.body["error"]);
}

TEST_F(Access, EmergencyRoomCannotReachAnotherRoomsPhysiciansOrCases) {
  const auto before = snapshot();
  const std::string physician = std::to_string(physician_y_);
  const std::string emergency_case = std::to_string(case_y_);
  // X's own case is needed for the row that changes it to use Y's physician: the case is allowed,
  // but the reference is not.
  auto own_cases = client_->get(kEmergencyRoom + "/emergency-cases?limit=1", token_x_);
  const std::string own_case = std::to_string(own_cases.body["data"][0]["id"].get<int>());
  const Refusal refusals[] = {
      {"PATCH", kEmergencyRoom + "/physicians/" + physician, {{"drName", "Taken"}}},
      {"DELETE", kEmergencyRoom + "/physicians/" + physician, nullptr},
      {"PATCH", kEmergencyRoom + "/emergency-cases/" + emergency_case, {{"status", "ADMITTED"}}},
      {"DELETE", kEmergencyRoom + "/emergency-cases/" + emergency_case, nullptr},
      {"PATCH", kEmergencyRoom + "/emergency-cases/" + own_case, {{"specialistId", physician_y_}}},
      {"GET", kEmergencyRoom + "/hospital/" + std::to_string(hospital_b_), nullptr},
      {"POST",
       kEmergencyRoom + "/physicians",
       {{"drName", "Dr. X"}, {"specialtyName", "Surgery"}, {"hospitalId", hospital_b_}}},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.method + " " + refusal.path);
    auto answer = client_->send(refusal.method, refusal.path,
                                refusal.body.is_null() ? "" : refusal.body.dump(), token_x_);
    expect_failure(answer, 404, "NOT_FOUND");
  }
  EXPECT_EQ(snapshot(), before);

  auto physicians = client_->get(kEmergencyRoom + "/physicians?limit=100", token_x_);
  // Room X signs in as er-central, whose id in the demo data is 1.
  for (const auto& p : physicians.body["data"]) EXPECT_EQ(p["emergencyRoomId"], 1);
  auto names = client_->get(kEmergencyRoom + "/physicians/names", token_x_);
  for (const auto& p : names.body["data"]) EXPECT_NE(p["id"], physician_y_);
  auto cases = client_->get(kEmergencyRoom + "/emergency-cases?limit=100", token_x_);
  for (const auto& c : cases.body["data"]) EXPECT_EQ(c["emergencyRoomId"], 1);
  // Rooms and hospitals of another organization stay out of every room list.
  auto rooms = client_->get(kEmergencyRoom + "/?limit=100", token_x_);
  for (const auto& r : rooms.body["data"]) EXPECT_NE(r["id"], room_b_);
  // The search is centred on the exact coordinates given to room B. Distance therefore cannot be
  // what hides it; only the organization can. The list must be empty, so no demo room lies within
  // the radius either.
  auto nearby =
      client_->get(kEmergencyRoom + "/nearby?latitude=21.5&longitude=39.2&radius=100", token_x_);
  EXPECT_TRUE(nearby.body["data"].empty());
  auto hospitals = client_->get(kEmergencyRoom + "/hospitals", token_x_);
  for (const auto& h : hospitals.body["data"]) EXPECT_NE(h["id"], hospital_b_);
}

// Here the answer is 401, not 404: the token itself does not count in the other area, so no record
// is looked up on its behalf. Tokens of both organizations and both rooms are tried.
TEST_F(Access, TokensOfOneAreaOpenNothingInTheOther) {
  const std::pair<std::string, std::string> crossings[] = {
      {kEmergencyRoom + "/physicians", token_a_},
      {kEmergencyRoom + "/emergency-cases", token_b_},
      {kEmergencyRoom + "/profile", token_a_},
      {kOrganization + "/emergency-rooms", token_x_},
      {kOrganization + "/hospitals/names", token_y_},
      {kOrganization + "/profile", token_x_},
  };
  for (const auto& [path, token] : crossings) {
    expect_failure(client_->get(path, token), 401, "UNAUTHORIZED");
  }
  // The same holds for a write with the id of a case that really exists.
  expect_failure(
      client_->send("DELETE", kEmergencyRoom + "/emergency-cases/" + std::to_string(case_y_), "",
                    token_a_),
      401, "UNAUTHORIZED");
}

TEST_F(Access, RegistrationIsClosedUnlessOpened) {
  // Registration was open while SetUp created B; the restart closes it for the request below. The
  // refusal has its own code, so a client can tell it from a missing permission.
  restart_with([](ServerOptions& options) { options.settings.open_registration = false; });
  auto refused =
      client_->post(kOrganization + "/",
                    {{"userName", "org-c"}, {"password", "org-c-password"}, {"name", "Third"}});
  expect_failure(refused, 403, "REGISTRATION_CLOSED");
}

TEST_F(Access, PlanLimitRefusesAnotherRoomInTheRequestLanguage) {
  // Organization B is on the basic plan: three rooms at most; it has one.
  for (int i = 0; i < 2; ++i) {
    // Creates er-b-0 and er-b-1, which together with the room from SetUp makes 1 + 2 = 3, exactly
    // the limit. Reaching the limit must still succeed.
    auto answer = client_->post(kOrganization + "/emergency-rooms",
                                {{"standardTypeId", 2},
                                 {"userName", "er-b-" + std::to_string(i)},
                                 {"password", "er-b-password"},
                                 {"hospitalId", hospital_b_},
                                 {"latitude", 21.5},
                                 {"longitude", 39.2},
                                 {"organizationId", organization_b_}},
                                token_b_);
    ASSERT_EQ(answer.status, 201);
  }
  // The same body is sent three times. The last attempt succeeds after the renewal, which proves
  // that only the plan stood in the way and that the two refusals left no account holding the name
  // "er-b-over".
  const json body = {{"standardTypeId", 2},
                     {"userName", "er-b-over"},
                     {"password", "er-b-password"},
                     {"hospitalId", hospital_b_},
                     {"latitude", 21.5},
                     {"longitude", 39.2},
                     {"organizationId", organization_b_}};
  // The appLanguage header changes only the message. The code stays the same in both languages, so
  // clients should test the code.
  auto english = client_->send("POST", kOrganization + "/emergency-rooms", body.dump(), token_b_,
                               {{"appLanguage", "en"}});
  expect_failure(english, 403, "EMERGENCY_ROOM_LIMIT_REACHED");
  EXPECT_EQ(english.body["error"]["message"],
            "The subscription plan allows at most 3 emergency rooms");
  auto arabic = client_->send("POST", kOrganization + "/emergency-rooms", body.dump(), token_b_,
                              {{"appLanguage", "ar"}});
  expect_failure(arabic, 403, "EMERGENCY_ROOM_LIMIT_REACHED");
  EXPECT_EQ(arabic.body["error"]["message"], "تسمح خطة الاشتراك بحد أقصى 3 من غرف الطوارئ");

  // Renewing onto a bigger plan lifts the limit.
  auto renewed =
      client_->post(kOrganization + "/" + std::to_string(organization_b_) + "/renew-subscription",
                    {{"newPlanId", 2}}, token_b_);
  ASSERT_EQ(renewed.status, 200);
  // The fourth room now fits, since the new plan allows 10.
  EXPECT_EQ(renewed.body["data"]["maxEmergencyRooms"], 10);
  EXPECT_EQ(client_->post(kOrganization + "/emergency-rooms", body, token_b_).status, 201);
}

}  // namespace
}  // namespace tekrin::testing
