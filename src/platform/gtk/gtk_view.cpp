#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform {

WebKitWebView* make_view(Host& host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  connect_page_bridge(host, content);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.web_context.get(),
                                            "user-content-manager", content, "is-controlled-by-automation",
                                            variant::controlled_by_automation(), nullptr));
  g_object_unref(content);
  host.view = view;

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Paint without GPU compositing: the interface is flat forms, lists and a few slowly drifting
  // shapes, and the compositor's buffers and GL state nearly doubled the web process's memory.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  connect_navigation_policy(host);
  connect_context_menu(host);
  connect_zoom_lock(host);
  host.signals.connect(view, "close", G_CALLBACK(gtk_widget_destroy), host.window, G_CONNECT_SWAPPED);
  // The page gets no dropped files; the drop would otherwise open them.
  gtk_drag_dest_unset(GTK_WIDGET(view));
  return view;
}

}  // namespace tekrin::platform
