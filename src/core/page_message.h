#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace tekrin {

// Why a page's call was turned away; the text goes back to the page.
struct Refusal {
  std::string message;
};

struct CommandCall {
  std::string command;
  nlohmann::json args;
};

struct OpenCall {
  std::string path;
};

// Only the application's own page may call the host: a page the view was
// navigated to must not reach the commands or the opener.
bool is_app_page(std::string_view page_uri);

// A message to the command channel: {command: text, args?: anything}.
std::variant<CommandCall, Refusal> read_command_call(std::string_view page_uri, std::string_view message_json);

// A message to the opener: {path: text}.
std::variant<OpenCall, Refusal> read_open_call(std::string_view page_uri, std::string_view message_json);

}  // namespace tekrin
