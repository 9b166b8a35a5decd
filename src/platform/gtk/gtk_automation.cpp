// The window tests' build: WebDriver may drive the view, and links and
// notifications are written to files instead of reaching the test machine's
// desktop. A write to the click file stands for the user's click on the
// notification. The save dialog is answered from a file the test writes, and
// printing goes to a PDF file instead of a printer; both are recorded.
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform::variant {
namespace {

WebKitWebView* on_create_view(WebKitAutomationSession*, gpointer data) { return static_cast<Host*>(data)->view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* host = static_cast<Host*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(host->context->identity.product_name).c_str());
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  host->signals.connect(session, "create-web-view", G_CALLBACK(on_create_view), host);
}

// Runs the same action a notification's click runs on the desktop.
void on_click_file_changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
  if (event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT) return;
  auto* host = static_cast<Host*>(data);
  g_action_group_activate_action(G_ACTION_GROUP(host->application.get()), "show-cases", nullptr);
}

void watch_click_file(Host& host) {
  const char* path = g_getenv("TEKRIN_TEST_NOTIFY_CLICK");
  if (!path) return;
  GRef<GFile> file(g_file_new_for_path(path));
  GRef<GFileMonitor> monitor(g_file_monitor_file(file.get(), G_FILE_MONITOR_NONE, nullptr, nullptr));
  // The connection keeps the monitor alive for as long as the host.
  if (monitor) host.signals.connect(monitor.get(), "changed", G_CALLBACK(on_click_file_changed), &host);
}

void append_line(const char* path, const std::string& line) {
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void record_dialog(const nlohmann::json& entry) {
  if (const char* path = g_getenv("TEKRIN_TEST_DIALOG_LOG")) append_line(path, entry.dump());
}

// The answer file holds "save PATH" or "cancel", read anew at each dialog.
std::string read_answer(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  auto answer = text.str();
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

}  // namespace

// WebDriver reaches the program through the inspector variables it sets.
void prepare_process() {}

bool controlled_by_automation() { return true; }

void attach(Host& host) {
  webkit_web_context_set_automation_allowed(host.web_context.get(), TRUE);
  host.signals.connect(host.web_context.get(), "automation-started", G_CALLBACK(on_automation_started), &host);
  watch_click_file(host);
}

bool divert_open(const std::string& uri) {
  const char* path = g_getenv("TEKRIN_TEST_OPEN_LOG");
  if (!path) return false;
  append_line(path, uri);
  return true;
}

bool divert_notification(const Notification& notification) {
  const char* path = g_getenv("TEKRIN_TEST_NOTIFY_LOG");
  if (!path) return false;
  append_line(path, nlohmann::json{{"title", notification.title}, {"body", notification.body}}.dump());
  return true;
}

bool divert_save_dialog(const SaveFileRequest& request, SaveChoice& choice) {
  const char* answer_file = g_getenv("TEKRIN_TEST_SAVE_ANSWER");
  if (!answer_file) return false;
  record_dialog({{"dialog", "save"}, {"suggestedName", request.suggested_name}, {"mimeType", request.mime_type}});
  const auto answer = read_answer(answer_file);
  if (answer.starts_with("save "))
    choice = {DialogAnswer::Accepted, answer.substr(5)};
  else
    choice = {DialogAnswer::Cancelled, {}};
  return true;
}

// Prints through GTK's own "Print to File" printer, so the test can read what
// the print operation made of the page.
std::optional<DialogAnswer> divert_print(Host&, WebKitPrintOperation* operation) {
  const char* target = g_getenv("TEKRIN_TEST_PRINT_TO");
  if (!target) return std::nullopt;
  record_dialog({{"dialog", "print"}, {"target", target}});
  GRef<GtkPrintSettings> settings(gtk_print_settings_new());
  gtk_print_settings_set_printer(settings.get(), "Print to File");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  char* uri = g_filename_to_uri(target, nullptr, nullptr);
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  webkit_print_operation_set_print_settings(operation, settings.get());
  webkit_print_operation_print(operation);
  return DialogAnswer::Accepted;
}

}  // namespace tekrin::platform::variant
