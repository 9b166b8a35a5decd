/*
 * Decides where each navigation may lead. Both view events, a navigation starting and a new window
 * being requested, pass their address to keep_page, which asks judge_navigation and carries out
 * the verdict, handing the address to open_externally where that is called for. The two handlers
 * differ in how they use the answer: one cancels the navigation, the other has already declined
 * the window.
 */
#include "core/navigation_rule.h"
#include "platform/win32/win32_host.h"

namespace tekrin::platform {
namespace {

using namespace webview2;

// True when the view must not go there itself.
bool keep_page(Host& host, const std::string& uri, bool new_window) {
  switch (judge_navigation(uri, new_window)) {
    case NavigationVerdict::Show:
      return false;
    case NavigationVerdict::OpenExternally: {
      std::string error;
      // A failed opening is only logged; the page stays where it is either way.
      if (!open_externally(host, uri, error)) host.context->log(LogLevel::Info, "link not opened: " + error);
      return true;
    }
    case NavigationVerdict::Refuse:
      host.context->log(LogLevel::Info, "navigation away from the interface refused");
      return true;
  }
  // Reached only by a value outside the three verdicts, which then counts as a refusal.
  return true;
}

}  // namespace

void connect_navigation_policy(Host& host) {
  auto starting =
      Callback<ICoreWebView2NavigationStartingEventHandler, kIidNavigationStartingHandler, ICoreWebView2*,
               ICoreWebView2NavigationStartingEventArgs*>::make([&host](ICoreWebView2*,
                                                                        ICoreWebView2NavigationStartingEventArgs*
                                                                            args) {
        LPWSTR raw = nullptr;
        args->get_Uri(&raw);
        if (keep_page(host, take_co_string(raw), false)) args->put_Cancel(TRUE);
        return S_OK;
      });
  // A page never gets a second window.
  auto new_window =
      Callback<ICoreWebView2NewWindowRequestedEventHandler, kIidNewWindowRequestedHandler, ICoreWebView2*,
               ICoreWebView2NewWindowRequestedEventArgs*>::make([&host](ICoreWebView2*,
                                                                        ICoreWebView2NewWindowRequestedEventArgs*
                                                                            args) {
        LPWSTR raw = nullptr;
        args->get_Uri(&raw);
        // Marking the request handled without supplying a window stops the view from opening one
        // of its own. That holds for every verdict, so keep_page's result is not needed below.
        args->put_Handled(TRUE);
        keep_page(host, take_co_string(raw), true);
        return S_OK;
      });
  EventRegistrationToken token;
  host.view->add_NavigationStarting(starting.get(), &token);
  host.view->add_NewWindowRequested(new_window.get(), &token);
}

}  // namespace tekrin::platform
