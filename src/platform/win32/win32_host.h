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

}  // namespace tekrin::platform
