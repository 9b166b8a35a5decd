#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace tekrin {

struct CommandError {
  std::string message;
};

using CommandResult = std::variant<nlohmann::json, CommandError>;

// The page's calls to the host: `greet` is the only command.
CommandResult invoke_command(std::string_view command, const nlohmann::json& args);

std::string greet(std::string_view name);

}  // namespace tekrin
