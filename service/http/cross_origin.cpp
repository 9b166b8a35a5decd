/*
 * Adds the headers that let a browser page from an allowed origin read an answer, and answers the
 * preflight question. Both paths go through grant, which uses the Vary header as its mark that a
 * response was already handled.
 */
#include "http/cross_origin.hpp"

#include <httplib.h>

#include <algorithm>

namespace tekrin::http {
namespace {

// A route that uses another method, or reads another custom header, needs it added to these lists,
// or browsers will block the call from other origins.
constexpr const char* kAllowedMethods = "GET, POST, PUT, PATCH, DELETE";
constexpr const char* kAllowedHeaders = "Content-Type, Accept, appLanguage, Authorization";

}  // namespace

void CrossOrigin::grant(const httplib::Request& request, httplib::Response& response) const {
  if (response.has_header("Vary")) return;
  // Set even when the origin is refused, since the answer differs by origin and a cache must not
  // hand one origin's copy to another.
  response.set_header("Vary", "Origin");
  const auto origin = request.get_header_value("Origin");
  // The match is exact text, so a different scheme, port or trailing slash makes another origin.
  if (origin.empty() || std::find(allowed_origins_.begin(), allowed_origins_.end(), origin) ==
                            allowed_origins_.end()) {
    return;
  }
  response.set_header("Access-Control-Allow-Origin", origin);
  // The interface waits as long as Retry-After says; scripts may read it only when exposed.
  response.set_header("Access-Control-Expose-Headers", "Retry-After");
}

void CrossOrigin::answer_preflight(const httplib::Request& request,
                                   httplib::Response& response) const {
  response.status = 204;
  grant(request, response);
  // Relies on grant having run just before. A refused origin still gets the 204, but without these
  // headers, and the browser then blocks the call.
  if (response.has_header("Access-Control-Allow-Origin")) {
    response.set_header("Access-Control-Allow-Methods", kAllowedMethods);
    response.set_header("Access-Control-Allow-Headers", kAllowedHeaders);
    // Lets the browser reuse the answer for ten minutes.
    response.set_header("Access-Control-Max-Age", "600");
  }
}

}  // namespace tekrin::http
