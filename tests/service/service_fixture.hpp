#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "domain/calendar.hpp"
#include "domain/clock.hpp"
#include "service_server.hpp"
#include "storage/database.hpp"

namespace tekrin::testing {

using nlohmann::json;

struct Answer {
  int status = 0;
  json body;
  httplib::Headers headers;
  std::string header(const std::string& name) const;
};

// A fresh temporary directory per test, removed afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A small HTTP client that speaks JSON to one service over loopback.
class ServiceClient {
 public:
  explicit ServiceClient(int port) : port_(port) {}
  Answer send(const std::string& method, const std::string& path, const std::string& body = "",
              const std::string& token = "", httplib::Headers headers = {}) const;
  Answer get(const std::string& path, const std::string& token = "") const {
    return send("GET", path, "", token);
  }
  Answer post(const std::string& path, const json& body, const std::string& token = "") const {
    return send("POST", path, body.dump(), token);
  }
  Answer patch(const std::string& path, const json& body, const std::string& token = "") const {
    return send("PATCH", path, body.dump(), token);
  }
  Answer put(const std::string& path, const json& body, const std::string& token = "") const {
    return send("PUT", path, body.dump(), token);
  }
  Answer del(const std::string& path, const std::string& token = "") const {
    return send("DELETE", path, "", token);
  }
  // Signs in and returns the whole data of the answer (tokens and the record).
  json sign_in(const std::string& area, const std::string& user_name,
               const std::string& password) const;
  int port() const { return port_; }

 private:
  int port_;
};

// One TCP connection driven byte by byte, for what an HTTP client would not send.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool connected() const { return fd_ >= 0; }
  // False once the peer stops taking bytes (it closed or reset the connection).
  bool write(const std::string& bytes);
  // Everything the peer sends until it closes, or until the deadline passes.
  std::string read_until_closed(std::chrono::milliseconds deadline);
  bool closed_by_peer() const { return closed_by_peer_; }

 private:
  int fd_ = -1;
  bool closed_by_peer_ = false;
};

struct RawAnswer {
  int status = 0;
  json body;
  std::string head;
};
RawAnswer parse_answer(const std::string& text);
// One chunk of a chunked body.
std::string chunk(const std::string& data);
// Sends a POST whose body is `total` bytes (a JSON string padded with 'a'),
// framed by Content-Length or in 64 KiB chunks; the body is written from a
// second thread so the answer is read while the upload may still be going.
RawAnswer upload(int port, const std::string& path, const std::string& token, bool chunked,
                 std::size_t total);

inline const std::string kOrganization = "/api/organization";
inline const std::string kEmergencyRoom = "/api/emergency-room";

// A demo database seeded once per test program (with cheap password hashes)
// and copied for every test, so each test starts from the same data.
std::filesystem::path demo_template();

// The file named by TEKRIN_TEST_POSTGRESQL holds the URI of a PostgreSQL server
// the test run started; without it the tests use SQLite files.
std::optional<std::string> postgresql_server();
// The URI of another database on the same server.
std::string postgresql_database_uri(const std::string& server_uri, const std::string& name);

// A fresh database on the test run's PostgreSQL server, dropped afterwards:
// a copy of the demo data, or empty.
class PostgresqlDatabase {
 public:
  enum class Contents { Demo, Empty };
  PostgresqlDatabase(const std::string& server_uri, Contents contents);
  ~PostgresqlDatabase();
  PostgresqlDatabase(const PostgresqlDatabase&) = delete;
  PostgresqlDatabase& operator=(const PostgresqlDatabase&) = delete;
  const std::string& uri() const { return uri_; }

 private:
  std::string server_uri_;
  std::string name_;
  std::string uri_;
};

// Every row of a query as one text, for checking that nothing changed.
std::string rows_text(storage::Connection& db, const std::string& sql);

// A clock the test moves forward by hand; it starts at the real time.
class ManualClock : public domain::Clock {
 public:
  std::int64_t now_milliseconds() const override { return now_.load(); }
  void advance(std::chrono::milliseconds by) { now_ += by.count(); }

 private:
  std::atomic<std::int64_t> now_{domain::now_milliseconds()};
};

// Runs the service object on a loopback port over a copy of the demo data,
// with its time on a manual clock.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets a fixture change the options before the server starts.
  virtual void adjust(ServerOptions&) {}
  // Stops the server and starts it again over the same file with changed options.
  void restart_with(const std::function<void(ServerOptions&)>& change);

  std::string organization_token();
  std::string emergency_room_token(const std::string& user_name = "er-central");
  // A database connection to check what was (not) written.
  storage::Database& database() { return server_->database(); }

  TemporaryDirectory directory_;
  std::unique_ptr<PostgresqlDatabase> postgresql_;
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::unique_ptr<ServiceServer> server_;
  std::unique_ptr<ServiceClient> client_;
  std::thread thread_;

 private:
  void start(const ServerOptions& options);
  void stop();
};

// Polls the condition until it holds or the deadline passes; returns whether it held.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::seconds(30));

// Checks the fields every answer carries.
void expect_envelope(const Answer& answer, bool success);
void expect_failure(const Answer& answer, int status, const std::string& code);
void expect_paged(const Answer& answer, std::int64_t page, std::int64_t limit);

}  // namespace tekrin::testing
