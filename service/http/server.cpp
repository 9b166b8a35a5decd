/*
 * Runs the service over HTTP and turns requests into JSON answers. The pre-routing handler notes
 * the start time, answers OPTIONS and sends requests without a readable body straight to dispatch;
 * POST, PUT and PATCH with a body pass through receiveBody, which checks size and type first.
 * dispatch finds the route, authenticates where the route asks for it, runs the handler and maps
 * exceptions to failure envelopes, while answerError fills in refusals the library made itself. A
 * caller constructs the server, then calls bind, then listen.
 */
#include "http/server.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "domain/calendar.hpp"
#include "http/connections.hpp"
#include "http/envelope.hpp"
#include "storage/demo_data.hpp"

namespace tekrin::http {
namespace {

constexpr std::size_t kMaxBody = 1024 * 1024;
// Must stay above kMaxBody: the span between them is what gets read and dropped so that a client
// can finish sending.
constexpr std::size_t kDrainLimit = 16 * 1024 * 1024;
constexpr const char* kAllowedMethods = "GET, POST, PUT, PATCH, DELETE";
// A database that went away is usually back within seconds (a restart, a
// replica taking over).
constexpr int kRetryAfterUnavailable = 2;
constexpr const char* kAllowedHeaders = "Content-Type, Accept, appLanguage, Authorization";

// Kept per thread because one worker thread takes a request from the pre-routing handler to the
// logger, so requests running side by side don't overwrite each other's start.
thread_local std::chrono::steady_clock::time_point requestStart;
thread_local bool requestStarted = false;

domain::Language languageOf(const httplib::Request& request) {
  return domain::languageFromCode(request.get_header_value("appLanguage"));
}

void setJson(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(serialise(body), "application/json; charset=utf-8");
}

// Empty pieces are kept: a=1&&b gives a=1, an empty string and b. Stopping at 20 pieces bounds the
// log line.
std::vector<std::string> splitQuery(const std::string& query) {
  std::vector<std::string> pairs;
  std::size_t start = 0;
  while (start <= query.size() && pairs.size() < 20) {
    auto end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    pairs.push_back(query.substr(start, end - start));
    start = end + 1;
  }
  return pairs;
}

// The log shows where a request went, never what it carried.
std::string loggablePath(const httplib::Request& request) {
  std::string line;
  // Control characters become ? so that a decoded line break in the path cannot start a second log
  // line.
  for (char c : request.path.substr(0, 200)) {
    line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  std::string names;
  const auto query = request.target.find('?');
  if (query != std::string::npos) {
    for (const auto& pair : splitQuery(request.target.substr(query + 1))) {
      // Only the part before = is kept: /cases?token=abc&page=2 is logged as /cases?token&page.
      std::string name = pair.substr(0, pair.find('='));
      if (name.empty()) continue;
      names += names.empty() ? "?" : "&";
      for (char c : name.substr(0, 40)) {
        // Names come from the raw target, so a%20b is logged as a?20b. The cast is needed because
        // isalnum is undefined for negative char values.
        names += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '?';
      }
    }
  }
  return line + names;
}

// Only JSON is read: a form or text body from another site's page would reach
// the service without the browser asking first.
bool isJsonType(const std::string& contentType) {
  // Parameters are cut off, so "Application/JSON ; charset=utf-8" ends up as application/json.
  // Without a semicolon, end is npos and substr takes the whole value.
  const auto end = contentType.find(';');
  std::string type = contentType.substr(0, end);
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  std::size_t start = 0;
  while (start < type.size() && (type[start] == ' ' || type[start] == '\t')) ++start;
  type = type.substr(start);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type == "application/json";
}

}  // namespace

// Members are initialised in the order the class declares them, so options_ and database_ must be
// declared before the services built from them. The initialisers read options_ because the
// parameter has been moved from.
ServiceServer::ServiceServer(ServerOptions options)
    : options_(std::move(options)),
      database_(options_.databasePath),
      accounts_(database_, options_.settings),
      organizationRooms_(database_, options_.settings),
      organizations_(database_, options_.settings),
      emergencyRoomArea_(database_),
      server_(std::make_unique<ConnectionServer>(options_.connections)) {
  if (options_.seedDemo) {
    auto db = database_.acquire();
    storage::seedDemoData(*db, domain::nowSeconds(),
                          options_.settings.fastPasswordHashing
                              ? storage::DemoPasswordHashes::Cheap
                              : storage::DemoPasswordHashes::ReadyMade);
  }
  addOrganizationRoutes(router_, accounts_, organizationRooms_, organizations_);
  addEmergencyRoomRoutes(router_, accounts_, emergencyRoomArea_);
  // Reads the body patterns out of router_, so both sets of routes must be in place; a route added
  // later would get no body handler.
  configure();
  if (options_.simulateArrivalsSeconds > 0) {
    arrivals_ = std::make_unique<storage::DemoArrivals>(
        database_, std::chrono::seconds(options_.simulateArrivalsSeconds));
  }
}

ServiceServer::~ServiceServer() {
  stop();
  // arrivals_ was given database_, so it is destroyed here, while the database still exists,
  // whatever the order of the members.
  arrivals_.reset();
}

void ServiceServer::configure() {
  auto& server = *server_;
  server.set_payload_max_length(kMaxBody);
  server.set_keep_alive_max_count(1000);
  // The library's default also sets SO_REUSEPORT, which would let a second
  // service share a port that is already taken instead of failing to start:
  // only --reuse-port asks for that, to put several processes behind one port.
  server.set_socket_options([reusePort = options_.reusePort](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (reusePort) setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  });
  server.set_tcp_nodelay(true);

  server.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        requestStart = std::chrono::steady_clock::now();
        requestStarted = true;
        // Answered for any path before routing, because a browser's preflight carries no token.
        // The methods and headers are listed only if addCors accepted the origin.
        if (request.method == "OPTIONS") {
          response.status = 204;
          addCors(request, response);
          if (response.has_header("Access-Control-Allow-Origin")) {
            response.set_header("Access-Control-Allow-Methods", kAllowedMethods);
            response.set_header("Access-Control-Allow-Headers", kAllowedHeaders);
            response.set_header("Access-Control-Max-Age", "600");
          }
          return httplib::Server::HandlerResponse::Handled;
        }
        // Requests with a body go to the body handlers below, which read it
        // under the cap; everything else is answered here. A request with
        // neither a length nor chunked encoding has no body.
        const bool hasBody =
            request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
        if (hasBody &&
            (request.method == "POST" || request.method == "PUT" || request.method == "PATCH")) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        // A body sent where none is read would be taken for the next request.
        if (hasBody && request.get_header_value("Content-Length") != "0") {
          // A chunked request has no Content-Length, which reads as an empty string here, so it
          // closes the connection too.
          ConnectionServer::closeAfterAnswer();
        }
        dispatch(request, std::string(), response);
        return httplib::Server::HandlerResponse::Handled;
      });

  // The same three methods the pre-routing handler lets through when they have a body; keep the
  // two lists in step.
  for (const char* method : {"POST", "PUT", "PATCH"}) {
    for (const auto& pattern : router_.bodyPatterns(method)) {
      httplib::Server::HandlerWithContentReader handler =
          [this](const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& read) { receiveBody(request, response, read); };
      if (std::string(method) == "POST") server.Post(pattern, handler);
      if (std::string(method) == "PUT") server.Put(pattern, handler);
      if (std::string(method) == "PATCH") server.Patch(pattern, handler);
    }
  }

  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& request, httplib::Response& response) {
        answerError(request, response);
        return httplib::Server::HandlerResponse::Handled;
      }));
  // dispatch answers standard exceptions thrown inside its try block, so this is for what escapes
  // elsewhere or has another type. The exception itself is not passed on to the client.
  server.set_exception_handler([this](const httplib::Request& request, httplib::Response& response,
                                      std::exception_ptr) {
    setJson(response, 500,
            failureEnvelope(500, "INTERNAL_ERROR",
                            domain::message(languageOf(request), domain::MessageKey::InternalError),
                            newRequestId()));
    addCors(request, response);
  });
  if (options_.logRequests) {
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      logRequest(request, response);
    });
  }
}

void ServiceServer::addCors(const httplib::Request& request, httplib::Response& response) const {
  // Vary doubles as the mark that this has already run. Several steps call addCors on one
  // response, and httplib's set_header adds a line instead of replacing one, so headers would
  // otherwise be sent twice.
  if (response.has_header("Vary")) return;
  // Set for origins that are not listed as well, so a cache does not reuse an answer made for one
  // origin for another.
  response.set_header("Vary", "Origin");
  const auto origin = request.get_header_value("Origin");
  if (origin.empty() || std::find(options_.allowedOrigins.begin(), options_.allowedOrigins.end(),
                                  origin) == options_.allowedOrigins.end()) {
    return;
  }
  response.set_header("Access-Control-Allow-Origin", origin);
  // The interface waits as long as Retry-After says; scripts may read it only when exposed.
  response.set_header("Access-Control-Expose-Headers", "Retry-After");
}

// Keeps a body up to the cap whatever its framing. A larger one is refused with
// 413; up to kDrainLimit of it is read and thrown away first so an ordinary
// client, still sending, gets to read the refusal; beyond that the connection
// is closed unread.
void ServiceServer::receiveBody(const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& read) {
  const auto language = languageOf(request);
  auto refuse = [&](int status, const std::string& code, domain::MessageKey key) {
    addCors(request, response);
    setJson(response, status,
            failureEnvelope(status, code, domain::message(language, key), newRequestId()));
  };
  // For refusals that may leave part of the body unread: on a kept connection those bytes would be
  // parsed as the next request.
  auto refuseAndClose = [&](int status, const std::string& code, domain::MessageKey key) {
    ConnectionServer::closeAfterAnswer();
    response.set_header("Connection", "close");
    refuse(status, code, key);
  };
  const bool chunked = request.has_header("Transfer-Encoding");
  const auto lengthHeader = request.get_header_value("Content-Length");
  // A missing header counts as 0. More than 12 characters is put just over the drain limit without
  // being parsed.
  const auto length =
      lengthHeader.size() > 12 ? kDrainLimit + 1 : std::strtoull(lengthHeader.c_str(), nullptr, 10);
  if (!chunked && length > kDrainLimit) {
    refuseAndClose(413, "PAYLOAD_TOO_LARGE", domain::MessageKey::PayloadTooLarge);
    return;
  }
  // An empty body needs no type, so a POST with Content-Length: 0 passes. The size of a chunked
  // body is not known yet, so its type is checked regardless.
  if ((chunked || length > 0) && !isJsonType(request.get_header_value("Content-Type"))) {
    refuseAndClose(415, "UNSUPPORTED_MEDIA_TYPE", domain::MessageKey::UnsupportedMediaType);
    return;
  }
  std::string body;
  std::size_t received = 0;
  // body stops growing at kMaxBody while received goes on counting, so a 3 MiB chunked body takes
  // up at most 1 MiB here. Returning false past kDrainLimit tells the library to stop reading.
  const bool complete = read([&](const char* data, std::size_t size) {
    received += size;
    if (received <= kMaxBody) body.append(data, size);
    return received <= kDrainLimit;
  });
  // A length over the cap is thrown away by the library itself.
  if (received > kMaxBody || (!chunked && length > kMaxBody)) {
    // After a body read to its end the connection stands at the next request and can stay open;
    // after one cut short it cannot.
    if (complete) {
      refuse(413, "PAYLOAD_TOO_LARGE", domain::MessageKey::PayloadTooLarge);
    } else {
      refuseAndClose(413, "PAYLOAD_TOO_LARGE", domain::MessageKey::PayloadTooLarge);
    }
  } else if (!complete) {
    refuseAndClose(400, "BAD_REQUEST", domain::MessageKey::BadRequest);
  } else {
    dispatch(request, body, response);
  }
}

// Handlers return a Reply or throw, and this method shapes either into an envelope, under one
// request id made up front. addCors comes before the try block so that a page from an allowed
// origin can read failures too.
void ServiceServer::dispatch(const httplib::Request& request, const std::string& body,
                             httplib::Response& response) {
  const auto requestId = newRequestId();
  const auto language = languageOf(request);
  const auto match = router_.match(request.method, request.path);
  addCors(request, response);
  try {
    // A path that answers only to other methods gives 405 and lists them, as in "GET, DELETE"; a
    // path that fits no route gives 404. Both are thrown so that the code for handlers' failures
    // writes them.
    if (!match.route) {
      if (!match.allowed.empty()) {
        std::string allow;
        for (const auto& method : match.allowed) allow += (allow.empty() ? "" : ", ") + method;
        response.set_header("Allow", allow);
        throw domain::ServiceError(405, "METHOD_NOT_ALLOWED", domain::MessageKey::MethodNotAllowed);
      }
      throw domain::ServiceError(404, "NOT_FOUND", domain::MessageKey::RouteNotFound);
    }
    Context context{request, body, language, std::nullopt, match.ids};
    if (match.route->access == Access::SignedIn) {
      // Runs before the handler and for the route's own area; an exception here becomes the answer
      // and the handler is not called.
      context.caller = accounts_.authenticate(match.route->area, context.bearerToken());
    }
    auto reply = match.route->handler(context);
    setJson(response, reply.status,
            reply.page ? pagedEnvelope(std::move(reply.data), *reply.page, requestId)
                       : successEnvelope(std::move(reply.data), requestId));
  } catch (const domain::ServiceError& error) {
    auto body = failureEnvelope(error.status(), error.code(), error.text(language), requestId);
    if (error.topLevelMessage()) body["message"] = *error.topLevelMessage();
    if (error.status() == 401) response.set_header("WWW-Authenticate", "Bearer");
    if (error.retryAfterSeconds() > 0) {
      response.set_header("Retry-After", std::to_string(error.retryAfterSeconds()));
    }
    setJson(response, error.status(), body);
  } catch (const storage::StorageUnavailable& error) {
    // The cause goes to stderr only, and the client gets a general message. This catch and the one
    // above must stay ahead of std::exception, which would take any exception derived from it.
    std::fprintf(stderr, "database unavailable on %s %s: %s\n", request.method.c_str(),
                 loggablePath(request).c_str(), error.what());
    response.set_header("Retry-After", std::to_string(kRetryAfterUnavailable));
    setJson(response, 503,
            failureEnvelope(503, "SERVICE_UNAVAILABLE",
                            domain::message(language, domain::MessageKey::DatabaseUnavailable),
                            requestId));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "internal error on %s %s: %s\n", request.method.c_str(),
                 loggablePath(request).c_str(), error.what());
    setJson(
        response, 500,
        failureEnvelope(500, "INTERNAL_ERROR",
                        domain::message(language, domain::MessageKey::InternalError), requestId));
  }
}

void ServiceServer::answerError(const httplib::Request& request, httplib::Response& response) {
  addCors(request, response);
  // httplib also calls the error handler for failures dispatch or receiveBody has already written;
  // those have a body and are left as they are.
  if (!response.body.empty()) return;
  // Only failures the server produced on its own arrive here without a body.
  if (response.status == 404 && !request.method.empty()) {
    // A body sent to a path that fits no body pattern ends here. dispatch then tells 404 from 405,
    // so a POST to a path that only has GET gets 405 with an Allow header.
    dispatch(request, std::string(), response);
    return;
  }
  const auto language = languageOf(request);
  std::string code = "BAD_REQUEST";
  auto key = domain::MessageKey::BadRequest;
  if (response.status == 413) {
    code = "PAYLOAD_TOO_LARGE";
    key = domain::MessageKey::PayloadTooLarge;
  } else if (response.status >= 500) {
    code = "INTERNAL_ERROR";
    key = domain::MessageKey::InternalError;
  }
  // The library's status is kept even where code falls back to BAD_REQUEST, as it does below 500
  // for anything but 413.
  setJson(response, response.status,
          failureEnvelope(response.status, code, domain::message(language, key), newRequestId()));
}

void ServiceServer::logRequest(const httplib::Request& request,
                               const httplib::Response& response) const {
  std::string elapsed = "-";
  // A request that fails before pre-routing has no start time and is logged with "-". Clearing the
  // flag keeps such a request from showing the time of an earlier one on this thread.
  if (requestStarted) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - requestStart)
                            .count();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1fms", static_cast<double>(micros) / 1000.0);
    elapsed = buffer;
    requestStarted = false;
  }
  std::fprintf(stderr, "%s %s %d %s\n", request.method.substr(0, 10).c_str(),
               loggablePath(request).c_str(), response.status, elapsed.c_str());
}

int ServiceServer::bind() {
  int port = options_.port;
  if (port == 0) {
    // Port 0 asks the system for a free port, and the one chosen is what bind returns.
    port = server_->bind_to_any_port(options_.host);
    if (port <= 0) throw std::runtime_error("cannot listen on " + options_.host);
    server_->widenBacklog();
  } else if (!server_->bind_to_port(options_.host, port)) {
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(port) +
                             " (is another service using it?)");
  } else {
    server_->widenBacklog();
  }
  return port;
}

void ServiceServer::listen() {
  // Blocks until the server is stopped, and needs a successful bind first.
  server_->listen_after_bind();
  server_->shutdown();
}

bool ServiceServer::running() const { return server_ && server_->is_running(); }

// arrivals_ is null unless simulated arrivals were asked for. The destructor calls this again
// after any earlier stop, so both calls here have to bear repeating.
void ServiceServer::stop() {
  if (arrivals_) arrivals_->stop();
  if (server_) server_->shutdown();
}

}  // namespace tekrin::http
