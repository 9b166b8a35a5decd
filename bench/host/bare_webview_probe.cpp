// The floor for the host's figures: a bare window with a web view loading an
// empty page, reporting when that load finishes. By default it quits there
// (start-up figure); with --hold it stays open so its memory can be read, and
// --no-gpu-compositing paints the way the desktop window does, for a like-for-
// like memory floor beside the web view's defaults.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

static void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer hold) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("loaded %lld\n", static_cast<long long>(g_get_real_time()));
  std::fflush(stdout);
  if (!GPOINTER_TO_INT(hold)) gtk_main_quit();
}

int main(int argc, char** argv) {
  bool hold = false;
  bool gpu_compositing = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hold") == 0) hold = true;
    if (std::strcmp(argv[i], "--no-gpu-compositing") == 0) gpu_compositing = false;
  }
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 950, 650);
  GtkWidget* view = webkit_web_view_new();
  if (!gpu_compositing) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), GINT_TO_POINTER(hold));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><script>0</script>", "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
