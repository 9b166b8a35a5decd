/*
 * Sends a running service requests it must refuse or outlast, and checks the answer together with
 * what is left behind. Refusals are judged by status, error code and often the field named in the
 * message, and some tests also compare row counts read from the database before and after.
 * Fixtures that need other settings override adjust. Raw connections stand in for the HTTP client
 * where framing, silence or half-sent requests matter.
 */
#include <sys/resource.h>

#include <atomic>
#include <thread>

#include "domain/credentials.hpp"
#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

using namespace std::chrono_literals;

class Hardening : public ServiceTest {
 protected:
  std::int64_t physician_count() {
    auto db = database().acquire();
    return db->count("SELECT count(*) FROM physicians");
  }
};

TEST_F(Hardening, BodiesOverTheCapAreRefusedWith413HoweverTheyAreFramed) {
  const auto token = emergency_room_token();
  const auto before = physician_count();
  // All four mixes expect 413. A body with a length announces its 2 MiB up front, while a chunked
  // one reveals its size only as it is read; and without a token the size still wins over a 401.
  for (const bool chunked : {false, true}) {
    for (const bool signed_in : {false, true}) {
      SCOPED_TRACE(std::string(chunked ? "chunked" : "with a length") +
                   (signed_in ? ", signed in" : ", no token"));
      auto answer = upload(client_->port(), kEmergencyRoom + "/physicians", signed_in ? token : "",
                           chunked, 2 * 1024 * 1024);
      EXPECT_EQ(answer.status, 413) << answer.head;
      EXPECT_EQ(answer.body["error"]["code"], "PAYLOAD_TOO_LARGE");
      EXPECT_EQ(answer.body["success"], false);
    }
  }
  EXPECT_EQ(physician_count(), before);
  // A chunked body under the cap is read like any other.
  RawConnection connection(client_->port());
  const std::string body =
      R"({"drName": "Dr. Chunked", "specialtyName": "Framing", "hospitalId": 2})";
  // The body is cut after its first 10 bytes, {"drName":, so the value starts in the second chunk
  // and the service must join both before parsing. The chunk of size 0 ends the body, and
  // Connection: close makes the service hang up, which is what read_until_closed waits for.
  connection.write("POST " + kEmergencyRoom +
                   "/physicians HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                   "Content-Type: application/json\r\nAuthorization: Bearer " +
                   token + "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(body.substr(0, 10)) +
                   chunk(body.substr(10)) + "0\r\n\r\n");
  auto created = parse_answer(connection.read_until_closed(30s));
  EXPECT_EQ(created.status, 201) << created.head;
  EXPECT_EQ(created.body["data"]["drName"], "Dr. Chunked");
}

TEST_F(Hardening, BodiesThatAreNotJsonAreRefusedWith415EvenWithoutAToken) {
  const auto room = emergency_room_token();
  const json sign_in = {{"userName", "er-central"}, {"password", "er-central-password"}};
  struct Call {
    std::string path;
    std::string token;
    json body;
  };
  const Call calls[] = {
      {kEmergencyRoom + "/auth/login", "", sign_in},
      {kOrganization + "/auth/login",
       "",
       {{"userName", "demo-org"}, {"password", "demo-org-password"}}},
      {kEmergencyRoom + "/auth/refresh-token", "", {{"refreshToken", "x"}}},
      {kOrganization + "/",
       "",
       {{"userName", "org-new"}, {"password", "org-new-password"}, {"name", "New"}}},
      {kEmergencyRoom + "/physicians",
       room,
       {{"drName", "Dr. Form"}, {"specialtyName", "Forgery"}, {"hospitalId", 2}}},
  };
  // HTML forms can send text/plain, URL-encoded and multipart bodies to another site without the
  // browser asking first, so JSON labelled that way must not be read. application/jsonp catches a
  // check that compares only the beginning with application/json, and text/json one that looks
  // only at the subtype.
  const std::string refused[] = {"text/plain",
                                 "text/plain;charset=UTF-8",
                                 "",
                                 "application/x-www-form-urlencoded",
                                 "multipart/form-data; boundary=x",
                                 "application/jsonp",
                                 "text/json"};
  auto sessions = [this] {
    auto db = database().acquire();
    return db->count("SELECT count(*) FROM sessions");
  };
  // Taken after the room's token was obtained, so a session opened for that is already in the
  // count and the later comparison sees only the refused calls.
  const auto sessions_before = sessions();
  const auto physicians_before = physician_count();
  for (const auto& call : calls) {
    for (const auto& type : refused) {
      SCOPED_TRACE(call.path + " as \"" + type + "\"");
      httplib::Client raw("127.0.0.1", client_->port());
      httplib::Headers headers;
      if (!call.token.empty()) headers.emplace("Authorization", "Bearer " + call.token);
      auto result = raw.Post(call.path.c_str(), headers, call.body.dump(), type.c_str());
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 415);
      auto body = json::parse(result->body, nullptr, false);
      EXPECT_EQ(body["error"]["code"], "UNSUPPORTED_MEDIA_TYPE") << result->body;
    }
  }
  EXPECT_EQ(sessions(), sessions_before);
  EXPECT_EQ(physician_count(), physicians_before);

  for (const std::string type :
       {"application/json", "application/json; charset=utf-8", "Application/JSON;charset=UTF-8"}) {
    SCOPED_TRACE(type);
    auto answer = client_->send("POST", kEmergencyRoom + "/auth/login", sign_in.dump(), "",
                                {{"Content-Type", type}});
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
  }
}

TEST_F(Hardening, TextFiltersHoldingANulAreRefusedNotWidened) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  // %00 arrives as a NUL byte. Code that took the value as a C string would read %00 as an empty
  // filter and er%00x as er, and so list more rows than were asked for; each must be a 400 that
  // names the filter.
  const std::tuple<std::string, std::string, std::string> filters[] = {
      {kOrganization + "/emergency-rooms?userName=%00", "userName", organization},
      {kOrganization + "/emergency-rooms?userName=er%00x", "userName", organization},
      {kOrganization + "/?name=%00", "name", organization},
      {kEmergencyRoom + "/physicians?drName=%00", "drName", room},
      {kEmergencyRoom + "/physicians?specialtyName=%00", "specialtyName", room},
      {kEmergencyRoom + "/?name=%00", "name", room},
  };
  for (const auto& [path, field, token] : filters) {
    SCOPED_TRACE(path);
    auto answer = client_->get(path, token);
    expect_failure(answer, 400, "VALIDATION_ERROR");
    EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(field), std::string::npos)
        << answer.body.dump();
  }
}

TEST_F(Hardening, QueryNumbersArePlainDecimal) {
  const auto room = emergency_room_token();
  const std::string nearby = kEmergencyRoom + "/nearby?";
  // strtod would take several of these: 0x1 as 1, 1e1 as 10, .5 as 0.5, and 4,6 as 4 by stopping
  // at the comma. Here a point needs digits on both sides, and the message must name the number
  // that was refused.
  const std::pair<std::string, std::string> refused[] = {
      {"latitude=0x1&longitude=46", "latitude"},
      {"latitude=1e1&longitude=46", "latitude"},
      {"latitude=%201&longitude=46", "latitude"},
      {"latitude=+1&longitude=46", "latitude"},
      {"latitude=inf&longitude=46", "latitude"},
      {"latitude=1.&longitude=46", "latitude"},
      {"latitude=.5&longitude=46", "latitude"},
      {"latitude=24&longitude=4,6", "longitude"},
      {"latitude=24&longitude=46&radius=0x10", "radius"},
      {"latitude=24&longitude=46&radius=1%00", "radius"},
  };
  for (const auto& [query, field] : refused) {
    SCOPED_TRACE(query);
    auto answer = client_->get(nearby + query, room);
    expect_failure(answer, 400, "VALIDATION_ERROR");
    EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(field), std::string::npos)
        << answer.body.dump();
  }
  for (const std::string query :
       {"latitude=24.7136&longitude=46.6753", "latitude=-24&longitude=0&radius=20000",
        "latitude=0&longitude=0"}) {
    SCOPED_TRACE(query);
    EXPECT_EQ(client_->get(nearby + query, room).status, 200);
  }
}

TEST_F(Hardening, UserNamesAreTrimmedAndNamesThatDeceiveAreRefusedNamingTheField) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  // Everything but the user name is held valid, as the 201 for er-trimmed below shows, so a
  // refusal can only come from the name.
  auto new_room = [](const std::string& user_name) {
    return json{{"standardTypeId", 1}, {"userName", user_name}, {"password", "long-enough-pw"},
                {"hospitalId", 1},     {"latitude", 24.7},      {"longitude", 46.6}};
  };
  // The length of 7 keeps the NUL inside the first name, which would otherwise end at er. A \x
  // escape takes in every hex digit after it, so the next letter must not be one of a to f; the r
  // of room ends each escape.
  const std::string deceiving_user_names[] = {
      std::string("er\0room", 7),
      "er\x07room",
      "er\x7froom",
      "er\xc2\x85room",
      "er\xe2\x80\xaeroom",
      "er\xe2\x81\xa6room",
      "er\xe2\x80\x8broom",
      "er\xef\xbb\xbfroom",
      "   ",
      "\t\r\n",
      "\xc2\xa0\xc2\xa0\xc2\xa0",
  };
  for (const auto& user_name : deceiving_user_names) {
    SCOPED_TRACE(json(user_name).dump());
    auto answer =
        client_->post(kOrganization + "/emergency-rooms", new_room(user_name), organization);
    expect_failure(answer, 400, "VALIDATION_ERROR");
    EXPECT_NE(answer.body["error"]["message"].get<std::string>().find("userName"),
              std::string::npos);
  }
  auto trimmed =
      client_->post(kOrganization + "/emergency-rooms", new_room("  er-trimmed\t"), organization);
  ASSERT_EQ(trimmed.status, 201) << trimmed.body.dump();
  EXPECT_EQ(trimmed.body["data"]["userName"], "er-trimmed");
  // The name signs in as stored, and also as typed with blanks around it.
  client_->sign_in(kEmergencyRoom, " er-trimmed ", "long-enough-pw");

  struct Display {
    std::string method;
    std::string path;
    std::string field;
    std::string token;
  };
  const Display displays[] = {
      {"POST", kEmergencyRoom + "/physicians", "drName", room},
      {"POST", kEmergencyRoom + "/physicians", "specialtyName", room},
      {"PATCH", kEmergencyRoom + "/physicians/1", "drName", room},
      {"PUT", kOrganization + "/1", "name", organization},
      {"PUT", kOrganization + "/1", "nameAr", organization},
  };
  const std::string deceiving_names[] = {std::string("Dr.\0X", 5), "Dr.\nX", "Dr.\xe2\x80\xaeX",
                                         "Dr.\xe2\x81\xa7X"};
  for (const auto& display : displays) {
    for (const auto& name : deceiving_names) {
      SCOPED_TRACE(display.path + " " + display.field + "=" + json(name).dump());
      // For POST and PATCH the other fields get good values before the field under test is
      // overwritten, so that field alone can cause the refusal. PUT starts from an empty object
      // because the organization's fields are different ones.
      json body = {{"drName", "Dr. Fine"}, {"specialtyName", "Fine"}, {"hospitalId", 2}};
      if (display.method == "PUT") body = json::object();
      body[display.field] = name;
      auto answer = client_->send(display.method, display.path, body.dump(), display.token);
      expect_failure(answer, 400, "VALIDATION_ERROR");
      EXPECT_NE(answer.body["error"]["message"].get<std::string>().find(display.field),
                std::string::npos);
    }
  }
  // Arabic names with their joining marks are names like any other.
  auto arabic = client_->post(kEmergencyRoom + "/physicians",
                              {{"drName", "د. سارة\xe2\x80\x8c العتيبي"},
                               {"specialtyName", "طب الطوارئ"},
                               {"hospitalId", 2}},
                              room);
  // This name holds an invisible character as well, so the check must pick out the misleading ones
  // and cannot refuse every such character.
  EXPECT_EQ(arabic.status, 201) << arabic.body.dump();
}

// A second organization, so a throttled account can be told from another.
class PasswordGuessing : public ServiceTest {
 protected:
  void adjust(ServerOptions& options) override { options.settings.open_registration = true; }
};

TEST_F(PasswordGuessing, ChangePasswordHoldsTheAccountBackAfterFiveWrongOldPasswords) {
  const auto token = organization_token();
  const json wrong = {{"oldPassword", "not-the-password"}, {"newPassword", "brand-new-pass"}};
  for (int i = 0; i < 5; ++i) {
    expect_failure(client_->put(kOrganization + "/change-password", wrong, token), 400,
                   "WRONG_PASSWORD");
  }
  // Held back even with the right password, so guessing cannot go on.
  auto held = client_->put(
      kOrganization + "/change-password",
      {{"oldPassword", "demo-org-password"}, {"newPassword", "brand-new-pass"}}, token);
  expect_failure(held, 429, "TOO_MANY_ATTEMPTS");
  EXPECT_GE(std::stoi(held.header("Retry-After")), 1);
  // The password did not change, and signing in is not held back.
  client_->sign_in(kOrganization, "demo-org", "demo-org-password");
  // Once the window has passed, the right password is taken again.
  clock_->advance(std::chrono::minutes(5));
  // The test moves the clock rather than waiting, so five minutes cost no time. This success also
  // changes the password, so demo-org-password no longer signs in from here on.
  EXPECT_EQ(
      client_
          ->put(kOrganization + "/change-password",
                {{"oldPassword", "demo-org-password"}, {"newPassword", "brand-new-pass"}}, token)
          .status,
      200);

  ASSERT_EQ(
      client_
          ->post(kOrganization + "/",
                 {{"userName", "org-other"}, {"password", "org-other-password"}, {"name", "Other"}})
          .status,
      201);
  const auto other = client_->sign_in(kOrganization, "org-other", "org-other-password");
  expect_failure(client_->put(kOrganization + "/change-password", wrong, other["accessToken"]), 400,
                 "WRONG_PASSWORD");
}

TEST_F(Hardening, AnUnknownUserNameIsCheckedAgainstAPasswordHashLikeAKnownOne) {
  struct Attempt {
    std::string area;
    std::string user_name;
  };
  const Attempt attempts[] = {
      {kEmergencyRoom, "no-such-room"},
      {kOrganization, "no-such-organization"},
      {kEmergencyRoom, "er-central"},
      {kOrganization, "demo-org"},
  };
  for (const auto& attempt : attempts) {
    SCOPED_TRACE(attempt.area + " " + attempt.user_name);
    // The counter is read anew for every attempt, and each must add exactly one. Adding none for
    // an unknown name would make that answer come back sooner than the one for er-central, and the
    // time alone would tell which names exist, even though all four get the same 401.
    const auto before = domain::password_verifications();
    auto answer = client_->post(attempt.area + "/auth/login",
                                {{"userName", attempt.user_name}, {"password", "wrong-password"}});
    expect_failure(answer, 401, "INVALID_CREDENTIALS");
    EXPECT_EQ(domain::password_verifications(), before + 1);
  }
}

// Many clients that connect and say nothing, or stop half-way through a
// request head, must not keep a signed-in request waiting.
class IdleConnections : public ServiceTest {
 protected:
  void SetUp() override {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Both ends of the 500 connections are in this process, so they take about 1000 descriptors,
    // close to a common soft limit of 1024. A process may raise its soft limit up to the hard one:
    // a hard limit of 1048576 gives 4096, one of 3000 gives 3000. A failed getrlimit changes
    // nothing, because files starts as zeros.
    if (files.rlim_cur < 2048 && files.rlim_max >= 2048) {
      files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
      setrlimit(RLIMIT_NOFILE, &files);
    }
    ServiceTest::SetUp();
  }
  void adjust(ServerOptions& options) override {
    // Far above the time the test should need, so the service does not free itself by closing the
    // idle connections.
    options.connections.idle_timeout = 60s;
    options.connections.header_timeout = 60s;
  }
};

TEST_F(IdleConnections, FiveHundredSilentAndHalfSentConnectionsDoNotStarveASignedInRequest) {
  const auto token = emergency_room_token();
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 500; ++i) {
    idle.push_back(std::make_unique<RawConnection>(client_->port()));
    ASSERT_TRUE(idle.back()->connected()) << i;
    // Holds for i = 0, 10 and so on to 490: 50 connections stop in the middle of the header name
    // Host, the front one among them, and the other 450 send nothing.
    if (i % 10 == 0)
      idle.back()->write("GET " + kEmergencyRoom + "/emergency-cases HTTP/1.1\r\nHo");
  }
  // A read time-out far below the minutes the clients above could hold the
  // service for: the answer must come without waiting for them to leave.
  httplib::Client client("127.0.0.1", client_->port());
  client.set_read_timeout(10, 0);
  client.set_connection_timeout(10, 0);
  for (int i = 0; i < 3; ++i) {
    auto answer = client.Get((kEmergencyRoom + "/emergency-cases?page=1&limit=10").c_str(),
                             {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(answer) << "no answer with 500 idle connections open";
    EXPECT_EQ(answer->status, 200);
  }
  // The silent ones are still open, neither closed nor answered.
  EXPECT_FALSE(idle.front()->closed_by_peer());
}

class ShortIdleLimits : public ServiceTest {
 protected:
  void adjust(ServerOptions& options) override {
    // The idle limit covers a connection that has sent nothing, the longer header limit one whose
    // request head is unfinished. Both are short so that the test can see them expire well within
    // its 30-second reads.
    options.connections.idle_timeout = 300ms;
    options.connections.header_timeout = 600ms;
  }
};

TEST_F(ShortIdleLimits, IdleAndHalfSentConnectionsAreClosedAndKeptAliveOnesServeAgain) {
  RawConnection silent(client_->port());
  RawConnection half_sent(client_->port());
  // The empty line that ends a request head is left out, so the service keeps waiting for more.
  ASSERT_TRUE(half_sent.write("GET " + kEmergencyRoom + "/profile HTTP/1.1\r\nHost: x\r\n"));
  // Each is closed by the service without an answer once its limit passes.
  EXPECT_EQ(silent.read_until_closed(30s), "");
  // Empty text says only that nothing arrived; this shows that the service closed the connection.
  EXPECT_TRUE(silent.closed_by_peer());
  EXPECT_EQ(half_sent.read_until_closed(30s), "");
  EXPECT_TRUE(half_sent.closed_by_peer());

  // A kept-alive connection answers request after request, pipelined or not.
  RawConnection kept(client_->port());
  const std::string request = "GET " + kEmergencyRoom + "/profile HTTP/1.1\r\nHost: x\r\n\r\n";
  // Two whole requests go in one write, then 10 bytes of a third, then its rest together with a
  // fourth, which makes the 4 answers counted below. The service must keep what it has read past
  // the end of one request for the next. Connection: close on the fourth ends the read.
  ASSERT_TRUE(kept.write(request + request));
  ASSERT_TRUE(kept.write(request.substr(0, 10)));
  ASSERT_TRUE(kept.write(request.substr(10) + "GET " + kEmergencyRoom +
                         "/profile HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  const auto answers = kept.read_until_closed(30s);
  std::size_t count = 0;
  for (auto at = answers.find("HTTP/1.1 401"); at != std::string::npos;
       at = answers.find("HTTP/1.1 401", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 4u) << answers;
}

}  // namespace
}  // namespace tekrin::testing
