/*
 * Decides what happens when the page tries to navigate or open a window. The decide-policy handler
 * asks the navigation rule for a verdict and lets WebKit continue, hands the address to the
 * system's opener, or drops it. The create handler backs this up by never supplying a second view.
 */
#include "core/navigation_rule.h"
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  // Other decisions, such as those on responses, carry no navigation action, so the cast below
  // would not fit them; FALSE leaves them to WebKit.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* host = static_cast<Host*>(data);
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri ? uri : "";
  switch (judge_navigation(target, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)) {
    case NavigationVerdict::Show:
      return FALSE;
    case NavigationVerdict::OpenExternally: {
      std::string error;
      if (!open_externally(*host, target, error)) host->context->log(LogLevel::Info, "link not opened: " + error);
      break;
    }
    case NavigationVerdict::Refuse:
      host->context->log(LogLevel::Info, "navigation away from the interface refused");
      break;
  }
  // Reached after a failed opening too: the address never loads in this view.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

void connect_navigation_policy(Host& host) {
  host.signals.connect(host.view, "decide-policy", G_CALLBACK(on_decide_policy), &host);
  host.signals.connect(host.view, "create", G_CALLBACK(on_create), &host);
}

}  // namespace tekrin::platform
