/*
 * These tests drive a running service over HTTP and check the edges of its routes: unknown paths,
 * wrong methods, cross-origin calls, oversized or missing bodies and parallel writes. Requests
 * mostly go through the fixture's client_, with a bearer token fetched first where the route needs
 * one. Two tests go round that client to the same port: one with a plain httplib client, one with
 * raw_exchange, whose hand-written bytes carry no body and no Content-Length.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

class HttpEdges : public ServiceTest {};

TEST_F(HttpEdges, UnknownPathsAre404AndWrongMethods405) {
  const auto token = organization_token();
  // A route must match as a whole: a non-numeric id, an extra segment and a doubled slash all
  // count as unknown. The two 6000-letter paths check that length alone does not turn the 404 into
  // another status.
  const std::pair<std::string, std::string> unknown[] = {
      {"GET", "/"},
      {"GET", "/api"},
      {"GET", kOrganization + "/emergency-rooms/abc"},
      {"GET", kOrganization + "/hospitals/names/extra"},
      {"POST", kOrganization + "/no-such-thing"},
      {"PATCH", kEmergencyRoom + "/physicians/1/extra"},
      {"GET", kOrganization + "//emergency-rooms"},
      {"GET", std::string("/").append(6000, 'a')},
      {"POST", std::string("/").append(6000, 'a')},
  };
  for (const auto& [method, path] : unknown) {
    SCOPED_TRACE(method + " " + path.substr(0, 60));
    expect_failure(client_->send(method, path, method == "GET" ? "" : "{}", token), 404,
                   "NOT_FOUND");
  }
  // These paths exist under another method, so the answer is 405 rather than 404, and HTTP
  // requires a 405 to list the permitted methods in Allow.
  const std::pair<std::string, std::string> wrong_method[] = {
      {"PUT", kOrganization + "/hospitals/names"}, {"DELETE", kOrganization + "/emergency-rooms"},
      {"GET", kOrganization + "/auth/login"},      {"POST", kEmergencyRoom + "/emergency-cases/1"},
      {"PUT", kEmergencyRoom + "/physicians/1"},
  };
  for (const auto& [method, path] : wrong_method) {
    SCOPED_TRACE(method + " " + path);
    auto answer =
        client_->send(method, path, method == "GET" || method == "DELETE" ? "" : "{}", token);
    expect_failure(answer, 405, "METHOD_NOT_ALLOWED");
    EXPECT_FALSE(answer.header("Allow").empty());
  }
  // Identifiers too long for a number are simply not found.
  expect_failure(client_->del(kOrganization + "/emergency-rooms/99999999999999999999999", token),
                 404, "NOT_FOUND");
}

TEST_F(HttpEdges, AreaRootsAnswerWithAndWithoutTheTrailingSlash) {
  const auto token = organization_token();
  expect_paged(client_->get(kOrganization + "/", token), 1, 10);
  expect_paged(client_->get(kOrganization, token), 1, 10);
}

TEST_F(HttpEdges, AllowedOriginsGetTheCorsGrantAndOthersDoNot) {
  for (const std::string origin : {"tekrin://app", "http://127.0.0.1:4173"}) {
    SCOPED_TRACE(origin);
    auto preflight = client_->send(
        "OPTIONS", kEmergencyRoom + "/emergency-cases/3", "", "",
        {{"Origin", origin},
         {"Access-Control-Request-Method", "PATCH"},
         {"Access-Control-Request-Headers", "content-type,applanguage,authorization"}});
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), origin);
    const auto methods = preflight.header("Access-Control-Allow-Methods");
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
      EXPECT_NE(methods.find(method), std::string::npos) << method;
    }
    const auto headers = preflight.header("Access-Control-Allow-Headers");
    // The search is case-sensitive, so the grant must use this spelling although the preflight
    // asks in lower case.
    for (const char* header : {"Content-Type", "Accept", "appLanguage", "Authorization"}) {
      EXPECT_NE(headers.find(header), std::string::npos) << header;
    }
    // No token is sent, so the call fails with 401. The grant must be on failures too, because a
    // browser hides a response without it from the page, and scripts can read Retry-After only if
    // it is exposed by name.
    auto call = client_->send("GET", kOrganization + "/reports", "", "", {{"Origin", origin}});
    EXPECT_EQ(call.status, 401);
    EXPECT_EQ(call.header("Access-Control-Allow-Origin"), origin);
    EXPECT_NE(call.header("Access-Control-Expose-Headers").find("Retry-After"), std::string::npos);
  }
  // The last origin begins with an allowed one, so a prefix comparison would accept it; the whole
  // string has to match. Browsers send "null" for opaque origins such as sandboxed frames.
  for (const std::string origin : {"http://evil.example", "null", "tekrin://app.evil"}) {
    SCOPED_TRACE(origin);
    auto preflight = client_->send("OPTIONS", kOrganization + "/reports", "", "",
                                   {{"Origin", origin}, {"Access-Control-Request-Method", "GET"}});
    EXPECT_TRUE(preflight.header("Access-Control-Allow-Origin").empty());
    EXPECT_TRUE(preflight.header("Access-Control-Allow-Methods").empty());
    auto call =
        client_->send("POST", kEmergencyRoom + "/auth/login", "{}", "", {{"Origin", origin}});
    EXPECT_TRUE(call.header("Access-Control-Allow-Origin").empty());
  }
}

TEST_F(HttpEdges, ServerOwnRefusalsStillCarryTheEnvelope) {
  httplib::Client raw("127.0.0.1", client_->port());
  auto oversized = raw.Post((kEmergencyRoom + "/auth/login").c_str(),
                            std::string(2 * 1024 * 1024, ' '), "application/json");
  // The result holds no response if the transfer itself fails, so it is checked before it is
  // dereferenced.
  ASSERT_TRUE(oversized);
  EXPECT_EQ(oversized->status, 413);
  auto body = json::parse(oversized->body, nullptr, false);
  EXPECT_EQ(body["error"]["code"], "PAYLOAD_TOO_LARGE");
  EXPECT_EQ(body["success"], false);
}

// Sends one raw request and returns the status line and everything after it.
std::string raw_exchange(int port, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // An empty answer stands for a failed connection, and the callers' status line checks then fail
  // on it.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return {};
  }
  send(fd, request.data(), request.size(), 0);
  std::string answer;
  char buffer[4096];
  // Reads until the peer closes (0) or an error occurs (negative). Requests therefore carry
  // "Connection: close"; on a kept-alive connection the loop would go on waiting after the full
  // answer.
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  close(fd);
  return answer;
}

TEST_F(HttpEdges, SignOutWithoutAnyBodyOrLengthIsAccepted) {
  const auto token = organization_token();
  const auto answer = raw_exchange(client_->port(), "POST " + kOrganization +
                                                        "/logout HTTP/1.1\r\nHost: localhost\r\n"
                                                        "Authorization: Bearer " +
                                                        token + "\r\nConnection: close\r\n\r\n");
  // With position 0, rfind can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  // The token that signed out is refused afterwards, so the 200 had a real effect.
  EXPECT_EQ(client_->get(kOrganization + "/profile", token).status, 401);
  // A write without a body is malformed JSON, not a crash or a 500.
  const auto room = emergency_room_token();
  const auto patch = raw_exchange(client_->port(), "PATCH " + kEmergencyRoom +
                                                       "/emergency-cases/1 HTTP/1.1\r\n"
                                                       "Host: localhost\r\nAuthorization: Bearer " +
                                                       room + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(patch.rfind("HTTP/1.1 400", 0), 0u) << patch;
  EXPECT_NE(patch.find("INVALID_JSON"), std::string::npos);
}

TEST_F(HttpEdges, ConcurrentWritesAllLand) {
  const auto token = emergency_room_token();
  std::vector<std::thread> writers;
  std::atomic<int> created = 0;
  for (int t = 0; t < 8; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        // Names do not collide: t * 100 + i gives 0 to 9 for the first thread and 700 to 709 for
        // the last.
        auto answer = client_->post(kEmergencyRoom + "/physicians",
                                    {{"drName", "Dr. Thread " + std::to_string(t * 100 + i)},
                                     {"specialtyName", "Load"},
                                     {"hospitalId", 2}},
                                    token);
        if (answer.status == 201) ++created;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(created.load(), 80);
  // Counts on the service's side as well, so a 201 whose record was lost would show. limit=1 keeps
  // the page short while total_count still covers all 80 matches.
  auto list = client_->get(kEmergencyRoom + "/physicians?specialtyName=load&limit=1", token);
  EXPECT_EQ(list.body["meta"]["pagination"]["total_count"], 80);
}

}  // namespace
}  // namespace tekrin::testing
