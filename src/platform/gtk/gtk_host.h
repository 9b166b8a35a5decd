#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "core/app_context.h"
#include "core/dialog_commands.h"
#include "core/notifier.h"
#include "platform/gtk/gobject_ref.h"

namespace tekrin::platform {

// Everything the window's handlers share. `signals` is declared last so its
// handlers are disconnected before the rest goes.
struct Host {
  const AppContext* context = nullptr;
  GRef<WebKitWebContext> web_context;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // Registered under the identifier, so the desktop can send a notification's
  // click back to this process.
  GRef<GApplication> application;
  std::unique_ptr<Notifier> notifier;
  std::unique_ptr<SystemDialogs> dialogs;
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

// The application the notifications belong to, with the action their click
// runs; unregistered when the desktop cannot be reached, and then notifications
// are only logged as not shown.
GRef<GApplication> make_application(Host& host);
std::unique_ptr<Notifier> make_notifier(Host& host);
// The save and print dialogs, on the window.
std::unique_ptr<SystemDialogs> make_dialogs(Host& host);

// True when this user's program already runs: it has been asked to bring its
// window forward, and this start must end without opening one.
bool hand_over_to_running_window(Host& host);
// A later start's request brings this window forward.
void connect_activation(Host& host);

// Where a notification's click leads: the window in front, on the case list.
void show_cases(Host& host);

// Hands an address to the system's default application after the grant and
// the link rule allow it; `error` says why not.
bool open_externally(Host& host, const std::string& uri, std::string& error);

}  // namespace tekrin::platform
