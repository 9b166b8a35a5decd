// The start-up benchmark's build: reports when the page has loaded and its
// module script ran, then quits.
#include <cstdio>

#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform::variant {
namespace {

void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("loaded %lld\n", static_cast<long long>(g_get_real_time()));
  std::fflush(stdout);
  gtk_main_quit();
}

}  // namespace

void prepare_process() {
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

bool controlled_by_automation() { return false; }

void attach(Host& host) { host.signals.connect(host.view, "load-changed", G_CALLBACK(on_load), &host); }

bool divert_open(const std::string&) { return false; }

bool divert_notification(const Notification&) { return false; }

bool divert_save_dialog(const SaveFileRequest&, SaveChoice&) { return false; }

std::optional<DialogAnswer> divert_print(Host&, WebKitPrintOperation*) { return std::nullopt; }

}  // namespace tekrin::platform::variant
