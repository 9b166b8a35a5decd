#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/accounts.hpp"
#include "http/context.hpp"

namespace tekrin::http {

using Handler = std::function<Reply(Context&)>;

enum class Access { Public, SignedIn };

struct Route {
  std::string method;
  std::vector<std::string> segments;  // "{id}" stands for a decimal identifier
  domain::Area area;
  Access access;
  Handler handler;
};

struct Match {
  const Route* route = nullptr;
  std::vector<std::int64_t> ids;
  // Methods the path answers to, filled when the path exists but not for this method.
  std::vector<std::string> allowed;
};

class Router {
 public:
  // pattern is the full path, such as "/api/organization/emergency-rooms/{id}".
  void add(const std::string& method, const std::string& pattern, domain::Area area, Access access,
           Handler handler);
  Match match(const std::string& method, const std::string& path) const;
  // Regular expressions for the paths that take a body, for the server's own
  // routing of POST, PUT and PATCH (which reads the body before handlers run).
  std::vector<std::string> body_patterns(const std::string& method) const;

 private:
  std::vector<Route> routes_;
};

std::vector<std::string> split_path(const std::string& path);

}  // namespace tekrin::http
