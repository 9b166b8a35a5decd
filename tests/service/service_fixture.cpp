/*
 * Gives the service tests a running server, clients to talk to it and checks for its answers.
 * ServiceTest::SetUp copies a database template that is seeded once per test program, in
 * PostgreSQL when a server is configured and in SQLite otherwise, then start runs the server on a
 * thread of its own; stop ends that thread before the server is destroyed. ServiceClient sends
 * whole requests through httplib, while upload works on a RawConnection so it can read the answer
 * while still sending. The templates are static and are removed when the program exits.
 */
#include "service_fixture.hpp"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>

#include "demo/demo_data.hpp"
#include "domain/calendar.hpp"
#include "storage/database.hpp"
#include "storage/postgres_connection.hpp"

namespace tekrin::testing {

// httplib compares header names without regard to case. A missing header and an empty one both
// come back as "".
std::string Answer::header(const std::string& name) const {
  auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  // The process id and a random number keep test programs that run side by side out of each
  // other's directories.
  path_ = std::filesystem::temp_directory_path() /
          ("tekrin-service-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Each call makes its own client, so no connection carries over from one request to the next. When
// no answer comes, the test is marked as failed but goes on with status 0 and a null body.
Answer ServiceClient::send(const std::string& method, const std::string& path,
                           const std::string& body, const std::string& token,
                           httplib::Headers headers) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30, 0);
  // Headers is a multimap, so this adds to an Authorization header given by the caller and does
  // not replace it.
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Request request;
  request.method = method;
  request.path = path;
  request.headers = std::move(headers);
  // POST, PUT and PATCH get a content type even with an empty body. A Content-Type the caller
  // passed in is kept, which lets a test send a wrong one.
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    request.body = body;
    if (!request.has_header("Content-Type")) request.set_header("Content-Type", "application/json");
  }
  auto result = client.send(request);
  Answer answer;
  if (!result) {
    ADD_FAILURE() << method << " " << path << " got no answer";
    return answer;
  }
  answer.status = result->status;
  answer.headers = result->headers;
  // Without exceptions, text that is not JSON becomes a discarded value; is_object() is then
  // false, and expect_envelope reports it.
  answer.body = json::parse(result->body, nullptr, false);
  return answer;
}

RawConnection::RawConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // After a failed connect fd_ is -1: connected() is false, write returns false and
  // read_until_closed returns an empty text at once.
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::write(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed connection into an error; otherwise SIGPIPE would end the whole test program.
    const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

std::string RawConnection::read_until_closed(std::chrono::milliseconds deadline) {
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + deadline;
  char buffer[4096];
  while (fd_ >= 0) {
    // The time left is worked out anew on each round, so the deadline covers the whole read and a
    // peer that trickles bytes cannot stretch it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    pollfd entry{fd_, POLLIN, 0};
    // Leaving here keeps closed_by_peer_ false, which is how a caller tells a timeout from a
    // closed connection.
    if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) break;
    const auto n = recv(fd_, buffer, sizeof buffer, 0);
    // 0 is an orderly close and a negative value an error such as a reset; both count as closed by
    // the peer.
    if (n <= 0) {
      closed_by_peer_ = true;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  return answer;
}

// Takes what it can from a partial answer: without a status line the status stays 0, and without
// the blank line head and body stay empty. The body is parsed as it came, with no decoding of
// chunks.
RawAnswer parse_answer(const std::string& text) {
  RawAnswer answer;
  // The prefix is nine characters long, so "HTTP/1.1 413 ..." yields the three digits "413".
  if (text.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::stoi(text.substr(9, 3));
  const auto split = text.find("\r\n\r\n");
  if (split == std::string::npos) return answer;
  answer.head = text.substr(0, split);
  answer.body = json::parse(text.substr(split + 4), nullptr, false);
  return answer;
}

// The size is written in hexadecimal and does not count the line ends: 65536 bytes start with
// "10000". Empty data gives "0" and a blank line, which ends a chunked body.
std::string chunk(const std::string& data) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + data + "\r\n";
}

RawAnswer upload(int port, const std::string& path, const std::string& token, bool chunked,
                 std::size_t total) {
  RawConnection connection(port);
  // Connection: close makes the server hang up after answering; otherwise the read below would
  // last until its deadline.
  std::string head = "POST " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n" +
                     "Content-Type: application/json\r\n";
  if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
  head += chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                  : "Content-Length: " + std::to_string(total) + "\r\n\r\n";
  connection.write(head);
  std::thread sender([&] {
    const std::string piece(64 * 1024, 'a');
    std::string opening = "{\"drName\": \"";
    std::size_t sent = 0;
    bool first = true;
    while (sent < total) {
      // The opening replaces the first bytes of the first piece, so that piece is 64 KiB long like
      // the others.
      std::string data = first ? opening + piece.substr(opening.size()) : piece;
      first = false;
      // Cuts the last piece to fit: 100,000,000 bytes are 1525 full pieces and one of 57,600. The
      // count covers the body alone, not the chunk sizes around it.
      data.resize(std::min(data.size(), total - sent));
      sent += data.size();
      // A server that refuses early may close while bytes are still being sent, so a failed write
      // just ends the sending; the answer decides the result.
      if (!connection.write(chunked ? chunk(data) : data)) return;
    }
    if (chunked) connection.write("0\r\n\r\n");
  });
  auto answer = parse_answer(connection.read_until_closed(std::chrono::seconds(60)));
  // The thread uses connection and other locals by reference, so it must end before they go out of
  // scope.
  sender.join();
  return answer;
}

// A refused sign-in is recorded as a failure without stopping the caller. An answer object without
// "data" gives an empty object, from which a token can be read with a default.
json ServiceClient::sign_in(const std::string& area, const std::string& user_name,
                            const std::string& password) const {
  auto answer = post(area + "/auth/login", {{"userName", user_name}, {"password", password}});
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  return answer.body.value("data", json::object());
}

std::filesystem::path demo_template() {
  // Removed when the test program exits.
  static TemporaryDirectory directory;
  static std::once_flag once;
  std::call_once(once, [] {
    storage::Database database((directory.path() / "demo.db").string());
    auto db = database.acquire();
    demo::seed_demo_data(*db, domain::now_seconds(), demo::DemoPasswordHashes::Cheap);
    // SQLite may still hold recent writes in the separate -wal file. This moves them into demo.db,
    // the one file that SetUp copies; without it a copy could lack seeded rows.
    db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
  });
  return directory.path() / "demo.db";
}

std::optional<std::string> postgresql_server() {
  const char* file = std::getenv("TEKRIN_TEST_POSTGRESQL");
  // An unset or empty variable selects SQLite. Once a file is named, a missing file or an empty
  // first line throws, so a PostgreSQL run cannot quietly turn into a SQLite one.
  if (!file || !*file) return std::nullopt;
  std::ifstream in(file);
  std::string uri;
  std::getline(in, uri);
  if (uri.empty()) throw std::runtime_error(std::string("no PostgreSQL URI in ") + file);
  return uri;
}

std::string postgresql_database_uri(const std::string& server_uri, const std::string& name) {
  // Replaces what follows the last slash: a URI ending in "/main" ends in "/demo_7" for the name
  // demo_7. Options after the old name are dropped with it.
  return server_uri.substr(0, server_uri.rfind('/') + 1) + name;
}

namespace {

// Numbers the databases within this process, and the process id in the name separates them from
// those of other test programs.
std::atomic<int> database_count{0};

// The demo data seeded once per test program into a database each test copies.
const std::string& postgresql_demo_template(const std::string& server_uri) {
  static std::string name;
  static std::once_flag once;
  std::call_once(once, [server_uri] {
    name = "demo_" + std::to_string(getpid());
    storage::PostgresConnection admin(server_uri);
    // Process ids come round again, so a run that was cut short may have left a database of this
    // name.
    admin.exec("DROP DATABASE IF EXISTS " + name);
    admin.exec("CREATE DATABASE " + name);
    // PostgreSQL refuses to copy a template that has open connections. This object and db are gone
    // when the lambda ends, before the first CREATE DATABASE ... TEMPLATE.
    storage::Database database(postgresql_database_uri(server_uri, name));
    auto db = database.acquire();
    demo::seed_demo_data(*db, domain::now_seconds(), demo::DemoPasswordHashes::Cheap);
    // Dropped when the test program exits.
    static struct Dropper {
      // A copy of its own, because the destructor runs at program exit, long after the caller's
      // string is gone. The static name was constructed earlier and is therefore destroyed later.
      std::string server_uri;
      ~Dropper() {
        try {
          storage::PostgresConnection(server_uri)
              .exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        } catch (...) {
        }
      }
    } dropper{server_uri};
  });
  return name;
}

}  // namespace

PostgresqlDatabase::PostgresqlDatabase(const std::string& server_uri, Contents contents)
    : server_uri_(server_uri),
      name_("test_" + std::to_string(getpid()) + "_" + std::to_string(++database_count)) {
  std::string create = "CREATE DATABASE " + name_;
  // The first demo database in a program also pays for seeding the template; later ones are plain
  // copies made by the server.
  if (contents == Contents::Demo) create += " TEMPLATE " + postgresql_demo_template(server_uri);
  storage::PostgresConnection(server_uri_).exec(create);
  uri_ = postgresql_database_uri(server_uri_, name_);
}

// FORCE ends sessions that are still connected, which would otherwise block the drop. A failure is
// printed because a destructor must not throw.
PostgresqlDatabase::~PostgresqlDatabase() {
  try {
    storage::PostgresConnection(server_uri_)
        .exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "could not drop the test database %s: %s\n", name_.c_str(), error.what());
  }
}

// A row with 1 and a null becomes "1|null|" and a line end. Two texts can be compared only if the
// query fixes the row order, and a null looks the same as the text "null".
std::string rows_text(storage::Connection& db, const std::string& sql) {
  std::string text;
  for (const auto& row : db.rows(sql)) {
    for (const auto& value : row.values()) {
      if (auto n = std::get_if<std::int64_t>(&value)) {
        text += std::to_string(*n);
      } else if (auto d = std::get_if<double>(&value)) {
        char buffer[32];
        // 17 significant digits tell any two different doubles apart, so even the smallest change
        // shows.
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        text += buffer;
      } else if (auto t = std::get_if<std::string>(&value)) {
        text += *t;
      } else {
        text += "null";
      }
      text += '|';
    }
    text += '\n';
  }
  return text;
}

void ServiceTest::SetUp() {
  ServerOptions options;
  if (auto server = postgresql_server()) {
    postgresql_ = std::make_unique<PostgresqlDatabase>(*server, PostgresqlDatabase::Contents::Demo);
    options.database_path = postgresql_->uri();
  } else {
    const auto path = directory_.path() / "service.db";
    std::filesystem::copy_file(demo_template(), path);
    options.database_path = path.string();
  }
  options.port = 0;
  options.allowed_origins = {"tekrin://app", "http://127.0.0.1:4173"};
  options.log_requests = false;
  options.settings.fast_password_hashing = true;
  options.settings.clock = clock_;
  // Runs after the defaults are set and before the server exists, so a derived fixture can
  // override any of them.
  adjust(options);
  start(options);
}

void ServiceTest::start(const ServerOptions& options) {
  server_ = std::make_unique<ServiceServer>(options);
  // bind comes first because options ask for port 0 and its result is the port the client needs.
  const int port = server_->bind();
  client_ = std::make_unique<ServiceClient>(port);
  // thread_ must not be joinable here: assigning over a running thread ends the program. That is
  // why restart_with calls stop first.
  thread_ = std::thread([this] { server_->listen(); });
  // Waits up to 500 times 2 ms, about a second. If the server is still not running, the fatal
  // failure in SetUp keeps the test body from starting, and TearDown still stops the thread.
  for (int i = 0; i < 500 && !server_->running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(server_->running());
}

// The order matters: stop makes listen return, join waits for the thread that is using server_,
// and only then may the object be destroyed.
void ServiceTest::stop() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void ServiceTest::restart_with(const std::function<void(ServerOptions&)>& change) {
  // auto makes a copy, which has to be taken before stop destroys the server. The copy keeps the
  // database path and the clock, so data and test time carry over, while client_ is replaced in
  // start.
  auto options = server_->options();
  stop();
  change(options);
  start(options);
}

void ServiceTest::TearDown() {
  if (server_) stop();
}

std::string ServiceTest::organization_token() {
  return client_->sign_in(kOrganization, "demo-org", "demo-org-password").value("accessToken", "");
}

// Demo passwords follow the user name, as in er-central and er-central-password. A failed sign-in
// gives an empty token, which send leaves out of the request.
std::string ServiceTest::emergency_room_token(const std::string& user_name) {
  return client_->sign_in(kEmergencyRoom, user_name, user_name + "-password")
      .value("accessToken", "");
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  // The condition is tested before the deadline, so it runs at least once even with a deadline of
  // zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void expect_envelope(const Answer& answer, bool success) {
  ASSERT_TRUE(answer.body.is_object()) << "status " << answer.status;
  // The default is the opposite of what is expected, so an answer without the field fails too. The
  // ASSERT lines guard the lookups that follow, because reading a missing key of a const json
  // object is undefined.
  EXPECT_EQ(answer.body.value("success", !success), success) << answer.body.dump();
  ASSERT_TRUE(answer.body.contains("data"));
  ASSERT_TRUE(answer.body.contains("meta"));
  EXPECT_TRUE(answer.body["meta"]["timestamp"].is_string());
  EXPECT_FALSE(answer.body["meta"].value("requestId", "").empty());
  if (success) {
    EXPECT_FALSE(answer.body.contains("error"));
    EXPECT_GE(answer.status, 200);
    EXPECT_LT(answer.status, 300);
  } else {
    const auto& error = answer.body["error"];
    EXPECT_TRUE(error["message"].is_string() && !error["message"].get<std::string>().empty());
    EXPECT_TRUE(error["code"].is_string());
    EXPECT_EQ(error.value("statusCode", 0), answer.status);
  }
}

void expect_failure(const Answer& answer, int status, const std::string& code) {
  EXPECT_EQ(answer.status, status) << answer.body.dump();
  expect_envelope(answer, false);
  // An ASSERT inside expect_envelope leaves just that function, so the shape has to be tested
  // again before the code is read.
  if (answer.body.is_object() && answer.body.contains("error")) {
    EXPECT_EQ(answer.body["error"].value("code", ""), code) << answer.body.dump();
  }
}

void expect_paged(const Answer& answer, std::int64_t page, std::int64_t limit) {
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  expect_envelope(answer, true);
  ASSERT_TRUE(answer.body["data"].is_array());
  const auto& pagination = answer.body["meta"]["pagination"];
  ASSERT_TRUE(pagination.is_object()) << answer.body.dump();
  EXPECT_EQ(pagination.value("page", 0), page);
  EXPECT_EQ(pagination.value("limit", 0), limit);
  const auto total = pagination.value("total_count", -1);
  EXPECT_GE(total, 0);
  // Rounds up: 41 rows at 20 a page give 60 / 20 = 3 pages, and no rows give 0 pages. limit must
  // be above zero.
  EXPECT_EQ(pagination.value("total_pages", -1), (total + limit - 1) / limit);
  // With 41 rows and a limit of 20, page 3 has min(20, 41 - 40) = 1 row. Page 4 would come to -19,
  // which the max turns into an empty page.
  const auto expected_rows = std::max<std::int64_t>(0, std::min(limit, total - (page - 1) * limit));
  EXPECT_EQ(static_cast<std::int64_t>(answer.body["data"].size()), expected_rows);
}

}  // namespace tekrin::testing
