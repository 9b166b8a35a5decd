#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/accounts.hpp"
#include "domain/emergency_room_area.hpp"
#include "domain/organization_rooms.hpp"
#include "domain/organizations.hpp"
#include "domain/settings.hpp"
#include "http/connection_limits.hpp"
#include "http/router.hpp"
#include "storage/database.hpp"
#include "storage/demo_arrivals.hpp"

namespace httplib {
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

namespace tekrin::http {

class ConnectionServer;

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8787;  // 0 picks a free port
  // A SQLite file, or a PostgreSQL connection URI (postgresql://…).
  std::string databasePath;
  bool reusePort = false;
  bool seedDemo = false;
  std::vector<std::string> allowedOrigins;
  int simulateArrivalsSeconds = 0;
  bool logRequests = true;
  domain::Settings settings;
  ConnectionLimits connections;
};

// The whole service behind one object: storage, the two areas' rules and the
// HTTP server that speaks the envelope.
class ServiceServer {
 public:
  explicit ServiceServer(ServerOptions options);
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Binds the socket and returns the port; throws when the address is taken.
  int bind();
  // Serves until stop(); connections that arrive after bind() wait in the backlog.
  void listen();
  void stop();
  bool running() const;
  storage::Database& database() { return database_; }
  const ServerOptions& options() const { return options_; }

 private:
  void configure();
  void dispatch(const httplib::Request& request, const std::string& body,
                httplib::Response& response);
  void receiveBody(const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& read);
  void answerError(const httplib::Request& request, httplib::Response& response);
  void addCors(const httplib::Request& request, httplib::Response& response) const;
  void logRequest(const httplib::Request& request, const httplib::Response& response) const;

  ServerOptions options_;
  storage::Database database_;
  domain::Accounts accounts_;
  domain::OrganizationRooms organizationRooms_;
  domain::Organizations organizations_;
  domain::EmergencyRoomArea emergencyRoomArea_;
  Router router_;
  std::unique_ptr<ConnectionServer> server_;
  std::unique_ptr<storage::DemoArrivals> arrivals_;
};

void addOrganizationRoutes(Router& router, domain::Accounts& accounts,
                           domain::OrganizationRooms& rooms, domain::Organizations& organizations);
void addEmergencyRoomRoutes(Router& router, domain::Accounts& accounts,
                            domain::EmergencyRoomArea& area);

}  // namespace tekrin::http
