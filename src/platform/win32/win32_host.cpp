// Win32 + WebView2 backend: with the rest of src/platform/win32, the only code
// that knows the web view exists.
#include <objbase.h>

#include "core/identity.h"
#include "platform/host.h"
#include "platform/win32/win32_host.h"

namespace tekrin::platform {

std::string app_url(std::string_view path) { return std::string(kAppOrigin) + std::string(path); }

// Only the first failure is told. The flag is set before the message box because the box pumps
// messages itself, so a view callback could fail again while it is open.
void fail(Host& host, const std::string& reason) {
  if (host.failed) return;
  host.failed = true;
  host.context->log(LogLevel::Error, "running the application failed: " + reason);
  const std::wstring text = widen("running the application failed: " + reason);
  MessageBoxW(host.window, text.c_str(), widen(host.context->window.title).c_str(), MB_OK | MB_ICONERROR);
  if (host.window) {
    DestroyWindow(host.window);
  } else {
    // With no window to destroy, the quit message is what ends the loop in run.
    PostQuitMessage(1);
  }
}

int run(const AppContext& context) {
  set_app_user_model_id(context);
  // Comes before COM and the host are set up, so a later start can leave with nothing to undo.
  if (hand_over_to_running_window(context)) return 0;
  // The view's objects must live in a single-threaded apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Host host;
  host.context = &context;
  host.notifier = make_notifier(host);
  host.dialogs = make_dialogs(host);
  host.window = make_window(host);
  if (!host.window) {
    fail(host, "cannot create the main window");
  } else {
    listen_for_later_starts(host);
    ShowWindow(host.window, SW_SHOWDEFAULT);
    UpdateWindow(host.window);
    SetForegroundWindow(host.window);
    std::string error;
    // Success here means only that creation has begun; later failures reach fail from callbacks
    // that the loop below dispatches.
    if (!start_view(host, error)) fail(host, error);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The host outlives CoUninitialize, as it is destroyed on return, so the view's objects are
  // released by hand while the apartment still exists.
  host.view = {};
  host.controller = {};
  host.environment = {};
  if (SUCCEEDED(com)) CoUninitialize();
  return host.failed ? 1 : 0;
}

}  // namespace tekrin::platform
