// Notifications through GApplication, which picks the desktop's service
// (freedesktop notifications, GNOME's, or the portal) and routes a click back
// to the action named in the notification.
#include "core/page_message.h"
#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform {
namespace {

constexpr const char* kShowCasesAction = "show-cases";

// The page navigates itself, so a click never reloads the interface.
constexpr const char* kOpenCasesScript =
    R"JS(window.dispatchEvent(new CustomEvent("tekrin:open", { detail: { path: "/er/patients" } }));)JS";

void on_show_cases(GSimpleAction*, GVariant*, gpointer data) { show_cases(*static_cast<Host*>(data)); }

class DesktopNotifier final : public Notifier {
 public:
  explicit DesktopNotifier(Host& host) : host_(host) {}

  // The texts never reach the log: they may say what a desk is busy with.
  void show(const Notification& notification) override {
    if (variant::divert_notification(notification)) return;
    GApplication* app = host_.application.get();
    if (!app || !g_application_get_is_registered(app)) {
      host_.context->log(LogLevel::Info, "notification not shown: the desktop's notification service is out of reach");
      return;
    }
    GRef<GNotification> shown(g_notification_new(notification.title.c_str()));
    g_notification_set_body(shown.get(), notification.body.c_str());
    g_notification_set_default_action(shown.get(), (std::string("app.") + kShowCasesAction).c_str());
    // One at a time: a newer alert replaces the one the user has not looked at.
    g_application_send_notification(app, "new-cases", shown.get());
  }

 private:
  Host& host_;
};

}  // namespace

GRef<GApplication> make_application(Host& host) {
  // Unique: the first start owns the name and a notification's click comes
  // back to it; a later start only hands over (gtk_single_instance.cpp).
  GRef<GApplication> app(
      g_application_new(std::string(host.context->identity.identifier).c_str(), G_APPLICATION_DEFAULT_FLAGS));
  GSimpleAction* action = g_simple_action_new(kShowCasesAction, nullptr);
  host.signals.connect(action, "activate", G_CALLBACK(on_show_cases), &host);
  g_action_map_add_action(G_ACTION_MAP(app.get()), G_ACTION(action));
  g_object_unref(action);
  GError* error = nullptr;
  if (!g_application_register(app.get(), nullptr, &error)) {
    host.context->log(LogLevel::Warning,
                      std::string("notifications are off: ") + (error ? error->message : "registration failed"));
    g_clear_error(&error);
  }
  return app;
}

std::unique_ptr<Notifier> make_notifier(Host& host) { return std::make_unique<DesktopNotifier>(host); }

void show_cases(Host& host) {
  gtk_window_present(GTK_WINDOW(host.window));
  const char* uri = webkit_web_view_get_uri(host.view);
  // Only the interface knows the event; a page the view was taken to does not get it.
  if (!uri || !is_app_page(uri)) return;
  webkit_web_view_evaluate_javascript(host.view, kOpenCasesScript, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tekrin::platform
