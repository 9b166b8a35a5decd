// GTK 3 + WebKitGTK backend: the only code that knows the web view exists.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/app_context.h"
#include "core/app_icon.h"
#include "core/commands.h"
#include "core/link_rule.h"
#include "platform/host.h"

namespace tekrin::platform {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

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

struct Host {
  const AppContext* context = nullptr;
  GRef<WebKitWebContext> web_context;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  int exit_code = 0;
};

std::string app_url(std::string_view path) { return std::string(kAppOrigin) + std::string(path); }

bool is_app_page(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  const std::string prefix = app_url("/");
  return uri && std::string_view(uri).starts_with(prefix);
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* host = static_cast<Host*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto asset = serve_asset(*host->context->assets, path ? path : "/", host->context->log);
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const auto length = static_cast<gint64>(asset->body.size());
  auto* owned = new std::string(std::move(asset->body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  GRef<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_content_type(response.get(), asset->content_type.c_str());
  // fetch() reads the type from the headers, not from the response's own field.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", asset->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

std::string json_of(JSCValue* value) {
  if (!jsc_value_is_object(value)) return "null";
  char* text = jsc_value_to_json(value, 0);
  std::string out = text ? text : "null";
  g_free(text);
  return out;
}

// Accepts a message only from the application's own page and only with the
// named text field; otherwise rejects the page's promise and gives nothing.
std::optional<nlohmann::json> read_message(const Host& host, JSCValue* message, WebKitScriptMessageReply* reply,
                                           const char* field, const char* malformed) {
  if (!is_app_page(host.view)) {
    webkit_script_message_reply_return_error_message(reply, "only the application's page may call the host");
    return std::nullopt;
  }
  auto request = nlohmann::json::parse(json_of(message), nullptr, false);
  if (!request.is_object() || !request.contains(field) || !request[field].is_string()) {
    webkit_script_message_reply_return_error_message(reply, malformed);
    return std::nullopt;
  }
  return request;
}

gboolean on_command(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  const auto request =
      read_message(*static_cast<Host*>(data), message, reply, "command", "a command call needs a command name");
  if (!request) return TRUE;
  const auto args = request->contains("args") ? request->at("args") : nlohmann::json::object();
  const auto result = invoke_command(request->at("command").get<std::string>(), args);
  if (const auto* error = std::get_if<CommandError>(&result)) {
    webkit_script_message_reply_return_error_message(reply, error->message.c_str());
    return TRUE;
  }
  const std::string json = std::get<nlohmann::json>(result).dump();
  GRef<JSCValue> value(jsc_value_new_from_json(jsc_value_get_context(message), json.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
  return TRUE;
}

#ifdef TEKRIN_AUTOMATION
// The window tests read what the host would have opened instead of launching
// a browser on the test machine.
bool record_open_for_tests(const std::string& uri) {
  const char* path = g_getenv("TEKRIN_TEST_OPEN_LOG");
  if (!path) return false;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", uri.c_str());
    std::fclose(f);
  }
  return true;
}
#endif

bool open_externally(Host* host, const std::string& uri, std::string& error) {
  if (!host->context->grant.allows(host->context->window.label, "shell:allow-open")) {
    error = "opening links is not granted to this window";
    return false;
  }
  if (!may_open_externally(uri)) {
    error = "the address is not allowed to be opened";
    return false;
  }
#ifdef TEKRIN_AUTOMATION
  if (record_open_for_tests(uri)) return true;
#endif
  GError* gerror = nullptr;
  if (!gtk_show_uri_on_window(GTK_WINDOW(host->window), uri.c_str(), GDK_CURRENT_TIME, &gerror)) {
    error = gerror ? gerror->message : "no application opens this address";
    g_clear_error(&gerror);
    return false;
  }
  return true;
}

gboolean on_open(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* host = static_cast<Host*>(data);
  const auto request = read_message(*host, message, reply, "path", "invalid args `path` for command `open`");
  if (!request) return TRUE;
  std::string error;
  if (!open_externally(host, (*request)["path"].get<std::string>(), error)) {
    webkit_script_message_reply_return_error_message(reply, error.c_str());
    return TRUE;
  }
  GRef<JSCValue> value(jsc_value_new_null(jsc_value_get_context(message)));
  webkit_script_message_reply_return_value(reply, value.get());
  return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* host = static_cast<Host*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // The page script normally catches these; this covers pages where it could not.
    std::string error;
    if (!open_externally(host, target, error)) host->context->log(LogLevel::info, "new window refused: " + error);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // A file dropped on the view must not replace the page.
  if (target.starts_with("file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Navigation entries make no sense in a single-page application window.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* it = items; it; it = it->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(it->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
  // Drop separators left at the edges by the removals.
  while (GList* first = webkit_context_menu_get_items(menu)) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(first->data);
    if (!webkit_context_menu_item_is_separator(item)) break;
    webkit_context_menu_remove(menu, item);
  }
  return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: show no menu at all
}

void pin_zoom(WebKitWebView* view, GParamSpec*, gpointer) {
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  // Ctrl with the wheel must not zoom; plain scrolling goes on as usual.
  return (event->state & GDK_CONTROL_MASK) ? TRUE : FALSE;
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer) {
  if (!(event->state & GDK_CONTROL_MASK)) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_minus:
    case GDK_KEY_KP_Add:
    case GDK_KEY_KP_Subtract:
    case GDK_KEY_0:
      return TRUE;
    default:
      return FALSE;
  }
}

std::string storage_dir(const char* base, const AppContext& context) {
  gchar* dir = g_build_filename(base, std::string(context.identity.identifier).c_str(), nullptr);
  std::string out = dir;
  g_free(dir);
  return out;
}

GRef<WebKitWebContext> make_web_context(const AppContext& context) {
  const std::string data = storage_dir(g_get_user_data_dir(), context);
  const std::string cache = storage_dir(g_get_user_cache_dir(), context);
  GRef<WebKitWebsiteDataManager> manager(WEBKIT_WEBSITE_DATA_MANAGER(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr)));
  return GRef<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));
}

void set_icon(GtkWindow* window) {
  const auto png = app_icon_png();
  if (png.empty()) return;
  GRef<GInputStream> stream(g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr));
  if (GdkPixbuf* icon = gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr)) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }
}

#ifdef TEKRIN_AUTOMATION
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Host*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* host = static_cast<Host*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(host->context->identity.product_name).c_str());
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), host);
}
#endif

#ifdef TEKRIN_STARTUP_PROBE
// Benchmark build: report when the page has loaded and its module script ran.
void on_probe_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("loaded %lld\n", static_cast<long long>(g_get_real_time()));
  std::fflush(stdout);
  gtk_main_quit();
}
#endif

WebKitWebView* make_view(Host& host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tekrin", nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tekrinShell", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::tekrin", G_CALLBACK(on_command), &host);
  g_signal_connect(content, "script-message-with-reply-received::tekrinShell", G_CALLBACK(on_open), &host);
  const std::string scripts = std::string(kBridgeScript) + "\n" + std::string(kLinkInterceptScript);
  WebKitUserScript* script =
      webkit_user_script_new(scripts.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  bool automated = false;
#ifdef TEKRIN_AUTOMATION
  automated = true;
#endif
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.web_context.get(),
                                            "user-content-manager", content, "is-controlled-by-automation",
                                            automated, nullptr));
  g_object_unref(content);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &host);
  g_signal_connect(view, "create", G_CALLBACK(on_create), &host);
#ifdef TEKRIN_STARTUP_PROBE
  g_signal_connect(view, "load-changed", G_CALLBACK(on_probe_load), &host);
#endif
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), &host);
  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(pin_zoom), &host);
  g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll), &host);
  g_signal_connect(view, "key-press-event", G_CALLBACK(on_key), &host);
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), host.window);
  // The page gets no dropped files; the drop would otherwise open them.
  gtk_drag_dest_unset(GTK_WIDGET(view));
  return view;
}

GtkWidget* make_window(const AppContext& context) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const auto& config = context.window;
  gtk_window_set_title(GTK_WINDOW(window), std::string(config.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.inner_size.width, config.inner_size.height);
  GdkGeometry hints{};
  hints.min_width = config.min_inner_size.width;
  hints.min_height = config.min_inner_size.height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorated);
  gtk_window_set_position(GTK_WINDOW(window), config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_role(GTK_WINDOW(window), std::string(config.label).c_str());
  set_icon(GTK_WINDOW(window));
  return window;
}

}  // namespace

int run(const AppContext& context) {
#ifndef TEKRIN_AUTOMATION
  // WebKit opens a remote inspector whenever these are set; the shipped
  // program never offers one.
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
#endif
  g_set_prgname(std::string(context.identity.product_name).c_str());
  g_set_application_name("Tekrin");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "tekrin-desktop: running the application failed: cannot open the display\n");
    return 1;
  }

  Host host;
  host.context = &context;
  host.web_context = make_web_context(context);
  if (!host.web_context) {
    std::fprintf(stderr, "tekrin-desktop: running the application failed: cannot create the web view context\n");
    return 1;
  }
  webkit_web_context_register_uri_scheme(host.web_context.get(), std::string(kAppScheme).c_str(), serve_request,
                                         &host, nullptr);
#ifdef TEKRIN_AUTOMATION
  webkit_web_context_set_automation_allowed(host.web_context.get(), TRUE);
  g_signal_connect(host.web_context.get(), "automation-started", G_CALLBACK(on_automation_started), &host);
#endif

  host.window = make_window(context);
  host.view = make_view(host);
  gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(host.view));
  g_signal_connect(host.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(host.view, app_url(context.window.start_path).c_str());
  gtk_widget_show_all(host.window);
  gtk_window_present(GTK_WINDOW(host.window));
  gtk_main();
  return host.exit_code;
}

}  // namespace tekrin::platform
