#pragma once

#include <memory>
#include <string>
#include <vector>

#include "demo/demo_arrivals.hpp"
#include "domain/accounts.hpp"
#include "domain/emergency_room_area.hpp"
#include "domain/organization_rooms.hpp"
#include "domain/organizations.hpp"
#include "domain/settings.hpp"
#include "http/api_server.hpp"
#include "http/connection_limits.hpp"
#include "http/router.hpp"
#include "storage/database.hpp"

namespace tekrin {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8787;  // 0 picks a free port
  // A SQLite file, or a PostgreSQL connection URI (postgresql://…).
  std::string database_path;
  bool reuse_port = false;
  bool seed_demo = false;
  std::vector<std::string> allowed_origins;
  int simulate_arrivals_seconds = 0;
  bool log_requests = true;
  domain::Settings settings;
  http::ConnectionLimits connections;
};

// Puts the service together: the database, the two areas' rules, their routes,
// the HTTP server in front of them and the demo data and arrivals asked for.
class ServiceServer {
 public:
  explicit ServiceServer(ServerOptions options);
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Binds the socket and returns the port; throws when the address is taken.
  int bind() { return api_.bind(); }
  // Serves until stop(); connections that arrive after bind() wait in the backlog.
  void listen() { api_.listen(); }
  void stop();
  bool running() const { return api_.running(); }
  storage::Database& database() { return database_; }
  const ServerOptions& options() const { return options_; }

 private:
  ServerOptions options_;
  storage::Database database_;
  domain::Accounts accounts_;
  domain::OrganizationRooms organization_rooms_;
  domain::Organizations organizations_;
  domain::EmergencyRoomArea emergency_room_area_;
  http::Router router_;
  http::ApiServer api_;
  std::unique_ptr<demo::DemoArrivals> arrivals_;
};

}  // namespace tekrin
