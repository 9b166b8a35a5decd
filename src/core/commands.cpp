/*
 * Runs a command chosen by name on JSON arguments and answers with a JSON value or a CommandError.
 * Handlers check their arguments before acting and return bad ones as errors, so a notification is
 * shown only after both its texts have passed. Keys a handler does not use are ignored.
 */
#include "core/commands.h"

namespace tekrin {

std::string greet(std::string_view name) {
  std::string reply = "Hello, ";
  reply += name;
  reply += "! This greeting comes from the Tekrin desktop host.";
  return reply;
}

namespace {

CommandError invalid_arg(std::string_view command, std::string_view key, std::string_view why) {
  std::string message = "invalid args `";
  message += key;
  message += "` for command `";
  message += command;
  message += "`: ";
  message += why;
  return CommandError{std::move(message)};
}

CommandResult greet_command(const nlohmann::json& args) {
  if (!args.is_object() || !args.contains("name"))
    return CommandError{"invalid args `name` for command `greet`: missing required key `name`"};
  const auto& name = args.at("name");
  if (!name.is_string()) return CommandError{"invalid args `name` for command `greet`: `name` must be a string"};
  return nlohmann::json(greet(name.get_ref<const std::string&>()));
}

// The strings arrive as valid UTF-8 (the message parser refuses anything else),
// so every byte that does not continue a sequence starts a code point.
std::size_t code_points(const std::string& text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and add nothing: "é" is C3 A9, where C3 counts and
  // A9 does not, giving 1.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// A text argument of at most `limit` code points, or the error naming it.
std::variant<std::string, CommandError> text_arg(const nlohmann::json& args, const char* key, std::size_t limit) {
  if (!args.contains(key)) return invalid_arg("notify", key, std::string("missing required key `") + key + "`");
  const auto& value = args.at(key);
  if (!value.is_string()) return invalid_arg("notify", key, std::string("`") + key + "` must be a string");
  const auto& text = value.get_ref<const std::string&>();
  // A text of exactly limit code points still passes.
  if (code_points(text) > limit)
    return invalid_arg("notify", key,
                       std::string("`") + key + "` is longer than " + std::to_string(limit) + " characters");
  return text;
}

CommandResult notify_command(const nlohmann::json& args, Notifier& notifier) {
  // Arguments that are not an object are reported as lacking the first key, title.
  if (!args.is_object()) return invalid_arg("notify", "title", "missing required key `title`");
  auto title = text_arg(args, "title", kNotifyTitleLimit);
  // Returns at the first bad argument, so when both are wrong only the title is reported.
  if (auto* error = std::get_if<CommandError>(&title)) return std::move(*error);
  auto body = text_arg(args, "body", kNotifyBodyLimit);
  if (auto* error = std::get_if<CommandError>(&body)) return std::move(*error);
  notifier.show(Notification{std::move(std::get<std::string>(title)), std::move(std::get<std::string>(body))});
  // There is nothing to hand back, so success is a JSON null, distinct from a CommandError.
  return nlohmann::json(nullptr);
}

}  // namespace

// Names must match exactly, including case; a new command needs its own branch before the final
// error.
CommandResult invoke_command(std::string_view command, const nlohmann::json& args, Notifier& notifier) {
  if (command == "greet") return greet_command(args);
  if (command == "notify") return notify_command(args, notifier);
  return CommandError{"command `" + std::string(command) + "` not found"};
}

}  // namespace tekrin
