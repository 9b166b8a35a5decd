#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/app_context.h"
#include "core/dialog_commands.h"
#include "core/notifier.h"
#include "platform/win32/com.h"
#include "platform/win32/webview2.h"

namespace tekrin::platform {

// Everything the window procedure and the view's handlers share; lives on the
// UI thread for the whole run.
struct Host {
  const AppContext* context = nullptr;
  HWND window = nullptr;
  HMODULE loader = nullptr;
  ComPtr<webview2::ICoreWebView2Environment> environment;
  ComPtr<webview2::ICoreWebView2Controller> controller;
  ComPtr<webview2::ICoreWebView2> view;
  std::unique_ptr<Notifier> notifier;
  std::unique_ptr<SystemDialogs> dialogs;
  // Set once a fatal message has been shown, so the run ends with failure.
  bool failed = false;
};

std::string app_url(std::string_view path);

// The main window's class, by which a later start finds it.
inline constexpr wchar_t kMainWindowClass[] = L"TekrinMainWindow";

// The main window, sized for its monitor's DPI; nullptr when it cannot be made.
HWND make_window(Host& host);
// Light or dark title bar as the system's app setting says.
void follow_system_theme(HWND window);
// The view fills the window's client area.
void fit_view(Host& host);

// Loads the view's loader and starts creating the environment; the rest of
// the view is made when it answers. False with `error` set when it cannot start.
bool start_view(Host& host, std::string& error);

// The app origin answered from the asset table.
void connect_app_scheme(Host& host);
// The command channel and the opener's channel.
void connect_page_bridge(Host& host);
// Navigations away from the interface, and new-window requests.
void connect_navigation_policy(Host& host);

bool open_externally(Host& host, const std::string& uri, std::string& error);

// "running the application failed: …" in a message box, then the window goes.
void fail(Host& host, const std::string& reason);

std::unique_ptr<Notifier> make_notifier(Host& host);
// The save and print dialogs, on the window.
std::unique_ptr<SystemDialogs> make_dialogs(Host& host);

// Windows attributes the process's windows and notifications to the identifier,
// as it does the Start-menu shortcut's.
void set_app_user_model_id(const AppContext& context);
// Restored if minimised, then in front.
void bring_forward(HWND window);
// Where a notification's click leads: the window in front, on the case list.
void show_cases(Host& host);

// True when this user's program already runs: it has been asked to bring its
// window forward, and this start must end without opening one.
bool hand_over_to_running_window(const AppContext& context);
// A later start's request brings this window forward.
void listen_for_later_starts(Host& host);

}  // namespace tekrin::platform
