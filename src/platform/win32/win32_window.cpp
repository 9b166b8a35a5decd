/*
 * Creates the main window, answers its messages and keeps the embedded web view in step with it.
 * make_window hands the Host over as the creation parameter; window_proc stores that pointer in
 * the window's user data and reads it back for later messages, so the Host must outlive the
 * window. The controller may still be absent when messages arrive, so resize, move, focus and
 * destroy handling check for it first. Configured sizes are logical client sizes and pass through
 * outer_size before they reach the system.
 */
#include <windows.h>

// After windows.h, which it needs.
#include <dwmapi.h>

#include "platform/win32/resource.h"
#include "platform/win32/win32_host.h"

namespace tekrin::platform {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
// Windows 10 20H1 and later; older systems answer with an error and keep the light bar.
constexpr DWORD kUseImmersiveDarkMode = 20;

// The outer size whose client area is `size` logical pixels at `dpi`.
SIZE outer_size(WindowSize size, UINT dpi) {
  // Scales from 96 DPI: a width of 800 at 144 DPI becomes 800 * 144 / 96 = 1200 physical pixels,
  // before the frame is added.
  RECT r{0, 0, MulDiv(size.width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
         MulDiv(size.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
  // The frame grows the rectangle outwards, so left and top can turn negative; only the
  // differences give the size. FALSE means no menu bar.
  AdjustWindowRectExForDpi(&r, kStyle, FALSE, 0, dpi);
  return {r.right - r.left, r.bottom - r.top};
}

Host* host_of(HWND window) { return reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // There is no return here: the message goes on to DefWindowProcW, whose answer lets creation
  // continue.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Host* host = host_of(window);
  switch (message) {
    case WM_GETMINMAXINFO: {
      // Sent before WM_NCCREATE too, so the limit comes from the shared settings.
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      const SIZE min = outer_size(kMainWindow.min_inner_size, GetDpiForWindow(window));
      info->ptMinTrackSize = {min.cx, min.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      if (host) fit_view(*host);
      return 0;
    case WM_MOVE:
      if (host && host->controller) host->controller->NotifyParentWindowPositionChanged();
      return 0;
    case WM_SETFOCUS:
      if (host && host->controller) host->controller->MoveFocus(webview2::MoveFocusProgrammatic);
      return 0;
    case WM_SETTINGCHANGE:
      // lparam can be null for this message, so it is tested before it is read as a string.
      if (lparam && lstrcmpW(reinterpret_cast<LPCWSTR>(lparam), L"ImmersiveColorSet") == 0) follow_system_theme(window);
      break;
    case WM_DESTROY:
      // The controller is closed before the quit message is posted. The exit code is 1 only when
      // the host recorded a failure.
      if (host && host->controller) host->controller->Close();
      PostQuitMessage(host && host->failed ? 1 : 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HICON load_icon(HINSTANCE instance, int size) {
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_TEKRIN_APP), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

void follow_system_theme(HWND window) {
  // Starts as light, so a missing registry value leaves the title bar light.
  DWORD light = 1;
  DWORD size = sizeof(light);
  RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  const BOOL dark = light == 0;
  DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

HWND make_window(Host& host) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hIcon = load_icon(instance, GetSystemMetrics(SM_CXICON));
  window_class.hIconSm = load_icon(instance, GetSystemMetrics(SM_CXSMICON));
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kMainWindowClass;
  // Registering the same class name twice in one process fails, so a second call would end here
  // with null.
  if (!RegisterClassExW(&window_class)) return nullptr;

  const auto& config = host.context->window;
  // Created at the system's default place; the size is set once the window
  // knows its monitor's DPI.
  const SIZE initial = outer_size(config.inner_size, USER_DEFAULT_SCREEN_DPI);
  HWND window = CreateWindowExW(0, kMainWindowClass, widen(config.title).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                initial.cx, initial.cy, nullptr, nullptr, instance, &host);
  if (!window) return nullptr;
  // At 144 DPI, for instance, the client area must be 1.5 times the size first asked for, and the
  // frame differs too.
  const SIZE scaled = outer_size(config.inner_size, GetDpiForWindow(window));
  SetWindowPos(window, nullptr, 0, 0, scaled.cx, scaled.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  follow_system_theme(window);
  return window;
}

void fit_view(Host& host) {
  // Messages can arrive while make_window is still running and the caller has no handle yet;
  // without a controller this returns before host.window is read.
  if (!host.controller) return;
  RECT bounds;
  GetClientRect(host.window, &bounds);
  host.controller->put_Bounds(bounds);
}

}  // namespace tekrin::platform
