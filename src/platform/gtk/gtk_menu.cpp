/*
 * Trims the web view's context menu each time it is about to open. The handler removes the
 * unwanted stock entries, then the separators this leaves at the top, and its return value decides
 * whether a menu appears. What the switch does not name stays.
 */
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

// Navigation entries make no sense in a single-page application window.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // Removing an entry changes the menu's own list, so the loop walks a shallow copy, whose links
  // stay valid.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* it = items; it; it = it->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(it->data);
    switch (webkit_context_menu_item_get_stock_action(item)) {
      case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
      case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
      case WEBKIT_CONTEXT_MENU_ACTION_STOP:
      case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
      case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
      case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        webkit_context_menu_remove(menu, item);
        break;
      default:
        break;
    }
  }
  g_list_free(items);
  // Drop separators left at the edges by the removals.
  while (GList* first = webkit_context_menu_get_items(menu)) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(first->data);
    // Back, Reload, separator, Copy has become separator, Copy by now; this pass removes the
    // separator and the next stops at Copy.
    if (!webkit_context_menu_item_is_separator(item)) break;
    webkit_context_menu_remove(menu, item);
  }
  return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: show no menu at all
}

}  // namespace

void connect_context_menu(Host& host) {
  host.signals.connect(host.view, "context-menu", G_CALLBACK(on_context_menu), &host);
}

}  // namespace tekrin::platform
