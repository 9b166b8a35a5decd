#pragma once

#include <optional>
#include <string>
#include <vector>

#include "service_server.hpp"

namespace tekrin {

struct CommandLine {
  ServerOptions options;
  bool showHelp = false;
};

// Reads the command line; throws std::invalid_argument with a message for the user.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string defaultDatabasePath();
std::string usage();

}  // namespace tekrin
