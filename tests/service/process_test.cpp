/*
 * Runs the service as a process of its own and checks what shows from outside: exit codes, printed
 * text, peak memory and the database left behind. A test hands command-line arguments to a
 * ServiceProcess, waits until it listens to learn the port, and then sends requests through
 * ServiceClient, PhysicianWriters or upload. Tests about stored data end the process with a signal
 * first, then start another one over the same file or open that file directly through
 * storage::Database.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "service_fixture.hpp"
#include "service_process.hpp"
#include "storage/database.hpp"

namespace tekrin::testing {
namespace {

using namespace std::chrono_literals;

// The fixture creates directory_ but not the "nested" directory below it, so the database path
// starts out without its parent. directory_ has to stay declared before database_, whose
// initializer reads it.
class Program : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, so the real one has to come from
  // wait_until_listening.
  std::vector<std::string> arguments(std::vector<std::string> extra = {}) {
    std::vector<std::string> all = {"--port", "0", "--db", database_.string()};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }
  TemporaryDirectory directory_;
  std::filesystem::path database_ = directory_.path() / "nested" / "service.db";
};

TEST_F(Program, HelpAndBadOptions) {
  ServiceProcess help(directory_.path(), {"--help"});
  EXPECT_EQ(WEXITSTATUS(help.wait_at_most(10s)), 0);
  for (const char* option : {"--port", "--seed-demo", "--allow-origin", "--simulate-arrivals",
                             "--access-ttl", "--refresh-ttl", "--db", "--host", "--reuse-port",
                             "SQLite", "PostgreSQL", "postgresql://"}) {
    EXPECT_NE(help.output().find(option), std::string::npos) << option;
  }
  // Four ways to be wrong: a port above 65535, an option without its value, a word where a number
  // belongs, and an unknown name. They share exit code 2, while a failure to listen exits with 1.
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"}, {"--port"}, {"--access-ttl", "soon"}, {"--no-such-option"}};
  for (const auto& args : bad) {
    ServiceProcess refused(directory_.path(), args);
    EXPECT_EQ(WEXITSTATUS(refused.wait_at_most(10s)), 2) << args[0];
    EXPECT_NE(refused.errors().find("tekrin-service:"), std::string::npos);
  }
}

TEST_F(Program, DataSurvivesARestartAndSeedingLeavesItAlone) {
  // Lives outside the block because the second run looks for this id after the first process is
  // gone.
  std::int64_t physician_id = 0;
  {
    ServiceProcess service(directory_.path(), arguments({"--seed-demo"}));
    const int port = service.wait_until_listening();
    ASSERT_GT(port, 0) << service.errors();
    EXPECT_NE(service.output().find("(storage: SQLite file " + database_.string() + ")"),
              std::string::npos)
        << service.output();
    ServiceClient client(port);
    auto session = client.sign_in(kEmergencyRoom, "er-central", "er-central-password");
    const std::string token = session["accessToken"];
    auto created = client.post(
        kEmergencyRoom + "/physicians",
        {{"drName", "Dr. Persistent"}, {"specialtyName", "Survival"}, {"hospitalId", 2}}, token);
    ASSERT_EQ(created.status, 201);
    physician_id = created.body["data"]["id"];
    // The search word is here for the log check below: the request line keeps the parameter names
    // and drops their values.
    auto waited = client.get(kEmergencyRoom + "/physicians?page=1&limit=10&drName=persist", token);
    EXPECT_EQ(waited.status, 200);
    // Waiting for the exit before reading errors() means the log is compared after the last
    // request was handled.
    EXPECT_EQ(WEXITSTATUS(service.signal_and_wait(SIGTERM)), 0);

    // One line per request, with no token, password or body in it.
    const auto log = service.errors();
    EXPECT_NE(log.find("POST /api/emergency-room/auth/login 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /api/emergency-room/physicians?page&limit&drName 200"),
              std::string::npos)
        << log;
    // The search is case-sensitive, so "persist" covers the query value and "Dr. Persistent" has
    // to be listed separately for the request body.
    for (const std::string& secret :
         {token, session["refreshToken"].get<std::string>(), std::string("er-central-password"),
          std::string("persist"), std::string("Dr. Persistent")}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
  }
  ServiceProcess again(directory_.path(), arguments({"--seed-demo"}));
  const int port = again.wait_until_listening();
  ASSERT_GT(port, 0) << again.errors();
  ServiceClient client(port);
  const std::string token =
      client.sign_in(kEmergencyRoom, "er-central", "er-central-password")["accessToken"];
  auto list = client.get(kEmergencyRoom + "/physicians?page=1&limit=50", token);
  // The 6 includes the physician added in the first run, so a second round of demo rows or a lost
  // write would both change it.
  EXPECT_EQ(list.body["meta"]["pagination"]["total_count"], 6);
  bool found = false;
  for (const auto& physician : list.body["data"]) found |= physician["id"] == physician_id;
  EXPECT_TRUE(found);
}

// SIGKILL leaves the process no chance to flush or close anything. A write counts as promised once
// its answer arrived; one still in flight may or may not be in the file, so it is not checked.
TEST_F(Program, KilledInTheMiddleOfWritesLosesNoAnsweredWrite) {
  ServiceProcess service(directory_.path(), arguments({"--seed-demo"}));
  const int port = service.wait_until_listening();
  ASSERT_GT(port, 0) << service.errors();
  ServiceClient client(port);
  const std::string token =
      client.sign_in(kEmergencyRoom, "er-central", "er-central-password")["accessToken"];

  PhysicianWriters writers(port, token);
  // Killed once a good number of writes have been answered, with more in flight.
  EXPECT_TRUE(wait_until([&] { return writers.answered_count() > 50; }));
  service.signal_and_wait(SIGKILL);
  const std::set<std::int64_t> answered = writers.stop();
  // Keeps the loop over the ids below from passing with next to nothing to check.
  ASSERT_GT(answered.size(), 10u);

  // The file opens cleanly and holds every write that was answered.
  storage::Database database(database_.string());
  auto db = database.acquire();
  EXPECT_EQ(db->row("PRAGMA integrity_check")->text("integrity_check"), "ok");
  for (auto id : answered) {
    EXPECT_EQ(db->count("SELECT count(*) FROM physicians WHERE id = ?", {id}), 1) << id;
  }

  // Direct access has shown that the file is sound; this shows that the service itself can start
  // from it too.
  ServiceProcess again(directory_.path(), arguments());
  ASSERT_GT(again.wait_until_listening(), 0) << again.errors();
}

TEST_F(Program, SimulatedArrivalsAddWaitingCasesToTheRoomsInTurn) {
  ServiceProcess service(directory_.path(), arguments({"--seed-demo", "--simulate-arrivals", "1"}));
  ASSERT_GT(service.wait_until_listening(), 0) << service.errors();
  // Each poll opens the file anew and so sees what the other process has committed. 83 is the 80
  // demo cases plus three arrivals, as many as the comparison of rooms below needs.
  EXPECT_TRUE(wait_until([&] {
    storage::Database database(database_.string());
    return database.acquire()->count("SELECT count(*) FROM emergency_cases") >= 83;
  }));
  // Stopped before the queries, so no case is added between one count and the next. More arrivals
  // may have come since the poll, hence at least 83 and not exactly.
  EXPECT_EQ(WEXITSTATUS(service.signal_and_wait(SIGTERM)), 0);
  storage::Database database(database_.string());
  auto db = database.acquire();
  // The demo data has 80 cases; arrivals come on top, all awaiting a response.
  const auto total = db->count("SELECT count(*) FROM emergency_cases");
  EXPECT_GE(total, 83);
  EXPECT_EQ(db->count("SELECT count(*) FROM emergency_cases WHERE id > 80 AND status <> "
                      "'AWAITING_RESPONSE'"),
            0);
  // One room after another, so a room never waits on chance for its next arrival.
  std::vector<std::int64_t> rooms;
  for (const auto& row : db->rows("SELECT id AS id FROM emergency_rooms ORDER BY id LIMIT 3")) {
    rooms.push_back(row.integer("id"));
  }
  // The first three arrivals by id must name the first three rooms by id: with rooms 1, 2 and 3,
  // the cases 81, 82 and 83 belong to 1, 2 and 3 in that order.
  std::vector<std::int64_t> served;
  for (const auto& row : db->rows("SELECT emergency_room_id AS room FROM emergency_cases "
                                  "WHERE id > 80 ORDER BY id LIMIT 3")) {
    served.push_back(row.integer("room"));
  }
  EXPECT_EQ(served, rooms);
}

TEST_F(Program, HugeBodiesLeaveTheMemoryOfTheServiceAlone) {
  ServiceProcess service(directory_.path(), arguments({"--seed-demo"}));
  const int port = service.wait_until_listening();
  ASSERT_GT(port, 0) << service.errors();
  ServiceClient client(port);
  const std::string token =
      client.sign_in(kEmergencyRoom, "er-central", "er-central-password")["accessToken"];
  const auto path = kEmergencyRoom + "/physicians";
  // Once over the cap, so the peak below starts with that path's own needs.
  EXPECT_EQ(upload(port, path, token, true, 2 * 1024 * 1024).status, 413);
  // VmHWM is the highest resident size so far and never falls while the process runs, so it can be
  // compared before and after without catching the right moment.
  const long before = service.status_kb("VmHWM");
  ASSERT_GT(before, 0);

  // Four 100 MB uploads at once, of both framings, with and without a token.
  std::vector<std::thread> uploads;
  std::atomic<int> refused = 0;
  // i = 0 is chunked without a token, 1 chunked with one, 2 has a Content-Length and no token, 3
  // has both. The ones without a token must get 413 as well, so size is refused ahead of the
  // missing sign-in.
  for (int i = 0; i < 4; ++i) {
    uploads.emplace_back([&, i] {
      const auto answer = upload(port, path, i % 2 ? token : "", i < 2, 100 * 1000 * 1000);
      if (answer.status == 413) ++refused;
    });
  }
  for (auto& upload : uploads) upload.join();
  EXPECT_EQ(refused.load(), 4);
  // Both figures are in kB, so the limit is 8 MiB against 400 MB sent; holding even one body in
  // memory would exceed it.
  const long grown = service.status_kb("VmHWM") - before;
  EXPECT_LT(grown, 8 * 1024) << "peak resident memory grew by " << grown << " kB";
}

TEST_F(Program, RefusesToStartOnAPortInUse) {
  ServiceProcess first(directory_.path(), arguments());
  const int port = first.wait_until_listening();
  ASSERT_GT(port, 0);
  // Spelled out instead of using arguments(), which would ask for port 0 and get a free one.
  ServiceProcess second(directory_.path(),
                        {"--port", std::to_string(port), "--db", database_.string()});
  EXPECT_EQ(WEXITSTATUS(second.wait_at_most(10s)), 1);
  EXPECT_NE(second.errors().find("cannot listen"), std::string::npos) << second.errors();
}

}  // namespace
}  // namespace tekrin::testing
