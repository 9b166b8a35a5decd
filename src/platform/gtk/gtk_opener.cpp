/*
 * Checks the grant and link rule before anything else, so a refused address reaches neither the
 * build's diversion nor the desktop. The error text is set only when the result is false.
 */
#include "core/link_rule.h"
#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform {

bool open_externally(Host& host, const std::string& uri, std::string& error) {
  if (auto refusal = open_refusal(host.context->grant, host.context->window.label, uri)) {
    error = std::move(*refusal);
    return false;
  }
  if (variant::divert_open(uri)) return true;
  GError* gerror = nullptr;
  if (!gtk_show_uri_on_window(GTK_WINDOW(host.window), uri.c_str(), GDK_CURRENT_TIME, &gerror)) {
    error = gerror ? gerror->message : "no application opens this address";
    g_clear_error(&gerror);
    return false;
  }
  return true;
}

}  // namespace tekrin::platform
