#include "service_fixture.hpp"

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <random>

#include "domain/calendar.hpp"
#include "storage/database.hpp"
#include "storage/demo_data.hpp"

namespace tekrin::testing {

std::string Answer::header(const std::string& name) const {
  auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("tekrin-service-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Answer ServiceClient::send(const std::string& method, const std::string& path,
                           const std::string& body, const std::string& token,
                           httplib::Headers headers) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30, 0);
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Request request;
  request.method = method;
  request.path = path;
  request.headers = std::move(headers);
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    request.body = body;
    request.set_header("Content-Type", "application/json");
  }
  auto result = client.send(request);
  Answer answer;
  if (!result) {
    ADD_FAILURE() << method << " " << path << " got no answer";
    return answer;
  }
  answer.status = result->status;
  answer.headers = result->headers;
  answer.body = json::parse(result->body, nullptr, false);
  return answer;
}

json ServiceClient::signIn(const std::string& area, const std::string& userName,
                           const std::string& password) const {
  auto answer = post(area + "/auth/login", {{"userName", userName}, {"password", password}});
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  return answer.body.value("data", json::object());
}

std::filesystem::path demoTemplate() {
  // Removed when the test program exits.
  static TemporaryDirectory directory;
  static std::once_flag once;
  std::call_once(once, [] {
    storage::Database database((directory.path() / "demo.db").string());
    auto db = database.acquire();
    storage::seedDemoData(*db, domain::nowSeconds(), true);
    db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
  });
  return directory.path() / "demo.db";
}

void ServiceTest::SetUp() {
  const auto path = directory_.path() / "service.db";
  std::filesystem::copy_file(demoTemplate(), path);
  http::ServerOptions options;
  options.port = 0;
  options.databasePath = path.string();
  options.allowedOrigins = {"tekrin://app", "http://127.0.0.1:4173"};
  options.logRequests = false;
  options.settings.fastPasswordHashing = true;
  adjust(options);
  server_ = std::make_unique<http::ServiceServer>(options);
  const int port = server_->bind();
  client_ = std::make_unique<ServiceClient>(port);
  thread_ = std::thread([this] { server_->listen(); });
  for (int i = 0; i < 500 && !server_->running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(server_->running());
}

void ServiceTest::TearDown() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string ServiceTest::organizationToken() {
  return client_->signIn(kOrganization, "demo-org", "demo-org-password").value("accessToken", "");
}

std::string ServiceTest::emergencyRoomToken(const std::string& userName) {
  return client_->signIn(kEmergencyRoom, userName, userName + "-password").value("accessToken", "");
}

void expectEnvelope(const Answer& answer, bool success) {
  ASSERT_TRUE(answer.body.is_object()) << "status " << answer.status;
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

void expectFailure(const Answer& answer, int status, const std::string& code) {
  EXPECT_EQ(answer.status, status) << answer.body.dump();
  expectEnvelope(answer, false);
  if (answer.body.is_object() && answer.body.contains("error")) {
    EXPECT_EQ(answer.body["error"].value("code", ""), code) << answer.body.dump();
  }
}

void expectPaged(const Answer& answer, std::int64_t page, std::int64_t limit) {
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  expectEnvelope(answer, true);
  ASSERT_TRUE(answer.body["data"].is_array());
  const auto& pagination = answer.body["meta"]["pagination"];
  ASSERT_TRUE(pagination.is_object()) << answer.body.dump();
  EXPECT_EQ(pagination.value("page", 0), page);
  EXPECT_EQ(pagination.value("limit", 0), limit);
  const auto total = pagination.value("total_count", -1);
  EXPECT_GE(total, 0);
  EXPECT_EQ(pagination.value("total_pages", -1), (total + limit - 1) / limit);
  const auto expectedRows = std::max<std::int64_t>(0, std::min(limit, total - (page - 1) * limit));
  EXPECT_EQ(static_cast<std::int64_t>(answer.body["data"].size()), expectedRows);
}

}  // namespace tekrin::testing
