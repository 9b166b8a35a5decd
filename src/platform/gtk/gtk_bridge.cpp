// Translates the page's messages to the core and its answers back; the
// checking and the commands themselves live in the core.
#include <string>

#include "core/commands.h"
#include "core/dialog_commands.h"
#include "core/link_rule.h"
#include "core/page_message.h"
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

// Gives the page a neutral host object over WebKit's message handlers.
constexpr const char* kBridgeScript = R"JS((function () {
  if (window.__TEKRIN__) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers || !handlers.tekrin) return;
  Object.defineProperty(window, "__TEKRIN__", { value: Object.freeze({
    invoke: function (command, args) { return handlers.tekrin.postMessage({ command: command, args: args === undefined ? {} : args }); },
    open: function (path) { return handlers.tekrinShell.postMessage({ path: path }); }
  }) });
})();)JS";

// The address comes from the view, not from the message, so the script's own words have no say in
// which page is calling. A view with no address gives an empty string, which `is_app_page`
// rejects.
std::string page_uri(const Host& host) {
  const char* uri = webkit_web_view_get_uri(host.view);
  return uri ? uri : "";
}

// Anything that is not an object, or cannot be serialised, becomes `null`. That is valid JSON but
// not an object, so the core's readers refuse it as malformed.
std::string json_of(JSCValue* value) {
  if (!jsc_value_is_object(value)) return "null";
  char* text = jsc_value_to_json(value, 0);
  std::string out = text ? text : "null";
  g_free(text);
  return out;
}

// The value is built in the message's own script context, where the waiting promise lives.
void reply_json(WebKitScriptMessageReply* reply, JSCValue* message, const std::string& json) {
  GRef<JSCValue> value(jsc_value_new_from_json(jsc_value_get_context(message), json.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

// Handles one `invoke` call: the core reads the message, a command runs, and one reply goes back.
// An error message rejects the page's promise and a value resolves it. Returning TRUE tells WebKit
// that the reply is taken care of here, so each branch must answer before it returns.
gboolean on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* host = static_cast<Host*>(data);
  const auto call = read_command_call(page_uri(*host), json_of(message));
  if (const auto* refusal = std::get_if<Refusal>(&call)) {
    webkit_script_message_reply_return_error_message(reply, refusal->message.c_str());
    return TRUE;
  }
  const auto& [command, args] = std::get<CommandCall>(call);
  auto dialog_result = invoke_dialog_command(command, args, *host->dialogs);
  // An empty `dialog_result` means the name is not a dialog command, so the general commands get
  // it. A dialog command that failed still holds a value and is not tried again.
  const auto result = dialog_result ? std::move(*dialog_result) : invoke_command(command, args, *host->notifier);
  if (const auto* error = std::get_if<CommandError>(&result)) {
    webkit_script_message_reply_return_error_message(reply, error->message.c_str());
    return TRUE;
  }
  reply_json(reply, message, std::get<nlohmann::json>(result).dump());
  return TRUE;
}

gboolean on_open(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* host = static_cast<Host*>(data);
  const auto call = read_open_call(page_uri(*host), json_of(message));
  if (const auto* refusal = std::get_if<Refusal>(&call)) {
    webkit_script_message_reply_return_error_message(reply, refusal->message.c_str());
    return TRUE;
  }
  std::string error;
  // The path is passed on as the page sent it; `error` carries the reason for the page when the
  // opening is refused or fails.
  if (!open_externally(*host, std::get<OpenCall>(call).path, error)) {
    webkit_script_message_reply_return_error_message(reply, error.c_str());
    return TRUE;
  }
  // There is nothing to report, but without a reply the page's promise would stay pending.
  reply_json(reply, message, "null");
  return TRUE;
}

}  // namespace

// Connects both channels and installs the page scripts. The names registered here must match the
// part after `::` in the signal names and the handlers that `kBridgeScript` looks up; a mismatch
// would leave calls unanswered.
void connect_page_bridge(Host& host, WebKitUserContentManager* content) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tekrin", nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tekrinShell", nullptr);
  host.signals.connect(content, "script-message-with-reply-received::tekrin", G_CALLBACK(on_command), &host);
  host.signals.connect(content, "script-message-with-reply-received::tekrinShell", G_CALLBACK(on_open), &host);
  // Joined into one script, so both parts are installed together. The link script looks up
  // `__TEKRIN__` at each click, not while it loads.
  const std::string scripts = std::string(kBridgeScript) + "\n" + std::string(kLinkInterceptScript);
  // Injection at document start defines `__TEKRIN__` before the page's own scripts run, so they
  // can use it from their first line.
  WebKitUserScript* script = webkit_user_script_new(scripts.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager keeps its own reference to the script.
  webkit_user_script_unref(script);
}

}  // namespace tekrin::platform
