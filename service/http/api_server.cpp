/*
 * Turns HTTP requests into calls on the router's handlers and writes the outcome, result or
 * failure, as a JSON envelope. The pre-routing handler sees a request first: it answers a
 * preflight, sends most others straight to dispatch(), and leaves a POST, PUT or PATCH with a body
 * to receive(), which reads the body and then calls dispatch(). Failures raised by the library
 * itself end in answer_error(). Handlers run on the connection server's worker threads, so the
 * members they share must outlive those threads. bind() has to come before listen(), which blocks
 * until stop() is called.
 */
#include "http/api_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "http/body_limits.hpp"
#include "http/connections.hpp"
#include "http/envelope.hpp"
#include "storage/database.hpp"

namespace tekrin::http {
namespace {

// A database that went away is usually back within seconds (a restart, a
// replica taking over).
constexpr int kRetryAfterUnavailable = 2;

// A missing header reads as an empty string, so language_from_code() also picks the language for
// clients that send none.
domain::Language language_of(const httplib::Request& request) {
  return domain::language_from_code(request.get_header_value("appLanguage"));
}

void set_json(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(serialise(body), "application/json; charset=utf-8");
}

// Cuts at each '&', so "a=1&b=2" gives "a=1" and "b=2". The second cut sets start to 8, past the
// size of 7, and ends the loop. At most 20 pieces are taken, which bounds the log line however
// long the query is.
std::vector<std::string> split_query(const std::string& query) {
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
std::string loggable_path(const httplib::Request& request) {
  std::string line;
  // Control bytes become '?', so a line break inside the path cannot start a forged-looking second
  // line in the log.
  for (char c : request.path.substr(0, 200)) {
    line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  // Parameter names are kept and their values dropped: "?token=abc&page=2" is logged as
  // "?token&page". The raw target is used because the path no longer holds the query.
  std::string names;
  const auto query = request.target.find('?');
  if (query != std::string::npos) {
    for (const auto& pair : split_query(request.target.substr(query + 1))) {
      std::string name = pair.substr(0, pair.find('='));
      if (name.empty()) continue;
      names += names.empty() ? "?" : "&";
      for (char c : name.substr(0, 40)) {
        names += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '?';
      }
    }
  }
  return line + names;
}

}  // namespace

// The options parameter is moved from first, so the later initialisers must read options_ instead,
// which works because options_ is declared before them. The router and the accounts are held by
// reference and must outlive the server.
ApiServer::ApiServer(HttpOptions options, const Router& router, domain::Accounts& accounts)
    : options_(std::move(options)),
      router_(router),
      accounts_(accounts),
      cross_origin_(options_.allowed_origins),
      server_(std::make_unique<ConnectionServer>(options_.connections)) {
  configure();
}

// Joins the worker threads while the members their handlers use still exist.
ApiServer::~ApiServer() { stop(); }

// Runs once, from the constructor. The body patterns are copied from the router here, so a route
// added to it afterwards would get no body handler.
void ApiServer::configure() {
  auto& server = *server_;
  // The library applies this cap to bodies that announce their length; receive_body() counts the
  // bytes itself and so covers chunked ones too.
  server.set_payload_max_length(kMaxBody);
  server.set_keep_alive_max_count(1000);
  // The library's default also sets SO_REUSEPORT, which would let a second
  // service share a port that is already taken instead of failing to start:
  // only --reuse-port asks for that, to put several processes behind one port.
  server.set_socket_options([reuse_port = options_.reuse_port](int socket) {
    int yes = 1;
    // Lets a restarted service bind its port again while connections of the previous run are still
    // in TIME_WAIT.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (reuse_port) setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  });
  server.set_tcp_nodelay(true);

  server.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        // Browsers send a preflight without the caller's token, so it has to be answered before
        // any route is matched or token checked.
        if (request.method == "OPTIONS") {
          cross_origin_.answer_preflight(request, response);
          return httplib::Server::HandlerResponse::Handled;
        }
        // Requests with a body go to the body handlers below, which read it
        // under the cap; everything else is answered here. A request with
        // neither a length nor chunked encoding has no body.
        const bool has_body =
            request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
        // Unhandled makes the library go on to its own routing, where the handlers registered
        // below are found. If none fits the path, it produces a 404 without a body, which
        // answer_error() picks up.
        if (has_body &&
            (request.method == "POST" || request.method == "PUT" || request.method == "PATCH")) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        // A body sent where none is read would be taken for the next request.
        if (has_body && request.get_header_value("Content-Length") != "0") {
          // A GET with Content-Length: 5 has its connection closed after the answer, while one
          // with Content-Length: 0 may keep it. The call works because this code runs on the
          // worker thread, inside process_request.
          ConnectionServer::close_after_answer();
        }
        dispatch(request, std::string(), response);
        return httplib::Server::HandlerResponse::Handled;
      });

  for (const char* method : {"POST", "PUT", "PATCH"}) {
    for (const auto& pattern : router_.body_patterns(method)) {
      // With this handler type the library leaves the body unread until receive() asks for it, so
      // a wrong type or an excessive length can be refused before any of it is stored.
      httplib::Server::HandlerWithContentReader handler =
          [this](const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& read) { receive(request, response, read); };
      if (std::string(method) == "POST") server.Post(pattern, handler);
      if (std::string(method) == "PUT") server.Put(pattern, handler);
      if (std::string(method) == "PATCH") server.Patch(pattern, handler);
    }
  }

  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& request, httplib::Response& response) {
        answer_error(request, response);
        return httplib::Server::HandlerResponse::Handled;
      }));
  // dispatch() turns every std::exception from a handler into an answer itself. What arrives here
  // was thrown outside its try block, for example while reading the body or matching the route, or
  // is of another type. The request id made in dispatch() is out of reach, so a new one is made.
  server.set_exception_handler([this](const httplib::Request& request, httplib::Response& response,
                                      std::exception_ptr) {
    set_json(
        response, 500,
        failure_envelope(500, "INTERNAL_ERROR",
                         domain::message(language_of(request), domain::MessageKey::InternalError),
                         new_request_id()));
    cross_origin_.grant(request, response);
  });
  if (options_.log_requests) {
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      log_request(request, response);
    });
  }
}

// Calls dispatch() only once the whole body has been taken, so handlers never work on part of one.
// A refusal is answered here, before any route is matched or token checked.
void ApiServer::receive(const httplib::Request& request, httplib::Response& response,
                        const httplib::ContentReader& read) {
  auto received = receive_body(request, read);
  if (received.refusal == BodyRefusal::None) {
    dispatch(request, received.text, response);
    return;
  }
  if (received.left_unread) {
    // The flag makes the worker close the socket, and the header tells the client not to reuse it.
    // Without the close, the unread rest of the body would be parsed as the next request.
    ConnectionServer::close_after_answer();
    response.set_header("Connection", "close");
  }
  cross_origin_.grant(request, response);
  // None has returned above, so the last branch stands for Unreadable. The string literals decay
  // to const char*, which gives all three tuples the same type.
  const auto [status, code, key] =
      received.refusal == BodyRefusal::TooLarge
          ? std::tuple(413, "PAYLOAD_TOO_LARGE", domain::MessageKey::PayloadTooLarge)
      : received.refusal == BodyRefusal::NotJson
          ? std::tuple(415, "UNSUPPORTED_MEDIA_TYPE", domain::MessageKey::UnsupportedMediaType)
          : std::tuple(400, "BAD_REQUEST", domain::MessageKey::BadRequest);
  set_json(
      response, status,
      failure_envelope(status, code, domain::message(language_of(request), key), new_request_id()));
}

void ApiServer::dispatch(const httplib::Request& request, const std::string& body,
                         httplib::Response& response) {
  // The id and the language are fixed before the try block because every catch clause needs them.
  const auto request_id = new_request_id();
  const auto language = language_of(request);
  const auto match = router_.match(request.method, request.path);
  // Done before anything can fail, so error answers carry the cross-origin headers as well;
  // without them a browser hides the answer from the page.
  cross_origin_.grant(request, response);
  try {
    // A path known under other methods gives 405 and lists them, so GET and POST become "Allow:
    // GET, POST". An unknown path gives 404. Both are thrown so that they share the envelope code
    // in the catch clause.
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
    // Runs before the handler, so a ServiceError thrown here keeps the handler from running at
    // all. For routes with any other access, caller stays empty and their handlers must not count
    // on it.
    if (match.route->access == Access::SignedIn) {
      context.caller = accounts_.authenticate(match.route->area, context.bearer_token());
    }
    auto reply = match.route->handler(context);
    set_json(response, reply.status,
             reply.page ? paged_envelope(std::move(reply.data), *reply.page, request_id)
                        : success_envelope(std::move(reply.data), request_id));
  } catch (const domain::ServiceError& error) {
    // Catch clauses are tried in order, so the one for std::exception must stay last or it would
    // take the failures that derive from it. This body hides the request body of the same name.
    auto body = failure_envelope(error.status(), error.code(), error.text(language), request_id);
    if (error.top_level_message()) body["message"] = *error.top_level_message();
    // HTTP requires a 401 to name the scheme the client should sign in with.
    if (error.status() == 401) response.set_header("WWW-Authenticate", "Bearer");
    // Zero means the error has no waiting time, and the header is then left out.
    if (error.retry_after_seconds() > 0) {
      response.set_header("Retry-After", std::to_string(error.retry_after_seconds()));
    }
    set_json(response, error.status(), body);
  } catch (const storage::StorageUnavailable& error) {
    // The cause goes to stderr alone; the client gets a general message in its own language.
    std::fprintf(stderr, "database unavailable on %s %s: %s\n", request.method.c_str(),
                 loggable_path(request).c_str(), error.what());
    response.set_header("Retry-After", std::to_string(kRetryAfterUnavailable));
    set_json(response, 503,
             failure_envelope(503, "SERVICE_UNAVAILABLE",
                              domain::message(language, domain::MessageKey::DatabaseUnavailable),
                              request_id));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "internal error on %s %s: %s\n", request.method.c_str(),
                 loggable_path(request).c_str(), error.what());
    set_json(
        response, 500,
        failure_envelope(500, "INTERNAL_ERROR",
                         domain::message(language, domain::MessageKey::InternalError), request_id));
  }
}

// The library calls this for every response with a status of 400 or more, including those that
// dispatch() and receive() have already filled in. A non-empty body marks these, and they are left
// as they are.
void ApiServer::answer_error(const httplib::Request& request, httplib::Response& response) {
  cross_origin_.grant(request, response);
  if (!response.body.empty()) return;
  // Only failures the server produced on its own arrive here without a body.
  if (response.status == 404 && !request.method.empty()) {
    // Typically a POST, PUT or PATCH whose path has no body pattern. Matching it again through
    // dispatch() gives the client the usual 404 envelope, or a 405 with its Allow header.
    dispatch(request, std::string(), response);
    return;
  }
  const auto language = language_of(request);
  // The library's status is kept and only the code and message are chosen here, so a 414 for an
  // overlong address goes out as 414 with the code BAD_REQUEST.
  std::string code = "BAD_REQUEST";
  auto key = domain::MessageKey::BadRequest;
  if (response.status == 413) {
    code = "PAYLOAD_TOO_LARGE";
    key = domain::MessageKey::PayloadTooLarge;
  } else if (response.status >= 500) {
    code = "INTERNAL_ERROR";
    key = domain::MessageKey::InternalError;
  }
  set_json(
      response, response.status,
      failure_envelope(response.status, code, domain::message(language, key), new_request_id()));
}

void ApiServer::log_request(const httplib::Request& request,
                            const httplib::Response& response) const {
  // The time starts when a worker takes up the request, so waiting in the queue is not part of it.
  // The dash stays when no exchange is set on this thread.
  std::string elapsed = "-";
  if (const auto since = ConnectionServer::time_since_request_began()) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(*since).count();
    char buffer[32];
    // 1234 microseconds are printed as "1.2ms".
    std::snprintf(buffer, sizeof buffer, "%.1fms", static_cast<double>(micros) / 1000.0);
    elapsed = buffer;
  }
  std::fprintf(stderr, "%s %s %d %s\n", request.method.substr(0, 10).c_str(),
               loggable_path(request).c_str(), response.status, elapsed.c_str());
}

// Returns the real port, which differs from the option when that is 0 and the system picks one.
// The backlog can be widened only after the library has bound its socket, hence the call in both
// branches.
int ApiServer::bind() {
  int port = options_.port;
  if (port == 0) {
    port = server_->bind_to_any_port(options_.host);
    if (port <= 0) throw std::runtime_error("cannot listen on " + options_.host);
    server_->widen_backlog();
  } else if (!server_->bind_to_port(options_.host, port)) {
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(port) +
                             " (is another service using it?)");
  } else {
    server_->widen_backlog();
  }
  return port;
}

// Blocks while the library accepts connections. The shutdown() afterwards joins the watcher and
// the workers, so once this returns no handler is running.
void ApiServer::listen() {
  server_->listen_after_bind();
  server_->shutdown();
}

bool ApiServer::running() const { return server_ && server_->is_running(); }

// May be called repeatedly and from several threads, as shutdown() lets one caller through at a
// time. It must not be called from a request handler: that worker would be waiting for its own
// end.
void ApiServer::stop() {
  if (server_) server_->shutdown();
}

}  // namespace tekrin::http
