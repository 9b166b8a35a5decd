#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "core/app_context.h"
#include "platform/gtk/gobject_ref.h"

namespace tekrin::platform {

// Everything the window's handlers share. `signals` is declared last so its
// handlers are disconnected before the rest goes.
struct Host {
  const AppContext* context = nullptr;
  GRef<WebKitWebContext> web_context;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  SignalConnections signals;
};

std::string app_url(std::string_view path);

// Per-user storage and the app scheme answered from the asset table.
GRef<WebKitWebContext> make_web_context(Host& host);
GtkWidget* make_window(const AppContext& context);
WebKitWebView* make_view(Host& host);

// The page's two message channels and the scripts that reach them.
void connect_page_bridge(Host& host, WebKitUserContentManager* content);
void connect_navigation_policy(Host& host);
void connect_context_menu(Host& host);
void connect_zoom_lock(Host& host);

// Hands an address to the system's default application after the grant and
// the link rule allow it; `error` says why not.
bool open_externally(Host& host, const std::string& uri, std::string& error);

}  // namespace tekrin::platform
