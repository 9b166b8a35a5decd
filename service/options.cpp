#include "options.hpp"

#include <cstdlib>
#include <stdexcept>

namespace tekrin {
namespace {

long parse_count(const std::string& option, const std::string& value, long min, long max) {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
      value.size() > 10) {
    throw std::invalid_argument(option + " needs a whole number, not \"" + value + "\"");
  }
  const long parsed = std::strtol(value.c_str(), nullptr, 10);
  if (parsed < min || parsed > max) {
    throw std::invalid_argument(option + " must be between " + std::to_string(min) + " and " +
                                std::to_string(max));
  }
  return parsed;
}

}  // namespace

std::string default_database_path() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/tekrin/service.db";
}

std::string usage() {
  return R"(Usage: tekrin-service [options]

The local Tekrin emergency-room service.

Options:
  --host HOST                 address to listen on (default 127.0.0.1)
  --port PORT                 port to listen on (default 8787; 0 picks a free one)
  --db PATH|URI               storage: a SQLite file (default
                              $XDG_DATA_HOME/tekrin/service.db, or
                              ~/.local/share/tekrin/service.db), or a PostgreSQL
                              database named by a connection URI
                              (postgresql://user:password@host:port/name), which
                              several service processes may share
  --reuse-port                share the port with other service processes
                              (SO_REUSEPORT); the kernel spreads connections
  --seed-demo                 fill an empty database with the demo data
  --allow-origin ORIGIN       origin allowed to call from a browser; repeatable
                              (default: tekrin://app and http://127.0.0.1:4173)
  --access-ttl SECONDS        lifetime of access tokens (default 900)
  --refresh-ttl SECONDS       lifetime of refresh tokens (default 2592000, 30 days)
  --simulate-arrivals SECONDS a new waiting case arrives at a demo room at this
                              interval (default off)
  --open-registration         allow creating organizations
  --help                      show this text
)";
}

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine result;
  auto& options = result.options;
  options.database_path = default_database_path();
  std::vector<std::string> origins;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> inline_value;
    if (auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
      inline_value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    auto value = [&, inline_value]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
      return arguments[++i];
    };
    if (option == "--help" || option == "-h") {
      result.show_help = true;
    } else if (option == "--host") {
      options.host = value();
      if (options.host.empty()) throw std::invalid_argument("--host needs a value");
    } else if (option == "--port") {
      options.port = static_cast<int>(parse_count(option, value(), 0, 65535));
    } else if (option == "--db") {
      options.database_path = value();
      if (options.database_path.empty()) throw std::invalid_argument("--db needs a path");
    } else if (option == "--reuse-port") {
      options.reuse_port = true;
    } else if (option == "--seed-demo") {
      options.seed_demo = true;
    } else if (option == "--allow-origin") {
      origins.push_back(value());
    } else if (option == "--access-ttl") {
      options.settings.access_ttl = std::chrono::seconds(parse_count(option, value(), 1, 31536000));
    } else if (option == "--refresh-ttl") {
      options.settings.refresh_ttl =
          std::chrono::seconds(parse_count(option, value(), 1, 315360000));
    } else if (option == "--simulate-arrivals") {
      options.simulate_arrivals_seconds = static_cast<int>(parse_count(option, value(), 1, 86400));
    } else if (option == "--open-registration") {
      options.settings.open_registration = true;
    } else {
      throw std::invalid_argument("unknown option " + option + " (see --help)");
    }
  }
  options.allowed_origins =
      origins.empty() ? std::vector<std::string>{"tekrin://app", "http://127.0.0.1:4173"} : origins;
  return result;
}

}  // namespace tekrin
