// GTK 3 + WebKitGTK backend: with the rest of src/platform/gtk, the only code
// that knows the web view exists.
#include <cstdio>

#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_variant.h"
#include "platform/host.h"

namespace tekrin::platform {

int run(const AppContext& context) {
  variant::prepare_process();
  // The window's class on X11 and its application id on Wayland: the desktop
  // entry carries the same name, so shells pair the window with its entry.
  g_set_prgname(std::string(context.identity.identifier).c_str());
  g_set_application_name("Tekrin");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "tekrin-desktop: running the application failed: cannot open the display\n");
    return 1;
  }

  Host host;
  host.context = &context;
  host.web_context = make_web_context(host);
  if (!host.web_context) {
    std::fprintf(stderr, "tekrin-desktop: running the application failed: cannot create the web view context\n");
    return 1;
  }
  host.application = make_application(host);
  if (hand_over_to_running_window(host)) return 0;
  connect_activation(host);
  host.notifier = make_notifier(host);
  host.dialogs = make_dialogs(host);
  host.window = make_window(context);
  make_view(host);
  gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(host.view));
  host.signals.connect(host.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  variant::attach(host);
  webkit_web_view_load_uri(host.view, app_url(context.window.start_path).c_str());
  gtk_widget_show_all(host.window);
  gtk_window_present(GTK_WINDOW(host.window));
  gtk_main();
  return 0;
}

}  // namespace tekrin::platform
