// One window per user: the application is unique on the session bus, so a second
// start finds the first one registered, asks it to come forward and ends. Without
// a bus the registration fails and every start opens its own window, as it must
// where there is no session to share.
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

void on_activate(GApplication*, gpointer data) {
  auto* host = static_cast<Host*>(data);
  if (host->window) gtk_window_present(GTK_WINDOW(host->window));
}

}  // namespace

void connect_activation(Host& host) {
  host.signals.connect(host.application.get(), "activate", G_CALLBACK(on_activate), &host);
}

bool hand_over_to_running_window(Host& host) {
  GApplication* app = host.application.get();
  if (!app || !g_application_get_is_registered(app) || !g_application_get_is_remote(app)) return false;
  host.context->log(LogLevel::Info, "the program already runs for this user: its window is brought forward");
  g_application_activate(app);
  // The call leaves on the bus's own thread; the process must not end before it.
  if (GDBusConnection* bus = g_application_get_dbus_connection(app))
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  return true;
}

}  // namespace tekrin::platform
