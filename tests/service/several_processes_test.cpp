/*
 * Checks that several service instances on one PostgreSQL database act as one service: tokens,
 * failure counts, changed cases and the role of sending simulated arrivals must hold across them.
 * Most tests start real processes, wait for each one's port, act through one client and look
 * through the other. A process reports port 0 when it did not start, so the ports are checked
 * before any request. The last test runs two servers inside the test program instead, because it
 * has to move their clock.
 */
#include <atomic>
#include <mutex>
#include <set>

#include "service_fixture.hpp"
#include "service_process.hpp"
#include "storage/postgres_connection.hpp"
#include "storage/schema.hpp"

namespace tekrin::testing {
namespace {

using namespace std::chrono_literals;

// Two tekrin-service programs on one fresh PostgreSQL database holding the demo data.
class SeveralProcesses : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use database_ without
  // checking it.
  void SetUp() override {
    const auto server = postgresql_server();
    ASSERT_TRUE(server) << "TEKRIN_TEST_POSTGRESQL names no PostgreSQL server";
    database_ = std::make_unique<PostgresqlDatabase>(*server, PostgresqlDatabase::Contents::Demo);
  }

  // Port 0 lets the system pick a free port, which the caller learns from wait_until_listening().
  // Extra arguments go after the common ones.
  std::unique_ptr<ServiceProcess> start_process(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--port", "0", "--db", database_->uri()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return std::make_unique<ServiceProcess>(directory_.path(), arguments);
  }

  // Processes are locals of the test body, so they are killed before the database and the
  // directory with their output files are destroyed.
  TemporaryDirectory directory_;
  std::unique_ptr<PostgresqlDatabase> database_;
};

TEST_F(SeveralProcesses, TokensFromASignInOnOneWorkAndRefreshOnTheOther) {
  auto first = start_process();
  auto second = start_process();
  ServiceClient one(first->wait_until_listening());
  ServiceClient two(second->wait_until_listening());
  ASSERT_GT(one.port(), 0) << first->errors();
  ASSERT_GT(two.port(), 0) << second->errors();

  const auto signed_in = one.sign_in(kEmergencyRoom, "er-central", "er-central-password");
  const std::string access = signed_in.value("accessToken", "");
  EXPECT_EQ(two.get(kEmergencyRoom + "/profile", access).status, 200);

  // The second process did not issue this refresh token, so it can only know it from the database.
  auto refreshed = two.post(kEmergencyRoom + "/auth/refresh-token",
                            {{"refreshToken", signed_in.value("refreshToken", "")}});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body.dump();
  const std::string renewed = refreshed.body["data"]["accessToken"];
  EXPECT_EQ(one.get(kEmergencyRoom + "/profile", renewed).status, 200);

  // Signing out on one ends the sign-in on the other at once.
  EXPECT_EQ(two.post(kEmergencyRoom + "/auth/logout", json::object(), renewed).status, 200);
  expect_failure(one.get(kEmergencyRoom + "/profile", renewed), 401, "UNAUTHORIZED");
  // This access token was issued before the refresh. Signing out with the renewed one must end it
  // too, since both belong to one sign-in.
  expect_failure(one.get(kEmergencyRoom + "/profile", access), 401, "UNAUTHORIZED");
}

TEST_F(SeveralProcesses, StartedTogetherOnAnEmptyDatabaseTheyCreateItAndSeedItOnce) {
  // Declared before the processes, so that they are gone when this database is destroyed.
  PostgresqlDatabase empty(*postgresql_server(), PostgresqlDatabase::Contents::Empty);
  std::vector<std::unique_ptr<ServiceProcess>> processes;
  // All three are started before any is waited for, so that they meet on the empty database.
  // Seeding twice would show in the counts below, for example as 2 organizations or 160 cases.
  for (int i = 0; i < 3; ++i) {
    processes.push_back(std::make_unique<ServiceProcess>(
        directory_.path(),
        std::vector<std::string>{"--port", "0", "--db", empty.uri(), "--seed-demo"}));
  }
  for (auto& process : processes)
    ASSERT_GT(process->wait_until_listening(), 0) << process->errors();

  storage::Database database(empty.uri());
  auto db = database.acquire();
  EXPECT_EQ(database.schema_version(), storage::latest_schema_version(storage::Engine::Postgresql));
  EXPECT_EQ(db->count("SELECT count(*) FROM organizations"), 1);
  EXPECT_EQ(db->count("SELECT count(*) FROM emergency_rooms"), 5);
  EXPECT_EQ(db->count("SELECT count(*) FROM emergency_cases"), 80);
}

TEST_F(SeveralProcesses, ADatabaseWrittenByANewerServiceIsRefusedAndLeftAlone) {
  // Version 99 stands above what this program knows. The connection is a temporary and closes at
  // the end of the statement, before the database is opened again.
  storage::PostgresConnection(database_->uri()).exec("INSERT INTO schema_version VALUES (99)");
  try {
    storage::Database database(database_->uri());
    ADD_FAILURE() << "a newer schema was taken";
  } catch (const storage::StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("newer tekrin-service"), std::string::npos)
        << error.what();
  }
  // A plain connection is used because storage::Database has just refused to open this database.
  // The version and the organization must be as they were before the attempt.
  storage::PostgresConnection check(database_->uri());
  EXPECT_EQ(check.count("SELECT max(version) FROM schema_version"), 99);
  EXPECT_EQ(check.count("SELECT count(*) FROM organizations"), 1);
}

TEST_F(SeveralProcesses, TwoProcessesShareOnePortWhenAskedAndNameTheirStorage) {
  auto first = start_process({"--reuse-port"});
  const int port = first->wait_until_listening();
  ASSERT_GT(port, 0) << first->errors();
  // start_process() would ask for port 0, so the arguments are built here with the port the first
  // process was given. Both processes get the flag.
  std::vector<std::string> arguments = {"--port", std::to_string(port), "--db", database_->uri(),
                                        "--reuse-port"};
  ServiceProcess sharing(directory_.path(), arguments);
  ASSERT_EQ(sharing.wait_until_listening(), port) << sharing.errors();
  for (const auto* process : {first.get(), &sharing}) {
    EXPECT_NE(process->output().find("(storage: PostgreSQL database test_"), std::string::npos)
        << process->output();
  }
  // Both take connections on the one port; a sign-in answered by either works on both.
  const ServiceClient shared(port);
  // The test does not choose which process answers. Repeating the pair of calls gives both a
  // chance to take part, and the profile must load wherever the sign-in was handled.
  for (int i = 0; i < 10; ++i) {
    const auto signed_in = shared.sign_in(kOrganization, "demo-org", "demo-org-password");
    EXPECT_EQ(shared.get(kOrganization + "/profile", signed_in.value("accessToken", "")).status,
              200);
  }
}

TEST_F(SeveralProcesses, FiveWrongPasswordsSplitAcrossBothHoldBackSignInAndChangePassword) {
  auto first = start_process();
  auto second = start_process();
  ServiceClient one(first->wait_until_listening());
  ServiceClient two(second->wait_until_listening());
  ASSERT_GT(one.port(), 0) << first->errors();
  ASSERT_GT(two.port(), 0) << second->errors();
  const std::array<const ServiceClient*, 2> both = {&one, &two};

  // Attempts 0, 2 and 4 go to the first process and 1 and 3 to the second. Neither sees five
  // failures itself, so the 429 below needs a count kept for both.
  for (int i = 0; i < 5; ++i) {
    expect_failure(both[i % 2]->post(kEmergencyRoom + "/auth/login",
                                     {{"userName", "er-north"}, {"password", "wrong-password"}}),
                   401, "INVALID_CREDENTIALS");
  }
  for (const auto* client : both) {
    auto held = client->post(kEmergencyRoom + "/auth/login",
                             {{"userName", "er-north"}, {"password", "er-north-password"}});
    expect_failure(held, 429, "TOO_MANY_ATTEMPTS");
    EXPECT_GE(std::stoi(held.header("Retry-After")), 1);
  }

  const std::string token =
      one.sign_in(kOrganization, "demo-org", "demo-org-password").value("accessToken", "");
  const json wrong = {{"oldPassword", "not-the-password"}, {"newPassword", "brand-new-password"}};
  // The same split, three and two, for the old password in a change. The token stays valid
  // throughout, so these failures are 400 until the limit answers 429, even to the right password.
  for (int i = 0; i < 5; ++i) {
    expect_failure(both[i % 2]->put(kOrganization + "/change-password", wrong, token), 400,
                   "WRONG_PASSWORD");
  }
  const json right = {{"oldPassword", "demo-org-password"}, {"newPassword", "brand-new-password"}};
  for (const auto* client : both) {
    expect_failure(client->put(kOrganization + "/change-password", right, token), 429,
                   "TOO_MANY_ATTEMPTS");
  }
}

TEST_F(SeveralProcesses, ACaseChangedOnOneIsReadOnTheOtherAtOnce) {
  auto first = start_process();
  auto second = start_process();
  ServiceClient one(first->wait_until_listening());
  ServiceClient two(second->wait_until_listening());
  ASSERT_GT(one.port(), 0) << first->errors();
  ASSERT_GT(two.port(), 0) << second->errors();
  const std::string token =
      one.sign_in(kEmergencyRoom, "er-central", "er-central-password").value("accessToken", "");
  // The starting count, read on the process that does not make the changes.
  const auto cancelled_before = two.get(kEmergencyRoom + "/emergency-cases?status=CANCELLED", token)
                                    .body["meta"]["pagination"]["total_count"]
                                    .get<std::int64_t>();

  for (int round = 0; round < 5; ++round) {
    // Cancelling a case takes it out of the ADMITTED list, so each round gets another one. The
    // demo data must hold at least five admitted cases for this room.
    auto list = one.get(kEmergencyRoom + "/emergency-cases?status=ADMITTED&limit=1", token);
    ASSERT_EQ(list.body["data"].size(), 1u) << list.body.dump();
    const std::int64_t id = list.body["data"][0]["id"];
    auto changed = one.patch(kEmergencyRoom + "/emergency-cases/" + std::to_string(id),
                             {{"status", "CANCELLED"}}, token);
    ASSERT_EQ(changed.status, 200) << changed.body.dump();

    // No waiting: the very next read on the other process sees the change.
    auto read = two.get(kEmergencyRoom + "/emergency-cases?status=CANCELLED&limit=100", token);
    ASSERT_EQ(read.status, 200);
    // Round 0 expects one more than at the start, round 4 five more. With 80 demo cases, a limit
    // of 100 puts all cancelled ones on one page, so the search below cannot miss the id.
    EXPECT_EQ(read.body["meta"]["pagination"]["total_count"], cancelled_before + round + 1);
    bool found = false;
    for (const auto& emergency_case : read.body["data"]) found |= emergency_case["id"] == id;
    EXPECT_TRUE(found) << id;
  }
}

TEST_F(SeveralProcesses, KillingOneDuringWritesLosesNoAnsweredWriteAndTheOtherKeepsAnswering) {
  auto first = start_process();
  auto second = start_process();
  const int port = first->wait_until_listening();
  ServiceClient two(second->wait_until_listening());
  ASSERT_GT(port, 0) << first->errors();
  ASSERT_GT(two.port(), 0) << second->errors();
  const std::string token = ServiceClient(port)
                                .sign_in(kEmergencyRoom, "er-central", "er-central-password")
                                .value("accessToken", "");

  PhysicianWriters writers(port, token);
  // Waiting for more than 50 answers makes sure the writers are well under way when the process is
  // killed.
  EXPECT_TRUE(wait_until([&] { return writers.answered_count() > 50; }));
  // The kill has to come before stop(), while the writers are still posting. SIGKILL cannot be
  // caught, so the process gets no chance to finish its work.
  first->signal_and_wait(SIGKILL);
  const std::set<std::int64_t> answered = writers.stop();
  ASSERT_GT(answered.size(), 10u);

  // The other process answers with the same token and finds every answered write.
  std::set<std::int64_t> listed;
  // Pages are read until one has fewer than 100 entries: 250 physicians take pages of 100, 100 and
  // 50, and 200 take a third, empty page. The writers have stopped, so nothing they do shifts the
  // pages meanwhile.
  for (int page = 1;; ++page) {
    auto list = two.get(kEmergencyRoom + "/physicians?limit=100&specialtyName=Durability&page=" +
                            std::to_string(page),
                        token);
    ASSERT_EQ(list.status, 200) << list.body.dump();
    for (const auto& physician : list.body["data"])
      listed.insert(physician["id"].get<std::int64_t>());
    if (list.body["data"].size() < 100u) break;
  }
  // Checked in one direction only. The list may hold more ids, since a write can be stored just
  // before the kill without its answer getting out.
  for (auto id : answered) EXPECT_TRUE(listed.contains(id)) << id;
  EXPECT_EQ(
      two.post(kEmergencyRoom + "/physicians",
               {{"drName", "Dr. After"}, {"specialtyName", "Durability"}, {"hospitalId", 2}}, token)
          .status,
      201);
}

// The rooms of the cases after the given id, oldest first.
std::vector<std::int64_t> arrival_rooms(storage::Connection& db, std::int64_t after_id) {
  std::vector<std::int64_t> rooms;
  for (const auto& row : db.rows("SELECT emergency_room_id AS room FROM emergency_cases "
                                 "WHERE id > ? ORDER BY id",
                                 {after_id})) {
    rooms.push_back(row.integer("room"));
  }
  return rooms;
}

// Rooms 1 to 5 in turn: each arrival goes to the room after the one before.
void expect_in_turn(const std::vector<std::int64_t>& rooms) {
  // Starts at the second arrival, so any first room is accepted and a list of none or one passes.
  // After room 3 the formula gives 3 % 5 + 1 = 4, and after room 5 it gives 5 % 5 + 1 = 1.
  for (std::size_t i = 1; i < rooms.size(); ++i) {
    EXPECT_EQ(rooms[i], rooms[i - 1] % 5 + 1) << "arrival " << i << " of " << rooms.size();
  }
}

TEST_F(SeveralProcesses, OneProcessSendsTheArrivalsAndAnotherTakesOverWhenItStops) {
  auto first = start_process({"--simulate-arrivals", "1"});
  auto second = start_process({"--simulate-arrivals", "1"});
  ASSERT_GT(first->wait_until_listening(), 0) << first->errors();
  ASSERT_GT(second->wait_until_listening(), 0) << second->errors();
  storage::Database database(database_->uri());
  auto db = database.acquire();
  const std::string sending = "simulated arrivals: this process sends them";

  // The demo data has 80 cases; four arrivals in turn show a single sender.
  ASSERT_TRUE(wait_until([&] { return arrival_rooms(*db, 80).size() >= 4; }));
  // Both processes were asked to simulate arrivals, and the one that took the role says so in its
  // error output. This is read after arrivals have been seen, when a sender must exist.
  const bool first_sends = first->errors().find(sending) != std::string::npos;
  const bool second_sends = second->errors().find(sending) != std::string::npos;
  ASSERT_NE(first_sends, second_sends) << "exactly one process sends arrivals";
  expect_in_turn(arrival_rooms(*db, 80));

  auto& sender = first_sends ? *first : *second;
  auto& other = first_sends ? *second : *first;
  sender.signal_and_wait(SIGKILL);
  // Read after the killed sender has been reaped. Only cases with higher ids count below, so the
  // arrivals from before the kill cannot satisfy the wait.
  const auto last_before = db->count("SELECT max(id) FROM emergency_cases");
  EXPECT_TRUE(wait_until([&] { return other.errors().find(sending) != std::string::npos; }))
      << other.errors();
  ASSERT_TRUE(wait_until([&, last_before] { return arrival_rooms(*db, last_before).size() >= 3; }));
  expect_in_turn(arrival_rooms(*db, last_before));
}

// Two service instances in this program on one database, each with its own
// connections and nothing else shared, on one manual clock: the refresh grace
// must pass, which a real process could only wait for.
struct Instance {
  // The thread works on server through this, so the object must stay where it is. The unique_ptr
  // members and the destructor leave it neither copyable nor movable.
  std::unique_ptr<ServiceServer> server;
  std::thread thread;
  std::unique_ptr<ServiceClient> client;
  Instance(const std::string& uri, std::shared_ptr<ManualClock> clock) {
    ServerOptions options;
    options.port = 0;
    options.database_path = uri;
    options.log_requests = false;
    options.settings.fast_password_hashing = true;
    options.settings.clock = std::move(clock);
    server = std::make_unique<ServiceServer>(options);
    // bind() gives the port before the thread starts, so the client can be built at once. listen()
    // then occupies the thread until stop() is called.
    client = std::make_unique<ServiceClient>(server->bind());
    thread = std::thread([this] { server->listen(); });
    EXPECT_TRUE(wait_until([this] { return server->running(); }));
  }
  ~Instance() {
    // stop() has to come first, or join() would wait forever for listen(). The join must happen
    // before the members go, because destroying a joinable thread ends the program.
    server->stop();
    thread.join();
  }
};

TEST_F(SeveralProcesses, ARefreshTokenReusedOnTheOtherIsRefusedAndEndsTheSignIn) {
  auto clock = std::make_shared<ManualClock>();
  Instance first(database_->uri(), clock);
  Instance second(database_->uri(), clock);
  const auto& one = *first.client;
  const auto& two = *second.client;

  const auto signed_in = one.sign_in(kOrganization, "demo-org", "demo-org-password");
  const std::string used = signed_in.value("refreshToken", "");
  auto rotated = one.post(kOrganization + "/auth/refresh-token", {{"refreshToken", used}});
  ASSERT_EQ(rotated.status, 200);
  const std::string current = rotated.body["data"]["refreshToken"];
  const std::string access = rotated.body["data"]["accessToken"];

  // Instance leaves the lifetimes at their defaults, so this minute must be longer than the
  // default refresh grace. It must also be shorter than the default access lifetime, or the
  // refused access tokens below would only show an expiry.
  clock->advance(std::chrono::minutes(1));
  // The token was retired on the first instance and is presented to the second, which can learn of
  // that only through the database.
  expect_failure(two.post(kOrganization + "/auth/refresh-token", {{"refreshToken", used}}), 401,
                 "INVALID_REFRESH_TOKEN");
  // The whole sign-in ended: its newest tokens are refused on both.
  expect_failure(one.post(kOrganization + "/auth/refresh-token", {{"refreshToken", current}}), 401,
                 "INVALID_REFRESH_TOKEN");
  expect_failure(one.get(kOrganization + "/profile", access), 401, "UNAUTHORIZED");
  expect_failure(two.get(kOrganization + "/profile", access), 401, "UNAUTHORIZED");
  // Another sign-in of the same account is untouched.
  const auto again = two.sign_in(kOrganization, "demo-org", "demo-org-password");
  // The new sign-in comes after the refusal and is made on the instance that ended the old one, so
  // the account itself is not locked.
  EXPECT_EQ(one.get(kOrganization + "/profile", again.value("accessToken", "")).status, 200);
}

}  // namespace
}  // namespace tekrin::testing
