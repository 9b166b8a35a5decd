#include "core/commands.h"

namespace tekrin {

std::string greet(std::string_view name) {
  std::string reply = "Hello, ";
  reply += name;
  reply += "! This greeting comes from the Tekrin desktop host.";
  return reply;
}

namespace {

CommandResult greet_command(const nlohmann::json& args) {
  if (!args.is_object() || !args.contains("name"))
    return CommandError{"invalid args `name` for command `greet`: missing required key `name`"};
  const auto& name = args.at("name");
  if (!name.is_string()) return CommandError{"invalid args `name` for command `greet`: `name` must be a string"};
  return nlohmann::json(greet(name.get_ref<const std::string&>()));
}

}  // namespace

CommandResult invoke_command(std::string_view command, const nlohmann::json& args) {
  if (command == "greet") return greet_command(args);
  return CommandError{"command `" + std::string(command) + "` not found"};
}

}  // namespace tekrin
