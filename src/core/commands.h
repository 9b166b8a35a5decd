#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/notifier.h"

namespace tekrin {

struct CommandError {
  std::string message;
};

using CommandResult = std::variant<nlohmann::json, CommandError>;

// Longest texts `notify` accepts, in code points: a notification is a glance,
// and the desktop cuts long ones anyway.
inline constexpr std::size_t kNotifyTitleLimit = 120;
inline constexpr std::size_t kNotifyBodyLimit = 400;

// The page's calls to the host: `greet` and `notify`.
CommandResult invoke_command(std::string_view command, const nlohmann::json& args, Notifier& notifier);

std::string greet(std::string_view name);

}  // namespace tekrin
