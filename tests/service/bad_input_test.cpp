/*
 * Sends malformed, mistyped and out-of-range requests and checks that each gets a precise error
 * and leaves the database as it was. write_calls lists the write requests with a body each one
 * accepts; the tests spoil that body in one way at a time, so the error can only come from what
 * was changed. Most tests that expect refusals fetch their tokens, take a snapshot, send the
 * requests and compare a second snapshot at the end. The last two tests cover the other side:
 * unusual text is stored as it is, and a partial update touches only what was sent.
 */
#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

// Unlike the access tests, this fixture leaves the registration setting alone, and one of the
// cases below relies on registration being closed.
class BadInput : public ServiceTest {
 protected:
  // Gathers the columns that the write calls can change into one text, ordered so that two
  // snapshots compare. The last query counts the sessions that are not revoked, so a refused
  // password change that still ended sessions would show. Tests must fetch their tokens before the
  // first snapshot, because a sign-in between the two could change that count.
  std::string snapshot() {
    auto db = database().acquire();
    std::string text;
    for (const char* query : {
             "SELECT id, user_name, standard_type_id, hospital_id, latitude, longitude, "
             "password_hash FROM emergency_rooms ORDER BY id",
             "SELECT id, dr_name, specialty_name, hospital_id FROM physicians ORDER BY id",
             "SELECT id, status, specialist_id, queue_number FROM emergency_cases ORDER BY id",
             "SELECT id, name_en, name_ar, password_hash, subscription_plan_id, "
             "subscription_expires_at FROM organizations ORDER BY id",
             "SELECT count(*) FROM sessions WHERE revoked_at IS NULL",
         }) {
      text += rows_text(*db, query);
    }
    return text;
  }
};

struct WriteCall {
  std::string method;
  std::string path;
  // Selects the token: true sends the organization's, false the emergency room's.
  bool organization;
  json valid;  // a body the call accepts, from which each bad body departs
};

std::string long_text(std::size_t characters) { return std::string(characters, 'x'); }

// The order matters, because the test for required fields picks entries 0 and 6 by index. Add new
// calls at the end. The bodies use ids from the demo data, and the change of password needs the
// demo organization's current one.
std::vector<WriteCall> write_calls() {
  return {
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "er-new"},
        {"password", "er-new-password"},
        {"hospitalId", 1},
        {"latitude", 24.7},
        {"longitude", 46.6},
        {"organizationId", 1}}},
      {"PATCH",
       kOrganization + "/emergency-rooms/1",
       true,
       {{"standardTypeId", 2}, {"hospitalId", 1}, {"latitude", 24.7}, {"longitude", 46.6}}},
      {"PATCH",
       kOrganization + "/emergency-rooms/1/password",
       true,
       {{"password", "Another-pass-1"}}},
      {"PUT",
       kOrganization + "/change-password",
       true,
       {{"oldPassword", "demo-org-password"}, {"newPassword", "Another-pass-1"}}},
      {"PUT", kOrganization + "/1", true, {{"name", "Renamed"}}},
      {"POST", kOrganization + "/1/renew-subscription", true, {{"newPlanId", 3}}},
      {"POST",
       kEmergencyRoom + "/physicians",
       false,
       {{"drName", "Dr. New"}, {"specialtyName", "Surgery"}, {"hospitalId", 1}}},
      {"PATCH",
       kEmergencyRoom + "/physicians/1",
       false,
       {{"drName", "Dr. Renamed"}, {"specialtyName", "Surgery"}, {"hospitalId", 1}}},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"specialistId", 1}, {"status", "ADMITTED"}, {"queueNumber", 3}}},
  };
}

TEST_F(BadInput, MalformedOrOversizedBodiesChangeNothing) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  // 100,000 brackets opened and closed make 200,000 bytes, well under the 1 MiB limit, so this
  // body is not refused for its size. It is valid JSON and has to be answered like any other
  // array, without exhausting the stack.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  struct Body {
    std::string name;
    std::string text;
    int status;
    std::string code;
  };
  // Text that does not parse gives INVALID_JSON; text that parses but is not an object gives
  // VALIDATION_ERROR. The "over 1 MiB" body has 1,048,576 letters plus 14 bytes around them. It
  // would parse, so only its size can earn the 413.
  const Body bodies[] = {
      {"truncated", "{\"drName\": \"Dr", 400, "INVALID_JSON"},
      {"empty", "", 400, "INVALID_JSON"},
      {"not json", "drName=Dr.+X", 400, "INVALID_JSON"},
      {"trailing garbage", "{} {}", 400, "INVALID_JSON"},
      {"invalid utf-8", "{\"drName\": \"\xff\xfe\"}", 400, "INVALID_JSON"},
      {"array", "[1, 2, 3]", 400, "VALIDATION_ERROR"},
      {"null", "null", 400, "VALIDATION_ERROR"},
      {"deeply nested", deep, 400, "VALIDATION_ERROR"},
      {"over 1 MiB", "{\"drName\": \"" + std::string(1024 * 1024, 'a') + "\"}", 413,
       "PAYLOAD_TOO_LARGE"},
  };
  const auto before = snapshot();
  for (const auto& call : write_calls()) {
    // Each body is sent to each call, 9 times 9 requests, because one call that skipped the shared
    // checks would otherwise go unnoticed.
    for (const auto& body : bodies) {
      SCOPED_TRACE(call.method + " " + call.path + " with " + body.name);
      auto answer =
          client_->send(call.method, call.path, body.text, call.organization ? organization : room);
      // The expected answer does not depend on the call: the body is judged before anything
      // specific to the path.
      expect_failure(answer, body.status, body.code);
    }
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BadInput, WrongTypesMissingFieldsAndLongTextsAreRefusedNamingTheField) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  const auto before = snapshot();
  for (const auto& call : write_calls()) {
    // Walks the fields of the accepted body, so a field added to write_calls is tested here
    // without further work.
    for (const auto& [field, value] : call.valid.items()) {
      // Each field in turn: a wrong type, and for texts an overlong value.
      std::vector<json> wrongs = {value.is_string() ? json(12345) : json("12345"),
                                  json::array({value}), json::object()};
      // Only for whole-number fields. latitude and longitude hold 24.7 and 46.6 and accept
      // fractions, so 1.5 would not be wrong for them.
      if (value.is_number_integer()) wrongs.push_back(1.5);
      // 100,000 characters stay below the limit for the whole body, so the refusal must come from
      // the limit of the field.
      if (value.is_string()) wrongs.push_back(long_text(100000));
      for (const auto& wrong : wrongs) {
        // A fresh copy each time, so exactly one field is wrong and the message can be expected to
        // name it.
        auto body = call.valid;
        body[field] = wrong;
        // Cut to 40 characters, or a failure would print the whole overlong text.
        SCOPED_TRACE(call.method + " " + call.path + " " + field + "=" +
                     wrong.dump().substr(0, 40));
        auto answer = client_->send(call.method, call.path, body.dump(),
                                    call.organization ? organization : room);
        expect_failure(answer, 400, "VALIDATION_ERROR");
        // A general error is not enough: the message has to contain the name of the field as the
        // client sent it.
        EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(field), std::string::npos)
            << answer.body.dump();
      }
    }
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BadInput, RequiredFieldsOfCreationsAndSignInMustBePresent) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  const auto before = snapshot();
  struct Creation {
    std::string path;
    std::string token;
    json valid;
    // Fields the creation cannot do without. organizationId is in the accepted body for emergency
    // rooms but not in their list, since a room can be created without it.
    std::vector<std::string> required;
  };
  const Creation creations[] = {
      {kOrganization + "/emergency-rooms",
       organization,
       write_calls()[0].valid,
       {"standardTypeId", "userName", "password", "hospitalId", "latitude", "longitude"}},
      {kEmergencyRoom + "/physicians",
       room,
       write_calls()[6].valid,
       {"drName", "specialtyName", "hospitalId"}},
      {kOrganization + "/auth/login",
       "",
       {{"userName", "demo-org"}, {"password", "x"}},
       {"userName", "password"}},
      {kEmergencyRoom + "/auth/login",
       "",
       {{"userName", "er-central"}, {"password", "x"}},
       {"userName", "password"}},
      {kOrganization + "/auth/refresh-token", "", {{"refreshToken", "x"}}, {"refreshToken"}},
      {kEmergencyRoom + "/refresh-token", "", {{"refreshToken", "x"}}, {"refreshToken"}},
  };
  for (const auto& creation : creations) {
    for (const auto& field : creation.required) {
      SCOPED_TRACE(creation.path + " without " + field);
      auto body = creation.valid;
      // A missing field and one set to null are both tried. Both are refused, but the exact
      // message is checked only for the missing one.
      body.erase(field);
      auto answer = client_->send("POST", creation.path, body.dump(), creation.token);
      expect_failure(answer, 400, "VALIDATION_ERROR");
      EXPECT_EQ(answer.body["error"]["message"], field + " is required");
      body[field] = nullptr;
      expect_failure(client_->send("POST", creation.path, body.dump(), creation.token), 400,
                     "VALIDATION_ERROR");
    }
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BadInput, ValuesOutsideTheRulesAreRefused) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  const auto before = snapshot();
  // One request that is well formed but breaks a rule, with the answer it has to get.
  struct Case {
    std::string method;
    std::string path;
    bool organization;
    json body;
    // 400 means the value itself breaks a rule, 404 that a valid id names no record, 409 that a
    // user name is taken, and 403 that registration is closed.
    int status;
    std::string code;
  };
  // Values are chosen close to a limit where there is one: queueNumber 0, latitude 90.000001,
  // longitude -180.5. The queue number 18446744073709551615 is 2^64 - 1, which would turn into -1
  // if it were forced into a signed 64-bit integer. Status names are case-sensitive, but user
  // names are not: "ER-CENTRAL" clashes with "er-central". "demo-org" clashes too, so rooms and
  // organizations share one set of names.
  const Case cases[] = {
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"status", "AWAITING_RESPONSE"}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"status", "admitted"}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"queueNumber", 0}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"queueNumber", -4}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"specialistId", 0}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"queueNumber", 18446744073709551615ull}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/1",
       false,
       {{"specialistId", 987654}},
       404,
       "NOT_FOUND"},
      {"PATCH",
       kEmergencyRoom + "/emergency-cases/987654",
       false,
       {{"status", "ADMITTED"}},
       404,
       "NOT_FOUND"},
      {"PATCH", kEmergencyRoom + "/physicians/1", false, {{"drName", ""}}, 400, "VALIDATION_ERROR"},
      {"PATCH",
       kEmergencyRoom + "/physicians/1",
       false,
       {{"hospitalId", 987654}},
       404,
       "NOT_FOUND"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "er-central"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0}},
       409,
       "USERNAME_TAKEN"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "ER-CENTRAL"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0}},
       409,
       "USERNAME_TAKEN"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "demo-org"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0}},
       409,
       "USERNAME_TAKEN"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "ab"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0}},
       400,
       "VALIDATION_ERROR"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "er-new"},
        {"password", "short"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0}},
       400,
       "VALIDATION_ERROR"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 99},
        {"userName", "er-new"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", 1.0}},
       400,
       "VALIDATION_ERROR"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "er-new"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 90.000001},
        {"longitude", 1.0}},
       400,
       "VALIDATION_ERROR"},
      {"POST",
       kOrganization + "/emergency-rooms",
       true,
       {{"standardTypeId", 1},
        {"userName", "er-new"},
        {"password", "long-enough-pw"},
        {"hospitalId", 1},
        {"latitude", 1.0},
        {"longitude", -180.5}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kOrganization + "/emergency-rooms/1",
       true,
       {{"latitude", 1e308}},
       400,
       "VALIDATION_ERROR"},
      {"PATCH",
       kOrganization + "/emergency-rooms/1/password",
       true,
       {{"password", "1234567"}},
       400,
       "VALIDATION_ERROR"},
      {"POST",
       kOrganization + "/1/renew-subscription",
       true,
       {{"newPlanId", 77}},
       400,
       "VALIDATION_ERROR"},
      {"POST",
       kOrganization + "/",
       true,
       {{"userName", "org-x"}, {"password", "org-x-password"}, {"name", "X"}},
       403,
       "REGISTRATION_CLOSED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body.dump());
    expect_failure(
        client_->send(c.method, c.path, c.body.dump(), c.organization ? organization : room),
        c.status, c.code);
  }
  // Some of these requests carry valid fields beside the bad one, so this also proves that no part
  // of a refused request was stored.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BadInput, BadQueryParametersAreRefused) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  // The flag picks the token, as in write_calls. The page 99999999999999999999 is too big for 64
  // bits and must be refused, not wrapped. "nan" is text that many number parsers accept, and
  // latitude 95 is a number but not a place. The escaped hospitalId reads "1' OR 1=1": it begins
  // with a digit, so a parser that stopped at the first bad character would take it as 1.
  const std::pair<std::string, bool> paths[] = {
      {kOrganization + "/emergency-rooms?page=0", true},
      {kOrganization + "/emergency-rooms?page=-1", true},
      {kOrganization + "/emergency-rooms?page=abc", true},
      {kOrganization + "/emergency-rooms?limit=1.5", true},
      {kOrganization + "/emergency-rooms?limit=100000", true},
      {kOrganization + "/emergency-rooms?page=99999999999999999999", true},
      {kOrganization + "/emergency-room-types?lang=fr", true},
      {kOrganization + "/?hasSubscription=maybe", true},
      {kOrganization + "/expiring-subscriptions?daysThreshold=-1", true},
      {kEmergencyRoom + "/emergency-cases?status=UNKNOWN", false},
      {kEmergencyRoom + "/emergency-cases?hospitalId=one", false},
      {kEmergencyRoom + "/physicians?hospitalId=1%27%20OR%201%3D1", false},
      {kEmergencyRoom + "/nearby?latitude=24.7", false},
      {kEmergencyRoom + "/nearby?latitude=north&longitude=46", false},
      {kEmergencyRoom + "/nearby?latitude=95&longitude=46", false},
      {kEmergencyRoom + "/nearby?latitude=24&longitude=46&radius=nan", false},
  };
  for (const auto& [path, isOrganization] : paths) {
    SCOPED_TRACE(path);
    expect_failure(client_->get(path, isOrganization ? organization : room), 400,
                   "VALIDATION_ERROR");
  }
}

// The emergency-room sign-in takes no password under 12 characters, so neither
// a new account nor a new password of one may be shorter; length is counted in
// characters, not bytes.
TEST_F(BadInput, EmergencyRoomPasswordsUnderTwelveCharactersAreRefusedNamingTheField) {
  const auto organization = organization_token();
  // Each of these letters and digits takes two bytes in UTF-8. A check that counted bytes would
  // see 22 here and wrongly let the password through.
  const std::string arabic11 = "كلمةالمرور١";  // 11 characters, 22 bytes
  const std::string arabic12 = "كلمةالمرور١٢";
  struct Case {
    std::string name;
    std::string password;
    bool accepted;
  };
  const Case cases[] = {
      {"11 characters", "abcdefghijk", false},
      {"12 characters", "abcdefghijkl", true},
      {"11 Arabic characters", arabic11, false},
      {"12 Arabic characters", arabic12, true},
  };
  int created = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Accepted accounts stay in the database, so every case needs a name of its own, er-length-1
    // to er-length-4.
    const auto user_name = "er-length-" + std::to_string(++created);
    auto create = client_->post(kOrganization + "/emergency-rooms",
                                {{"standardTypeId", 1},
                                 {"userName", user_name},
                                 {"password", c.password},
                                 {"hospitalId", 1},
                                 {"latitude", 24.7},
                                 {"longitude", 46.6}},
                                organization);
    // The same password is tried on the existing room 1, which is er-central, because creation and
    // change both have to apply the rule.
    auto change = client_->patch(kOrganization + "/emergency-rooms/1/password",
                                 {{"password", c.password}}, organization);
    if (c.accepted) {
      EXPECT_EQ(create.status, 201) << create.body.dump();
      EXPECT_EQ(change.status, 200) << change.body.dump();
      // Signing in with both accounts proves that an accepted password can really be used, Arabic
      // text included.
      client_->sign_in(kEmergencyRoom, user_name, c.password);
      client_->sign_in(kEmergencyRoom, "er-central", c.password);
    } else {
      // Pointers let one loop check both answers without copying them.
      for (const auto* answer : {&create, &change}) {
        expect_failure(*answer, 400, "VALIDATION_ERROR");
        EXPECT_EQ(answer->body["error"]["message"], "password must be at least 12 characters");
      }
      // The refused creation must not have left an account behind, so signing in with its name
      // fails.
      expect_failure(client_->post(kEmergencyRoom + "/auth/login",
                                   {{"userName", user_name}, {"password", c.password}}),
                     401, "INVALID_CREDENTIALS");
    }
  }
}

TEST_F(BadInput, SqlLikeAndArabicTextIsStoredAndMatchedLiterally) {
  const auto room = emergency_room_token();
  // The texts hold quotes and SQL words, Arabic letters, and the characters %, _ and \, which have
  // a special meaning in a LIKE pattern. Each one has to come back unchanged and be found by
  // searching for itself.
  const std::string texts[] = {
      "Robert'); DROP TABLE physicians;--",
      "x' OR '1'='1",
      "د. نورة بنت عبدالله القحطاني",
      "100% _real_ \\ doctor",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    auto created =
        client_->post(kEmergencyRoom + "/physicians",
                      {{"drName", text}, {"specialtyName", text}, {"hospitalId", 2}}, room);
    ASSERT_EQ(created.status, 201) << created.body.dump();
    EXPECT_EQ(created.body["data"]["drName"], text);
    // The text is percent-encoded for the address, otherwise its spaces, quotes and % signs would
    // not reach the service as written.
    auto found = client_->get(
        kEmergencyRoom + "/physicians?limit=50&drName=" + httplib::detail::encode_query_param(text),
        room);
    ASSERT_EQ(found.status, 200);
    // Exactly one hit: the text must match its own record and none of the others.
    ASSERT_EQ(found.body["data"].size(), 1u) << found.body.dump();
    EXPECT_EQ(found.body["data"][0]["drName"], text);
  }
  auto db = database().acquire();
  // The 13 physicians that were there before plus the four created in the loop. The count also
  // shows that the table survived the first text.
  EXPECT_EQ(db->count("SELECT count(*) FROM physicians"), 13 + 4);

  // Placed into the SQL as it stands, this filter would match every physician. As plain text it
  // occurs in no name, so the list is empty.
  auto injected = client_->get(kEmergencyRoom + "/physicians?limit=50&drName=" +
                                   httplib::detail::encode_query_param("' OR 1=1 --"),
                               room);
  EXPECT_TRUE(injected.body["data"].empty());
}

TEST_F(BadInput, CaseUpdateChangesOnlyTheFieldsSent) {
  const auto room = emergency_room_token();
  // auto copies the JSON value, so before stays valid after the temporary answer is gone and is
  // not altered by the updates below.
  auto before = client_->get(kEmergencyRoom + "/emergency-cases?limit=1", room).body["data"][0];
  const std::string path = kEmergencyRoom + "/emergency-cases/" + before["id"].dump();

  // Only queueNumber is sent; the status and the specialist must keep the values they had before.
  auto changed = client_->patch(path, {{"queueNumber", 7}}, room);
  ASSERT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body["data"]["queueNumber"], 7);
  EXPECT_EQ(changed.body["data"]["status"], before["status"]);
  EXPECT_EQ(changed.body["data"]["specialistId"], before["specialistId"]);

  // Each status is set on top of the one before, so a case may leave CANCELLED or REJECTED again.
  // WAITING_OUTSIDE has to stay last, because the final check expects it.
  for (const char* status :
       {"CANCELLED", "REJECTED", "ADMITTED", "WAITING_INSIDE", "WAITING_OUTSIDE"}) {
    auto answer = client_->patch(path, {{"status", status}, {"specialistId", 2}}, room);
    ASSERT_EQ(answer.status, 200) << status;
    EXPECT_EQ(answer.body["data"]["status"], status);
    // The answer carries the specialist as a nested record, which has to follow the new
    // specialistId 2 at once.
    EXPECT_EQ(answer.body["data"]["specialist"]["drName"], "Dr. Layla Al-Faisal");
    // The queue number is not part of these updates, so the 7 set earlier has to survive all five.
    EXPECT_EQ(answer.body["data"]["queueNumber"], 7);
  }
  // An empty object is a valid update that changes nothing, unlike an empty body, which is refused
  // as invalid JSON.
  auto untouched = client_->patch(path, json::object(), room);
  EXPECT_EQ(untouched.status, 200);
  EXPECT_EQ(untouched.body["data"]["status"], "WAITING_OUTSIDE");
}

}  // namespace
}  // namespace tekrin::testing
