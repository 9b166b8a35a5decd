#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform::variant {

void prepare_process() {
  // WebKit opens a remote inspector whenever these are set; the shipped
  // program never offers one.
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

bool controlled_by_automation() { return false; }

void attach(Host&) {}

bool divert_open(const std::string&) { return false; }

bool divert_notification(const Notification&) { return false; }

bool divert_save_dialog(const SaveFileRequest&, SaveChoice&) { return false; }

std::optional<DialogAnswer> divert_print(Host&, WebKitPrintOperation*) { return std::nullopt; }

}  // namespace tekrin::platform::variant
