#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/accounts.hpp"
#include "http/connection_limits.hpp"
#include "http/cross_origin.hpp"
#include "http/router.hpp"

namespace httplib {
class ContentReader;
struct Request;
struct Response;
}  // namespace httplib

namespace tekrin::http {

class ConnectionServer;

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 8787;  // 0 picks a free port
  // Lets several processes share one port.
  bool reuse_port = false;
  std::vector<std::string> allowed_origins;
  bool log_requests = true;
  ConnectionLimits connections;
};

// The service's HTTP side: reads each request under the body limits, routes it,
// checks the caller's token and answers with the envelope.
class ApiServer {
 public:
  ApiServer(HttpOptions options, const Router& router, domain::Accounts& accounts);
  ~ApiServer();
  ApiServer(const ApiServer&) = delete;
  ApiServer& operator=(const ApiServer&) = delete;

  // Binds the socket and returns the port; throws when the address is taken.
  int bind();
  // Serves until stop(); connections that arrive after bind() wait in the backlog.
  void listen();
  void stop();
  bool running() const;

 private:
  void configure();
  void dispatch(const httplib::Request& request, const std::string& body,
                httplib::Response& response);
  void receive(const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& read);
  void answer_error(const httplib::Request& request, httplib::Response& response);
  void log_request(const httplib::Request& request, const httplib::Response& response) const;

  HttpOptions options_;
  const Router& router_;
  domain::Accounts& accounts_;
  CrossOrigin cross_origin_;
  std::unique_ptr<ConnectionServer> server_;
};

}  // namespace tekrin::http
