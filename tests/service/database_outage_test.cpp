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
    state_ = new TemporaryDirectory();
    ASSERT_EQ(cluster("start"), 0);
    std::ifstream in(state_->path() / "uri");
    std::string server;
    std::getline(in, server);
    storage::PostgresConnection(server).exec("CREATE DATABASE outage");
    uri_ = postgresqlDatabaseUri(server, "outage");
  }
  static void TearDownTestSuite() {
    cluster("remove");
    delete state_;
    state_ = nullptr;
  }
  static int cluster(const std::string& command) {
    const std::string line = std::string(TEKRIN_TEST_POSTGRESQL_SCRIPT) + " " + command + " '" +
                             state_->path().string() + "'";
    return std::system(line.c_str());
  }

  void TearDown() override {
    if (server_) {
      server_->stop();
      thread_.join();
    }
    // The next test finds the database up whatever this one did.
    cluster("resume");
  }

  void startService(bool seedDemo) {
    ServerOptions options;
    options.port = 0;
    options.databasePath = uri_;
    options.seedDemo = seedDemo;
    options.logRequests = false;
    options.settings.fastPasswordHashing = true;
    server_ = std::make_unique<ServiceServer>(options);
    client_ = std::make_unique<ServiceClient>(server_->bind());
    thread_ = std::thread([this] { server_->listen(); });
    ASSERT_TRUE(waitUntil([this] { return server_->running(); }));
  }

  Answer profile(const std::string& token, const std::string& language = "en") {
    return client_->send("GET", kEmergencyRoom + "/profile", "", token,
                         {{"appLanguage", language}});
  }

  void expectUnavailable(const Answer& answer) {
    expectFailure(answer, 503, "SERVICE_UNAVAILABLE");
    EXPECT_GE(std::stoi(answer.header("Retry-After").empty() ? "0" : answer.header("Retry-After")),
              1);
  }

  static inline TemporaryDirectory* state_ = nullptr;
  static inline std::string uri_;
  std::unique_ptr<ServiceServer> server_;
  std::unique_ptr<ServiceClient> client_;
  std::thread thread_;
};

TEST_F(DatabaseOutage, StoppedWhileServingAnswers503InWordsThenServesAgainWithoutARestart) {
  startService(true);
  const std::string token =
      client_->signIn(kEmergencyRoom, "er-central", "er-central-password").value("accessToken", "");
  ASSERT_EQ(profile(token).status, 200);

  ASSERT_EQ(cluster("pause"), 0);
  const auto english = profile(token, "en");
  expectUnavailable(english);
  EXPECT_NE(english.body["error"].value("message", "").find("database"), std::string::npos)
      << english.body.dump();
  const auto arabic = profile(token, "ar");
  expectUnavailable(arabic);
  EXPECT_NE(arabic.body["error"]["message"], english.body["error"]["message"]);
  expectUnavailable(client_->post(
      kEmergencyRoom + "/physicians",
      {{"drName", "Dr. Outage"}, {"specialtyName", "Waiting"}, {"hospitalId", 2}}, token));
  expectUnavailable(client_->post(kEmergencyRoom + "/auth/login",
                                  {{"userName", "er-central"}, {"password", "wrong-password"}}));

  ASSERT_EQ(cluster("resume"), 0);
  EXPECT_TRUE(waitUntil([&] { return profile(token).status == 200; }));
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
    startService(true);
    server_->stop();
    thread_.join();
    server_.reset();
  }
  ASSERT_EQ(cluster("pause"), 0);
  startService(false);
  expectUnavailable(
      client_->post(kEmergencyRoom + "/auth/login",
                    {{"userName", "er-central"}, {"password", "er-central-password"}}));

  ASSERT_EQ(cluster("resume"), 0);
  EXPECT_TRUE(waitUntil([&] {
    return client_
               ->post(kEmergencyRoom + "/auth/login",
                      {{"userName", "er-central"}, {"password", "er-central-password"}})
               .status == 200;
  }));
}

}  // namespace
}  // namespace tekrin::testing
