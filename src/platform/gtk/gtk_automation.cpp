// The window tests' build: WebDriver may drive the view, and links are
// written to a file instead of launching a browser on the test machine.
#include <cstdio>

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

}  // namespace

// WebDriver reaches the program through the inspector variables it sets.
void prepare_process() {}

bool controlled_by_automation() { return true; }

void attach(Host& host) {
  webkit_web_context_set_automation_allowed(host.web_context.get(), TRUE);
  host.signals.connect(host.web_context.get(), "automation-started", G_CALLBACK(on_automation_started), &host);
}

bool divert_open(const std::string& uri) {
  const char* path = g_getenv("TEKRIN_TEST_OPEN_LOG");
  if (!path) return false;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", uri.c_str());
    std::fclose(f);
  }
  return true;
}

}  // namespace tekrin::platform::variant
