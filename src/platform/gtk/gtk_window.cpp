/*
 * Builds the top-level window from the configured title, sizes and flags and gives it the built-in
 * icon. The window comes back empty and hidden; the caller adds the view and shows it.
 */
#include "core/app_icon.h"
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

void set_icon(GtkWindow* window) {
  const auto png = app_icon_png();
  // The icon is optional: with no bytes, or bytes that do not decode, the window simply goes
  // without.
  if (png.empty()) return;
  // The stream borrows the bytes, as no destroy function is given.
  GRef<GInputStream> stream(g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr));
  if (GdkPixbuf* icon = gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr)) {
    gtk_window_set_icon(window, icon);
    // The window holds its own reference, so this one is released.
    g_object_unref(icon);
  }
}

}  // namespace

GtkWidget* make_window(const AppContext& context) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const auto& config = context.window;
  gtk_window_set_title(GTK_WINDOW(window), std::string(config.title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.inner_size.width, config.inner_size.height);
  GdkGeometry hints{};
  hints.min_width = config.min_inner_size.width;
  hints.min_height = config.min_inner_size.height;
  // Only the minimum fields are read, because the flag names nothing else.
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorated);
  gtk_window_set_position(GTK_WINDOW(window), config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_role(GTK_WINDOW(window), std::string(config.label).c_str());
  set_icon(GTK_WINDOW(window));
  return window;
}

}  // namespace tekrin::platform
