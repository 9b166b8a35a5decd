// Finding the WebView2 runtime at run time (through WebView2Loader.dll when one
// lies beside the program, else by ourselves), creating the environment with
// the app's scheme and per-user storage, and setting the view up once it exists.
#include <windows.h>

// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>

#include "core/identity.h"
#include "core/link_rule.h"
#include "platform/win32/builtin_loader.h"
#include "platform/win32/environment_options.h"
#include "platform/win32/win32_host.h"

namespace tekrin::platform {
namespace {

using namespace webview2;

// Gives the page a neutral host object over the view's message channel; each
// call waits for the reply carrying its own id.
constexpr const char* kBridgeScript = R"JS((function () {
  if (window.__TEKRIN__) return;
  var view = window.chrome && window.chrome.webview;
  if (!view) return;
  var pending = new Map();
  var next = 1;
  view.addEventListener("message", function (event) {
    var reply = event.data;
    if (reply && reply.event === "open" && typeof reply.path === "string") {
      window.dispatchEvent(new CustomEvent("tekrin:open", { detail: { path: reply.path } }));
      return;
    }
    if (!reply || typeof reply.id !== "number" || !pending.has(reply.id)) return;
    var call = pending.get(reply.id);
    pending.delete(reply.id);
    if (typeof reply.error === "string") call.reject(new Error(reply.error)); else call.resolve(reply.result);
  });
  function send(message) {
    return new Promise(function (resolve, reject) {
      message.id = next++;
      pending.set(message.id, { resolve: resolve, reject: reject });
      view.postMessage(message);
    });
  }
  Object.defineProperty(window, "__TEKRIN__", { value: Object.freeze({
    invoke: function (command, args) { return send({ channel: "invoke", command: command, args: args === undefined ? {} : args }); },
    open: function (path) { return send({ channel: "open", path: path }); }
  }) });
})();)JS";

// Keeps the trailing separator, so callers append a name directly: "C:\Apps\program.exe" gives
// "C:\Apps\". A path without a separator gives an empty string, since npos + 1 wraps to 0.
std::wstring program_folder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// An empty result means the known folder could not be found, and start_view stops on it.
std::wstring storage_folder(const AppContext& context) {
  PWSTR base = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &base)))
    folder = std::wstring(base) + L"\\" + widen(context.identity.identifier);
  // Runs on failure as well: the pointer is to be freed whatever the call returned, and freeing
  // null does nothing.
  CoTaskMemFree(base);
  return folder;
}

// A missing file gets its own wording because the user can act on it. Other codes are shown in
// hexadecimal, so E_FAIL ends in "(error 0x80004005)". That text is 55 characters long and fits
// the buffer with room to spare.
std::string describe(HRESULT error) {
  if (error == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return "the WebView2 runtime is not installed";
  char text[80];
  std::snprintf(text, sizeof(text), "the WebView2 runtime could not start (error 0x%08lX)",
                static_cast<unsigned long>(error));
  return text;
}

// Settings that cannot be fetched are not fatal: the view then runs with its defaults.
void configure(ICoreWebView2& view) {
  ComPtr<ICoreWebView2Settings> settings;
  if (FAILED(view.get_Settings(settings.put())) || !settings) return;
  // The page bridge depends on this one: without web messages no call from the page would arrive.
  settings->put_IsWebMessageEnabled(TRUE);
  settings->put_AreDevToolsEnabled(FALSE);
  settings->put_AreHostObjectsAllowed(FALSE);
  settings->put_IsStatusBarEnabled(FALSE);
  // Ctrl with plus, minus or the wheel leaves the page at its size.
  settings->put_IsZoomControlEnabled(FALSE);
  // Reload, back, forward, find and print would take the page's state or the user away.
  ComPtr<ICoreWebView2Settings3> settings3;
  // The accelerator setting belongs to a later interface, which an older runtime may not offer.
  // The query then fails and the keys keep their default behaviour.
  if (SUCCEEDED(settings->QueryInterface(kIidSettings3, reinterpret_cast<void**>(settings3.put()))) && settings3)
    settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
}

// The order matters: settings, handlers and scripts are all in place before Navigate, so the start
// page is already served, bridged and judged by them. Needs both host.view and host.controller.
void on_view_ready(Host& host) {
  configure(*host.view.get());
  connect_app_scheme(host);
  connect_page_bridge(host);
  connect_navigation_policy(host);
  // Joined into one script, but the early returns in the bridge part leave only its own function,
  // so the link part runs regardless.
  const std::string scripts = std::string(kBridgeScript) + "\n" + std::string(kLinkInterceptScript);
  // The script is run for each new document before the page's own scripts, so window.__TEKRIN__ is
  // there when they start. The completion handler has nothing to do.
  host.view->AddScriptToExecuteOnDocumentCreated(
      widen(scripts).c_str(), Callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                       kIidAddScriptCompletedHandler, HRESULT, LPCWSTR>::make([](HRESULT, LPCWSTR) {
                                return S_OK;
                              }).get());
  // Sized before it is made visible, so the view does not first appear with the wrong bounds.
  fit_view(host);
  host.controller->put_IsVisible(TRUE);
  host.view->Navigate(widen(app_url(host.context->window.start_path)).c_str());
  host.controller->MoveFocus(MoveFocusProgrammatic);
}

// Last step of the chain begun in start_view. A success code with a null controller is treated as
// E_FAIL, so describe does not report success as the error. Failures are told through fail, and
// the view itself gets S_OK back.
HRESULT on_controller(Host& host, HRESULT error, ICoreWebView2Controller* controller) {
  if (FAILED(error) || !controller) {
    fail(host, describe(FAILED(error) ? error : E_FAIL));
    return S_OK;
  }
  // The argument is only lent for the length of the callback, so the host keeps a reference of its
  // own; without it the controller could go away and take the view with it.
  host.controller = ComPtr<ICoreWebView2Controller>::retain(controller);
  if (FAILED(controller->get_CoreWebView2(host.view.put())) || !host.view) {
    fail(host, "the web view could not be created");
    return S_OK;
  }
  on_view_ready(host);
  return S_OK;
}

// Second step: keeps the environment and asks it for a controller inside the main window. The
// answer arrives later in on_controller.
HRESULT on_environment(Host& host, HRESULT error, ICoreWebView2Environment* environment) {
  if (FAILED(error) || !environment) {
    fail(host, describe(FAILED(error) ? error : E_FAIL));
    return S_OK;
  }
  host.environment = ComPtr<ICoreWebView2Environment>::retain(environment);
  auto handler = Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, kIidControllerCompletedHandler,
                          HRESULT, ICoreWebView2Controller*>::make([&host](HRESULT e, ICoreWebView2Controller* c) {
    return on_controller(host, e, c);
  });
  const HRESULT started = environment->CreateCoreWebView2Controller(host.window, handler.get());
  // Covers a request that could not even be started; an error during creation comes to
  // on_controller instead.
  if (FAILED(started)) fail(host, describe(started));
  return S_OK;
}

}  // namespace

// True means that creation was started, not that a view exists. The rest runs in callbacks,
// on_environment, then on_controller, then on_view_ready, which need the message loop in run to be
// turning. A false return comes with the reason in error, which run passes to fail.
bool start_view(Host& host, std::string& error) {
  const std::wstring storage = storage_folder(*host.context);
  // Checked first, so that the view is not started without a storage folder of the program's own.
  if (storage.empty()) {
    error = "the local application-data folder cannot be found";
    return false;
  }
  auto options = make_environment_options();
  auto handler =
      Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, kIidEnvironmentCompletedHandler, HRESULT,
               ICoreWebView2Environment*>::make([&host](HRESULT e, ICoreWebView2Environment* environment) {
        return on_environment(host, e, environment);
      });
  const std::wstring folder = program_folder();
  const std::wstring loader = folder + L"WebView2Loader.dll";
  // With no loader beside the program, the runtime is looked for directly. The second call runs
  // only if the first found one, and either may fill in error.
  if (GetFileAttributesW(loader.c_str()) == INVALID_FILE_ATTRIBUTES) {
    WebView2Runtime runtime;
    return find_webview2_runtime(folder, runtime, error) &&
           create_environment_from_runtime(runtime, storage, options.get(), handler.get(), host.loader, error);
  }
  // By full path: the loader is never looked for along the search path.
  host.loader = LoadLibraryExW(loader.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!host.loader) {
    error = "WebView2Loader.dll beside the program cannot be loaded";
    return false;
  }
  auto create = reinterpret_cast<CreateEnvironmentWithOptions>(
      reinterpret_cast<void*>(GetProcAddress(host.loader, "CreateCoreWebView2EnvironmentWithOptions")));
  // A library of the right name may still lack the export, so the pointer is tested before it is
  // called.
  if (!create) {
    error = "WebView2Loader.dll beside the program is not a WebView2 loader";
    return false;
  }
  // The loader takes a fixed runtime's folder as its first argument.
  const std::wstring fixed = folder + kFixedRuntimeFolder;
  const DWORD fixed_attributes = GetFileAttributesW(fixed.c_str());
  // Only a directory counts; a plain file of that name is ignored. Passing null makes the loader
  // look for an installed runtime instead.
  const bool has_fixed = fixed_attributes != INVALID_FILE_ATTRIBUTES && (fixed_attributes & FILE_ATTRIBUTE_DIRECTORY);
  const HRESULT started = create(has_fixed ? fixed.c_str() : nullptr, storage.c_str(), options.get(), handler.get());
  if (FAILED(started)) {
    error = describe(started);
    return false;
  }
  return true;
}

}  // namespace tekrin::platform
