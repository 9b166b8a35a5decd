#include "service_server.hpp"

#include "demo/demo_data.hpp"
#include "domain/calendar.hpp"
#include "http/routes.hpp"

namespace tekrin {
namespace {

http::Router routes_of(domain::Accounts& accounts, domain::OrganizationRooms& rooms,
                       domain::Organizations& organizations, domain::EmergencyRoomArea& area) {
  http::Router router;
  http::add_organization_routes(router, accounts, rooms, organizations);
  http::add_emergency_room_routes(router, accounts, area);
  return router;
}

http::HttpOptions http_options_of(const ServerOptions& options) {
  return {options.host,         options.port,       options.reuse_port, options.allowed_origins,
          options.log_requests, options.connections};
}

}  // namespace

ServiceServer::ServiceServer(ServerOptions options)
    : options_(std::move(options)),
      database_(options_.database_path),
      accounts_(database_, options_.settings),
      organization_rooms_(database_, options_.settings),
      organizations_(database_, options_.settings),
      emergency_room_area_(database_),
      router_(routes_of(accounts_, organization_rooms_, organizations_, emergency_room_area_)),
      api_(http_options_of(options_), router_, accounts_) {
  if (options_.seed_demo) {
    auto db = database_.acquire();
    demo::seed_demo_data(*db, domain::now_seconds(),
                         options_.settings.fast_password_hashing
                             ? demo::DemoPasswordHashes::Cheap
                             : demo::DemoPasswordHashes::ReadyMade);
  }
  if (options_.simulate_arrivals_seconds > 0) {
    arrivals_ = std::make_unique<demo::DemoArrivals>(
        database_, std::chrono::seconds(options_.simulate_arrivals_seconds));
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
