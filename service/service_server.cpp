#include "service_server.hpp"

#include "demo/demo_data.hpp"
#include "domain/calendar.hpp"
#include "http/routes.hpp"

namespace tekrin {
namespace {

http::Router routesOf(domain::Accounts& accounts, domain::OrganizationRooms& rooms,
                      domain::Organizations& organizations, domain::EmergencyRoomArea& area) {
  http::Router router;
  http::addOrganizationRoutes(router, accounts, rooms, organizations);
  http::addEmergencyRoomRoutes(router, accounts, area);
  return router;
}

http::HttpOptions httpOptionsOf(const ServerOptions& options) {
  return {options.host,           options.port,        options.reusePort,
          options.allowedOrigins, options.logRequests, options.connections};
}

}  // namespace

ServiceServer::ServiceServer(ServerOptions options)
    : options_(std::move(options)),
      database_(options_.databasePath),
      accounts_(database_, options_.settings),
      organizationRooms_(database_, options_.settings),
      organizations_(database_, options_.settings),
      emergencyRoomArea_(database_),
      router_(routesOf(accounts_, organizationRooms_, organizations_, emergencyRoomArea_)),
      api_(httpOptionsOf(options_), router_, accounts_) {
  if (options_.seedDemo) {
    auto db = database_.acquire();
    demo::seedDemoData(*db, domain::nowSeconds(),
                       options_.settings.fastPasswordHashing ? demo::DemoPasswordHashes::Cheap
                                                             : demo::DemoPasswordHashes::ReadyMade);
  }
  if (options_.simulateArrivalsSeconds > 0) {
    arrivals_ = std::make_unique<demo::DemoArrivals>(
        database_, std::chrono::seconds(options_.simulateArrivalsSeconds));
  }
}

ServiceServer::~ServiceServer() {
  stop();
  arrivals_.reset();
}

void ServiceServer::stop() {
  if (arrivals_) arrivals_->stop();
  api_.stop();
}

}  // namespace tekrin
