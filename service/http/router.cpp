/*
 * Matches a request's method and path against the routes, tried in the order they were added.
 * Patterns are split once, in add; a path is split the same way and compared segment by segment
 * while its identifiers are collected. body_patterns restates these rules as regular expressions,
 * so a change to what counts as a match has to be made in both places.
 */
#include "http/router.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tekrin::http {
namespace {

bool read_id(const std::string& segment, std::int64_t& id) {
  // The largest 18-digit number, 999999999999999999, fits a signed 64-bit integer, so strtoll
  // cannot overflow.
  if (segment.empty() || segment.size() > 18) return false;
  if (!std::all_of(segment.begin(), segment.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  id = std::strtoll(segment.c_str(), nullptr, 10);
  return true;
}

bool matches(const Route& route, const std::vector<std::string>& segments,
             std::vector<std::int64_t>& ids) {
  if (route.segments.size() != segments.size()) return false;
  // The caller reuses ids from route to route, so identifiers left by a route that failed part-way
  // must go.
  ids.clear();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (route.segments[i] == "{id}") {
      std::int64_t id = 0;
      if (!read_id(segments[i], id)) return false;
      ids.push_back(id);
    } else if (route.segments[i] != segments[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start < path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) segments.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

void Router::add(const std::string& method, const std::string& pattern, domain::Area area,
                 Access access, Handler handler) {
  routes_.push_back(Route{method, split_path(pattern), area, access, std::move(handler)});
}

Match Router::match(const std::string& method, const std::string& path) const {
  Match result;
  // Empty segments ("//") are not the same path; only one trailing slash is forgiven.
  if (path.empty() || path[0] != '/' || path.find("//") != std::string::npos) return result;
  const auto segments = split_path(path);
  std::vector<std::int64_t> ids;
  for (const auto& route : routes_) {
    if (!matches(route, segments, ids)) continue;
    if (route.method == method || (method == "HEAD" && route.method == "GET")) {
      // Points into routes_, so a later add may leave it dangling.
      result.route = &route;
      result.ids = ids;
      result.allowed.clear();
      return result;
    }
    result.allowed.push_back(route.method);
  }
  return result;
}

std::vector<std::string> Router::body_patterns(const std::string& method) const {
  std::vector<std::string> patterns;
  for (const auto& route : routes_) {
    if (route.method != method) continue;
    std::string pattern;
    for (const auto& segment : route.segments) {
      pattern += "/";
      // A pattern /rooms/{id} becomes /rooms/[0-9]{1,18}/?, with the digit limit of read_id and
      // the trailing slash that match accepts.
      pattern += segment == "{id}" ? "[0-9]{1,18}" : segment;
    }
    patterns.push_back(pattern + "/?");
  }
  return patterns;
}

}  // namespace tekrin::http
