// Translates the page's messages to the core and its answers back; the
// checking and the commands themselves live in the core.
#include <nlohmann/json.hpp>

#include "core/commands.h"
#include "core/dialog_commands.h"
#include "core/page_message.h"
#include "platform/win32/win32_host.h"

namespace tekrin::platform {
namespace {

using namespace webview2;

// Builds the reply without its id, which on_message adds. It holds either "error" with a text or
// "result", the two outcomes the bridge script turns into a rejected or a resolved promise. Any
// channel other than "open", the empty one included, is read as a command call.
nlohmann::json answer(Host& host, const std::string& source, const std::string& json, const std::string& channel) {
  if (channel == "open") {
    const auto call = read_open_call(source, json);
    if (const auto* refusal = std::get_if<Refusal>(&call)) return {{"error", refusal->message}};
    std::string error;
    if (!open_externally(host, std::get<OpenCall>(call).path, error)) return {{"error", error}};
    // The null is sent on purpose: opening has no value to return, yet the page's promise still
    // has to resolve.
    return {{"result", nullptr}};
  }
  const auto call = read_command_call(source, json);
  if (const auto* refusal = std::get_if<Refusal>(&call)) return {{"error", refusal->message}};
  const auto& [command, args] = std::get<CommandCall>(call);
  // Dialog commands get the first try. An empty dialog_result means the command is not one of
  // them, and only then does invoke_command see it, so one call never runs in both places.
  auto dialog_result = invoke_dialog_command(command, args, *host.dialogs);
  auto result = dialog_result ? std::move(*dialog_result) : invoke_command(command, args, *host.notifier);
  if (const auto* error = std::get_if<CommandError>(&result)) return {{"error", error->message}};
  return {{"result", std::move(std::get<nlohmann::json>(result))}};
}

void on_message(Host& host, ICoreWebView2WebMessageReceivedEventArgs& args) {
  LPWSTR raw_source = nullptr;
  LPWSTR raw_json = nullptr;
  args.get_Source(&raw_source);
  args.get_WebMessageAsJson(&raw_json);
  const std::string source = take_co_string(raw_source);
  const std::string json = take_co_string(raw_json);
  // Only messages shaped by the bridge script can be answered: the reply goes by id.
  const auto message = nlohmann::json::parse(json, nullptr, false);
  // Parsing runs with exceptions off, so malformed JSON becomes a discarded value that fails
  // is_object and is dropped here. An id of 1.5 is dropped too, as it is not an integer.
  if (!message.is_object() || !message.contains("id") || !message["id"].is_number_integer()) return;
  const std::string channel =
      message.contains("channel") && message["channel"].is_string() ? message["channel"].get<std::string>() : "";
  auto reply = answer(host, source, json, channel);
  // The script finds the waiting call by this id, so it goes back exactly as it came.
  reply["id"] = message["id"];
  host.view->PostWebMessageAsJson(widen(reply.dump()).c_str());
}

}  // namespace

// Needs host.view to be set already. The handler keeps a reference to the host, which run holds
// until the message loop is over.
void connect_page_bridge(Host& host) {
  auto handler =
      Callback<ICoreWebView2WebMessageReceivedEventHandler, kIidWebMessageReceivedHandler, ICoreWebView2*,
               ICoreWebView2WebMessageReceivedEventArgs*>::make([&host](ICoreWebView2*,
                                                                        ICoreWebView2WebMessageReceivedEventArgs*
                                                                            args) {
        if (args) on_message(host, *args);
        return S_OK;
      });
  EventRegistrationToken token;
  host.view->add_WebMessageReceived(handler.get(), &token);
}

}  // namespace tekrin::platform
