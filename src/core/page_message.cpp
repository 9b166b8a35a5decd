/*
 * Turns a raw JSON message from the page into a typed call or a refusal. Both readers go through
 * `read_message`, which checks the sender's address before it parses anything, then requires one
 * named text field. After that the readers can take the field without checking again.
 */
#include "core/page_message.h"

#include "core/identity.h"

namespace tekrin {

namespace {

// The parsed message when it comes from the app's page and carries `field` as
// text; otherwise the refusal to send back.
std::variant<nlohmann::json, Refusal> read_message(std::string_view page_uri, std::string_view message_json,
                                                   const char* field, const char* malformed) {
  if (!is_app_page(page_uri)) return Refusal{"only the application's page may call the host"};
  // With exceptions turned off, bad JSON yields a discarded value, which is not an object and so
  // gets the `malformed` refusal below.
  auto message = nlohmann::json::parse(message_json, nullptr, false);
  if (!message.is_object() || !message.contains(field) || !message[field].is_string()) return Refusal{malformed};
  return message;
}

}  // namespace

bool is_app_page(std::string_view page_uri) {
  return page_uri.starts_with(kAppOrigin) && page_uri.substr(kAppOrigin.size()).starts_with('/');
}

std::variant<CommandCall, Refusal> read_command_call(std::string_view page_uri, std::string_view message_json) {
  auto read = read_message(page_uri, message_json, "command", "a command call needs a command name");
  if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
  auto& message = std::get<nlohmann::json>(read);
  // Missing args become {}, but an explicit null stays null. Only the `args` member is moved out,
  // so `command` is still intact on the next line.
  auto args = message.contains("args") ? std::move(message["args"]) : nlohmann::json::object();
  return CommandCall{message["command"].get<std::string>(), std::move(args)};
}

std::variant<OpenCall, Refusal> read_open_call(std::string_view page_uri, std::string_view message_json) {
  auto read = read_message(page_uri, message_json, "path", "invalid args `path` for command `open`");
  if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
  return OpenCall{std::get<nlohmann::json>(read)["path"].get<std::string>()};
}

}  // namespace tekrin
