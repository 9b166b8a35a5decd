#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/webview2.h"

namespace tekrin::platform {

// A WebView2 runtime on this machine: the folder it was found in and the
// client library inside it that the view is started from.
struct WebView2Runtime {
  std::wstring folder;
  std::wstring client;
  // A fixed-version copy beside the program rather than the installed one.
  bool fixed = false;
};

// The name of the fixed-version runtime's folder beside the program.
inline constexpr wchar_t kFixedRuntimeFolder[] = L"WebView2Runtime";

// Looks for the runtime the way WebView2Loader.dll does, with no loader DLL:
// a WebView2Runtime folder beside the program first, then the installed
// runtime's registration (machine-wide in the 32-bit and 64-bit registry
// views, then per user). False with `error` naming what was looked for.
bool find_webview2_runtime(const std::wstring& program_folder, WebView2Runtime& runtime, std::string& error);

// Loads the runtime's client library into `module` (kept loaded for the
// run) and starts creating the environment through the runtime's own entry
// point, with the arguments the official loader passes. False with `error`
// set when it cannot start; otherwise `handler` is answered later.
bool create_environment_from_runtime(const WebView2Runtime& runtime, const std::wstring& user_data,
                                     webview2::ICoreWebView2EnvironmentOptions* options,
                                     webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler,
                                     HMODULE& module, std::string& error);

}  // namespace tekrin::platform
