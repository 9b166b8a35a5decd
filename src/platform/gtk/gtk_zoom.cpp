/*
 * Holds the page at its normal size. Two handlers swallow the Ctrl wheel and key shortcuts, and a
 * third resets the zoom level if it changes some other way.
 */
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

void pin_zoom(WebKitWebView* view, GParamSpec*, gpointer) {
  // Setting the level raises this notification again, so the comparison ends the cycle: 1.2 is set
  // to 1.0, and the second call finds 1.0 and does nothing.
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  // Ctrl with the wheel must not zoom; plain scrolling goes on as usual.
  return (event->state & GDK_CONTROL_MASK) ? TRUE : FALSE;
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer) {
  if (!(event->state & GDK_CONTROL_MASK)) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_minus:
    case GDK_KEY_KP_Add:
    case GDK_KEY_KP_Subtract:
    case GDK_KEY_0:
      // TRUE ends the handling here, so the view does not act on the key.
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void connect_zoom_lock(Host& host) {
  host.signals.connect(host.view, "notify::zoom-level", G_CALLBACK(pin_zoom), &host);
  host.signals.connect(host.view, "scroll-event", G_CALLBACK(on_scroll), &host);
  host.signals.connect(host.view, "key-press-event", G_CALLBACK(on_key), &host);
}

}  // namespace tekrin::platform
