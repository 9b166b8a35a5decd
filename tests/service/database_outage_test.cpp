/*
 * Runs a real service against a PostgreSQL cluster that a script pauses and resumes, and checks
 * that requests get 503 while it is down and work again afterwards without restarting the service.
 * The suite set-up creates the cluster and its database once; each test then starts its own
 * service on it, listening in a thread, and the tear-down stops that service and resumes the
 * cluster. Data written by one test therefore stays for the next.
 */
#include <cstdlib>
#include <fstream>

#include "service_fixture.hpp"
#include "storage/postgres_connection.hpp"

namespace tekrin::testing {
namespace {

using namespace std::chrono_literals;

// A PostgreSQL cluster of this suite's own, which the tests stop and start
// while a service runs on it; the shared one stays up for the other tests.
class DatabaseOutage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    state = new TemporaryDirectory();
    ASSERT_EQ(cluster("start"), 0);
    // The script's start leaves the server's address in the file uri, so it can be read only after
    // start succeeded.
    std::ifstream in(state->path() / "uri");
    std::string server;
    std::getline(in, server);
    storage::PostgresConnection(server).exec("CREATE DATABASE outage");
    uri = postgresql_database_uri(server, "outage");
  }
  static void TearDownTestSuite() {
    cluster("remove");
    delete state;
    state = nullptr;
  }
  // Hands the command and the quoted state directory to the script through the shell; 0 means it
  // succeeded.
  static int cluster(const std::string& command) {
    const std::string line = std::string(TEKRIN_TEST_POSTGRESQL_SCRIPT) + " " + command + " '" +
                             state->path().string() + "'";
    return std::system(line.c_str());
  }

  void TearDown() override {
    if (server_) {
      // listen() occupies the thread until stop() ends it, so joining first would wait for ever.
      server_->stop();
      thread_.join();
    }
    // The next test finds the database up whatever this one did.
    cluster("resume");
  }

  void start_service(bool seed_demo) {
    ServerOptions options;
    // Port 0 lets the system pick a free port; bind() returns it for the client before the thread
    // starts listening.
    options.port = 0;
    options.database_path = uri;
    options.seed_demo = seed_demo;
    options.log_requests = false;
    options.settings.fast_password_hashing = true;
    server_ = std::make_unique<ServiceServer>(options);
    client_ = std::make_unique<ServiceClient>(server_->bind());
    thread_ = std::thread([this] { server_->listen(); });
    ASSERT_TRUE(wait_until([this] { return server_->running(); }));
  }

  Answer profile(const std::string& token, const std::string& language = "en") {
    return client_->send("GET", kEmergencyRoom + "/profile", "", token,
                         {{"appLanguage", language}});
  }

  void expect_unavailable(const Answer& answer) {
    expect_failure(answer, 503, "SERVICE_UNAVAILABLE");
    // A missing header is read as 0, which fails the check instead of making std::stoi throw.
    EXPECT_GE(std::stoi(answer.header("Retry-After").empty() ? "0" : answer.header("Retry-After")),
              1);
  }

  static inline TemporaryDirectory* state = nullptr;
  static inline std::string uri;
  std::unique_ptr<ServiceServer> server_;
  std::unique_ptr<ServiceClient> client_;
  std::thread thread_;
};

TEST_F(DatabaseOutage, StoppedWhileServingAnswers503InWordsThenServesAgainWithoutARestart) {
  start_service(true);
  const std::string token = client_->sign_in(kEmergencyRoom, "er-central", "er-central-password")
                                .value("accessToken", "");
  ASSERT_EQ(profile(token).status, 200);

  ASSERT_EQ(cluster("pause"), 0);
  const auto english = profile(token, "en");
  expect_unavailable(english);
  EXPECT_NE(english.body["error"].value("message", "").find("database"), std::string::npos)
      << english.body.dump();
  const auto arabic = profile(token, "ar");
  expect_unavailable(arabic);
  EXPECT_NE(arabic.body["error"]["message"], english.body["error"]["message"]);
  expect_unavailable(client_->post(
      kEmergencyRoom + "/physicians",
      {{"drName", "Dr. Outage"}, {"specialtyName", "Waiting"}, {"hospitalId", 2}}, token));
  // A wrong password is 503 too, not 401: with the database down nobody can tell whether it is
  // wrong.
  expect_unavailable(client_->post(kEmergencyRoom + "/auth/login",
                                   {{"userName", "er-central"}, {"password", "wrong-password"}}));

  ASSERT_EQ(cluster("resume"), 0);
  // The token from before the outage must work again; the wait allows for the service to
  // reconnect.
  EXPECT_TRUE(wait_until([&] { return profile(token).status == 200; }));
  auto created = client_->post(
      kEmergencyRoom + "/physicians",
      {{"drName", "Dr. Back"}, {"specialtyName", "Returning"}, {"hospitalId", 2}}, token);
  EXPECT_EQ(created.status, 201) << created.body.dump();
  // What was refused during the outage was not written.
  auto list = client_->get(kEmergencyRoom + "/physicians?limit=100&drName=Dr.%20Outage", token);
  EXPECT_EQ(list.body["meta"]["pagination"]["total_count"], 0);
}

TEST_F(DatabaseOutage, AServiceStartedWhileTheDatabaseIsDownAnswers503UntilItIsUp) {
  {
    // The demo data is in place from a first start.
    start_service(true);
    server_->stop();
    thread_.join();
    // With server_ empty, TearDown does not join the finished thread a second time if the pause
    // below fails.
    server_.reset();
  }
  ASSERT_EQ(cluster("pause"), 0);
  start_service(false);
  expect_unavailable(
      client_->post(kEmergencyRoom + "/auth/login",
                    {{"userName", "er-central"}, {"password", "er-central-password"}}));

  ASSERT_EQ(cluster("resume"), 0);
  EXPECT_TRUE(wait_until([&] {
    return client_
               ->post(kEmergencyRoom + "/auth/login",
                      {{"userName", "er-central"}, {"password", "er-central-password"}})
               .status == 200;
  }));
}

}  // namespace
}  // namespace tekrin::testing
