#pragma once

#include <optional>
#include <string>
#include <vector>

#include "service_server.hpp"

namespace tekrin {

struct CommandLine {
  ServerOptions options;
  bool show_help = false;
};

// Reads the command line; throws std::invalid_argument with a message for the user.
CommandLine parse_command_line(const std::vector<std::string>& arguments);
std::string default_database_path();
std::string usage();

}  // namespace tekrin
