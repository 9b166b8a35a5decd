// A stand-in for WebView2Loader.dll, for the Wine tests (built again as a
// stand-in for the runtime's client library): it implements the
// interfaces the host declares, records every call the host makes, and plays
// the scenario the test wrote (requests, page messages, new-window requests,
// navigations) against the host's handlers, one step per turn of the host's
// message loop, as the real view would deliver them; "wait-for FILE" holds it
// until the test has written that file.
#include <windows.h>

#include <objidl.h>
#include <shlwapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/webview2.h"

namespace {

using namespace tekrin::webview2;

// The buffer starts zeroed, so an unset variable gives an empty string and the files would then go
// to the root of the current drive.
std::wstring folder_env() {
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(L"TEKRIN_FAKE_VIEW_DIR", path, MAX_PATH);
  return path;
}

// A length of -1 makes Windows count the closing NUL too, hence n - 1: a two-byte character needs
// n = 3 and gives a string of size 2. The second call writes that NUL over the string's own
// terminator. A null pointer gives an empty string.
std::string narrow(const wchar_t* text) {
  if (!text) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

// The reverse of narrow(), with the same count of n - 1. It reads up to the first NUL, so text
// after an embedded NUL is lost.
std::wstring widen(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
  return out;
}

// COM hands an out-string to the caller, who frees it with CoTaskMemFree, so it must come from
// CoTaskMemAlloc. The extra element holds the closing NUL.
LPWSTR co_string(const std::string& text) {
  const std::wstring wide = widen(text);
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(wchar_t)));
  CopyMemory(out, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  return out;
}

// Opens, appends and closes for each line, so what is recorded is in the file at once and a test
// can read it while the host still runs. Binary mode keeps the line end as a single LF.
void record(const std::string& line) {
  std::ofstream out(std::filesystem::path(folder_env() + L"\\results.txt"), std::ios::app | std::ios::binary);
  out << line << "\n";
}

// Replaces a file of the same name, unlike record(), which appends.
void save(const std::string& name, const std::string& bytes) {
  std::ofstream out(std::filesystem::path(folder_env() + L"\\" + widen(name)), std::ios::binary);
  out << bytes;
}

// Reference counting and QueryInterface for one interface (and IUnknown).
template <typename I>
class Object : public I {
 public:
  // Without an interface id the object answers only to IUnknown.
  explicit Object(const GUID* iid = nullptr) : iid_(iid) {}
  virtual ~Object() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || (iid_ && IsEqualIID(riid, *iid_))) {
      *out = static_cast<I*>(this);
      // The pointer handed out carries its own reference, which the caller must release.
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because the member is gone once the object deletes itself. It is a
    // plain integer, so an object must stay on one thread.
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 private:
  const GUID* iid_;
  // Starts at 1: whoever calls new owns that reference and must release it or hand it over.
  ULONG count_ = 1;
};

// Keeps no values; each setter only writes a line, so the results show which settings the host
// chose and in what order.
class Settings final : public Object<ICoreWebView2Settings3> {
 public:
  // Gives the id of the third settings interface, so that the host can query for it from the base
  // pointer it gets.
  Settings() : Object(&kIidSettings3) {}
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL v) override { return note("IsWebMessageEnabled", v); }
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL v) override { return note("IsStatusBarEnabled", v); }
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL v) override { return note("AreDevToolsEnabled", v); }
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL v) override { return note("AreHostObjectsAllowed", v); }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL v) override { return note("IsZoomControlEnabled", v); }
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL v) override {
    return note("AreBrowserAcceleratorKeysEnabled", v);
  }

 private:
  // Writes 0 or 1 whatever non-zero value a BOOL carries.
  static HRESULT note(const char* name, BOOL value) {
    record(std::string("setting ") + name + "=" + (value ? "1" : "0"));
    return S_OK;
  }
};

// Carries an answer from Environment::CreateWebResourceResponse, which fills it, to View::request,
// which writes it out.
class Response final : public Object<ICoreWebView2WebResourceResponse> {
 public:
  int status = 0;
  std::string reason, headers, body;
};

class Request final : public Object<ICoreWebView2WebResourceRequest> {
 public:
  explicit Request(std::string uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = co_string(uri_);
    return S_OK;
  }

 private:
  std::string uri_;
};

// Holds one reference to the request and one to the response, if the host set one, and gives both
// up when it is destroyed.
class ResourceArgs final : public Object<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  explicit ResourceArgs(std::string uri) : request_(new Request(std::move(uri))) {}
  ~ResourceArgs() override {
    request_->Release();
    if (response) response->Release();
  }
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    request_->AddRef();
    *request = request_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* r) override {
    // The new response is referenced before the old one is released, so setting the same object
    // twice does not destroy it in between.
    r->AddRef();
    if (response) response->Release();
    // The cast holds only for responses made by this Environment, so the host must not pass an
    // implementation of its own.
    response = static_cast<Response*>(r);
    return S_OK;
  }
  Response* response = nullptr;

 private:
  Request* request_;
};

class MessageArgs final : public Object<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  MessageArgs(std::string source, std::string json) : source_(std::move(source)), json_(std::move(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
    *source = co_string(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
    *json = co_string(json_);
    return S_OK;
  }

 private:
  std::string source_, json_;
};

// Handled stays FALSE unless the host's handler sets it, so the recorded line shows what the host
// decided.
class NewWindowArgs final : public Object<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  explicit NewWindowArgs(std::string uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = co_string(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    this->handled = handled;
    return S_OK;
  }
  BOOL handled = FALSE;

 private:
  std::string uri_;
};

// Works like NewWindowArgs: without a put_Cancel call the navigation counts as allowed.
class NavigationArgs final : public Object<ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit NavigationArgs(std::string uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    *uri = co_string(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    this->cancel = cancel;
    return S_OK;
  }
  BOOL cancel = FALSE;

 private:
  std::string uri_;
};

class View;
// The timer callbacks are plain functions with no context argument, so the view and its parent
// window are kept in globals. This allows one view per process.
View* g_view = nullptr;
HWND g_parent = nullptr;

class View final : public Object<ICoreWebView2> {
 public:
  ~View() override {
    for (IUnknown* h : handlers_) h->Release();
  }
  // Each call gives a new object whose first reference passes to the caller.
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
    *settings = new Settings();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
    *uri = co_string(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* token) override {
    // The member only borrows the pointer; keep() holds the reference. A second registration takes
    // the place of the first for later calls, though both stay referenced.
    return keep(navigation_ = h, token);
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* h) override {
    // Does not run the script. It records whether the text holds the two markers, one for the
    // bridge and one for links that open a new window.
    const std::string text = narrow(script);
    record(std::string("script bridge=") + (text.find("__TEKRIN__") != std::string::npos ? "1" : "0") +
           " links=" + (text.find("_blank") != std::string::npos ? "1" : "0"));
    // Answers at once, inside the host's call, with a fixed script id.
    if (h) h->Invoke(S_OK, L"1");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
    record("reply " + narrow(json));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   EventRegistrationToken* token) override {
    return keep(message_ = h, token);
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* token) override {
    return keep(new_window_ = h, token);
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* h,
                                                     EventRegistrationToken* token) override {
    return keep(resource_ = h, token);
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, WebResourceContext context) override {
    // The filter is recorded but not applied: request() passes every address in the scenario to
    // the handler.
    record("filter " + narrow(uri) + " context=" + std::to_string(static_cast<int>(context)));
    return S_OK;
  }

  // One scenario line: "<verb> <argument...>".
  void play(const std::string& line);

 private:
  // Takes a reference that ~View gives back. Tokens are the running count of handlers, so the
  // first is 1 and none is 0.
  HRESULT keep(IUnknown* handler, EventRegistrationToken* token) {
    handler->AddRef();
    handlers_.push_back(handler);
    *token = static_cast<EventRegistrationToken>(handlers_.size());
    return S_OK;
  }

  void request(const std::string& uri);
  void message(const std::string& source_and_json);
  void new_window(const std::string& uri);
  void navigate(const std::string& uri);

  // The sender of the latest message, which get_Source reports; empty until a message has been
  // played.
  std::string source_;
  std::vector<IUnknown*> handlers_;
  ICoreWebView2NavigationStartingEventHandler* navigation_ = nullptr;
  ICoreWebView2WebMessageReceivedEventHandler* message_ = nullptr;
  ICoreWebView2NewWindowRequestedEventHandler* new_window_ = nullptr;
  ICoreWebView2WebResourceRequestedEventHandler* resource_ = nullptr;
  int answers_ = 0;
};

std::string read_stream(IStream* stream) {
  std::string bytes;
  if (!stream) return bytes;
  LARGE_INTEGER start{};
  // A stream that has just been written stands at its end, so reading without this step would give
  // nothing.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  // Filled again and again until a read fails or brings no bytes. The byte count is needed because
  // a read at the end of a stream may still report success.
  char buffer[65536];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof(buffer), &got)) && got > 0) bytes.append(buffer, got);
  return bytes;
}

// The host must have registered its handler before a scenario uses this verb, as with the other
// three. The response is read as soon as Invoke returns, so the host has to set it within the
// call.
void View::request(const std::string& uri) {
  auto* args = new ResourceArgs(uri);
  resource_->Invoke(this, args);
  // Unanswered requests count as well, so file and line numbers agree: if only the second request
  // is answered, its body is in body-2.bin and there is no body-1.bin.
  const int n = ++answers_;
  if (args->response) {
    save("body-" + std::to_string(n) + ".bin", args->response->body);
    record("answer " + std::to_string(n) + " " + uri + " status=" + std::to_string(args->response->status) +
           " headers=" + args->response->headers);
  } else {
    record("answer " + std::to_string(n) + " " + uri + " none");
  }
  // Drops the creating reference, which destroys the arguments and releases the response unless
  // the host kept a reference.
  args->Release();
}

void View::message(const std::string& source_and_json) {
  // Splits at the first space only, so the JSON may contain spaces but the source may not.
  const auto space = source_and_json.find(' ');
  auto* args = new MessageArgs(source_and_json.substr(0, space), source_and_json.substr(space + 1));
  // Set before the handler runs, so a host that compares the view's source with the message's
  // source finds them equal.
  source_ = source_and_json.substr(0, space);
  message_->Invoke(this, args);
  args->Release();
}

void View::new_window(const std::string& uri) {
  auto* args = new NewWindowArgs(uri);
  new_window_->Invoke(this, args);
  // Opens nothing; the line only tells whether the host took the request over.
  record("new-window " + uri + " handled=" + (args->handled ? "1" : "0"));
  args->Release();
}

void View::navigate(const std::string& uri) {
  auto* args = new NavigationArgs(uri);
  navigation_->Invoke(this, args);
  // Only the host's decision is recorded. An allowed navigation loads no page and leaves source_
  // unchanged.
  record("navigation " + uri + " cancel=" + (args->cancel ? "1" : "0"));
  args->Release();
}

// A verb that matches none of the four does nothing, and a line without a space passes an empty
// argument.
void View::play(const std::string& line) {
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (verb == "request") request(rest);
  if (verb == "message") message(rest);
  if (verb == "new-window") new_window(rest);
  if (verb == "navigate") navigate(rest);
}

// The scenario and the place in it are shared by Navigate, which fills the list, and next_step,
// which walks through it.
std::vector<std::string> g_scenario;
std::size_t g_step = 0;

void CALLBACK next_step(HWND, UINT, UINT_PTR timer, DWORD) {
  // Windows timers repeat until they are killed, so each one is ended on its first tick and a new
  // one is set for the next step.
  KillTimer(nullptr, timer);
  // "wait-for FILE" holds the scenario, with the window open, until the test writes the file.
  if (g_step < g_scenario.size() && g_scenario[g_step].rfind("wait-for ", 0) == 0) {
    // "wait-for " has 9 characters, so the rest of the line is the path. It is used as written,
    // not looked up in the results folder.
    if (GetFileAttributesW(widen(g_scenario[g_step].substr(9)).c_str()) == INVALID_FILE_ATTRIBUTES) {
      // Looks again after 50 ms. Returning instead of sleeping lets the host's message loop go on.
      SetTimer(nullptr, 0, 50, next_step);
      return;
    }
    record("waited " + g_scenario[g_step].substr(9));
    // The wait uses up its own line, and the step after it is played in the same turn.
    ++g_step;
  }
  if (g_step < g_scenario.size()) {
    // The next timer is set only after play() returns, so a handler that runs a message loop of
    // its own does not make this chain start the next step early.
    g_view->play(g_scenario[g_step++]);
    SetTimer(nullptr, 0, 0, next_step);
    return;
  }
  record("done");
  // Posted, not sent, so this callback returns before the host begins to close its window.
  PostMessageW(g_parent, WM_CLOSE, 0, 0);
}

// Defined here because it needs the scenario and next_step, which are declared after the class. It
// loads the steps and returns before any is played. With no scenario file the list stays empty,
// and the next turn records "done" and closes the window.
HRESULT View::Navigate(LPCWSTR uri) {
  record("navigate " + narrow(uri));
  // Binary mode keeps a CR as part of the line, so the scenario should use LF alone.
  std::ifstream in(std::filesystem::path(folder_env() + L"\\scenario.txt"), std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) g_scenario.push_back(line);
  SetTimer(nullptr, 0, 0, next_step);
  return S_OK;
}

// Has no interface id, so a query for anything but IUnknown fails.
class Controller final : public Object<ICoreWebView2Controller> {
 public:
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override {
    record(std::string("visible ") + (visible ? "1" : "0"));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT r) override {
    // Records the size, not the position: a left edge of 10 and a right edge of 810 give a width
    // of 800.
    record("bounds " + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
    return S_OK;
  }
  // This call and the next succeed without a line in the results, so tests cannot tell whether the
  // host made them.
  HRESULT STDMETHODCALLTYPE MoveFocus(MoveFocusReason) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override {
    // Only noted; the view stays alive.
    record("close");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override {
    g_view->AddRef();
    *view = g_view;
    return S_OK;
  }
};

class Environment final : public Object<ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    wchar_t title[256] = {};
    GetWindowTextW(parent, title, 256);
    record("controller parent=" + narrow(title));
    g_parent = parent;
    // The handler is called after this function has returned, so it needs a reference of its own
    // until then.
    handler->AddRef();
    pending_controller = handler;
    // Only a lambda without captures converts to a timer callback, so the handler waits in a
    // static member. One controller can be pending at a time.
    SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      // Must exist before the handler runs, because the host can ask the controller for its view
      // from inside that call.
      g_view = new View();
      auto* controller = new Controller();
      pending_controller->Invoke(S_OK, controller);
      // The controller lives on only if the host took a reference during Invoke.
      controller->Release();
      pending_controller->Release();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) override {
    auto* r = new Response();
    r->status = status;
    r->reason = narrow(reason);
    r->headers = narrow(headers);
    // The body is copied out now, so the answer no longer depends on the host's stream.
    r->body = read_stream(content);
    *response = r;
    return S_OK;
  }
  static inline ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* pending_controller = nullptr;
};

Environment* g_environment = nullptr;
ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* g_environment_handler = nullptr;

// Reads the options the way a caller of the real interfaces does, so it frees the strings and
// arrays it gets and releases the objects.
void record_options(ICoreWebView2EnvironmentOptions* options) {
  LPWSTR version = nullptr;
  // The pointer starts null, so a getter that sets nothing is recorded as an empty version.
  options->get_TargetCompatibleBrowserVersion(&version);
  record("target-version " + narrow(version));
  CoTaskMemFree(version);
  ICoreWebView2EnvironmentOptions4* options4 = nullptr;
  // Custom schemes are on the fourth options interface; options without it are recorded as "scheme
  // none".
  if (FAILED(options->QueryInterface(kIidEnvironmentOptions4, reinterpret_cast<void**>(&options4)))) {
    record("scheme none");
    return;
  }
  UINT32 count = 0;
  ICoreWebView2CustomSchemeRegistration** schemes = nullptr;
  options4->GetCustomSchemeRegistrations(&count, &schemes);
  for (UINT32 i = 0; i < count; ++i) {
    LPWSTR name = nullptr;
    BOOL secure = FALSE, authority = FALSE;
    UINT32 origins = 0;
    LPWSTR* origin_list = nullptr;
    schemes[i]->get_SchemeName(&name);
    schemes[i]->get_TreatAsSecure(&secure);
    schemes[i]->get_HasAuthorityComponent(&authority);
    schemes[i]->GetAllowedOrigins(&origins, &origin_list);
    record("scheme name=" + narrow(name) + " secure=" + std::to_string(secure) +
           " authority=" + std::to_string(authority) + " origins=" + std::to_string(origins));
    CoTaskMemFree(name);
    CoTaskMemFree(origin_list);
    // Each array entry comes with its own reference, given back before the array itself is freed.
    schemes[i]->Release();
  }
  CoTaskMemFree(schemes);
  options4->Release();
}

}  // namespace

// Built a second time as a stand-in runtime (EmbeddedBrowserWebView.dll),
// which must export only the runtime's entry point.
#ifdef TEKRIN_STAND_IN_RUNTIME
#define TEKRIN_LOADER_EXPORT
#else
#define TEKRIN_LOADER_EXPORT __declspec(dllexport)
#endif

// Records the folders and the options before it returns, so the caller may release the options
// afterwards. The handler gets its own reference because it is called later.
extern "C" TEKRIN_LOADER_EXPORT HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (browser_folder) record("browser-folder " + narrow(browser_folder));
  record("create user-data=" + narrow(user_data_folder));
  if (options) record_options(options);
  handler->AddRef();
  g_environment_handler = handler;
  // The real view answers later, from the caller's message loop.
  SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    g_environment = new Environment();
    // The environment passed here is also kept in g_environment, with its creating reference, so
    // it outlives the call even if the host keeps none.
    g_environment_handler->Invoke(S_OK, g_environment);
    g_environment_handler->Release();
  });
  return S_OK;
}

#ifdef TEKRIN_STAND_IN_RUNTIME
// The runtime's own entry point, as the built-in loader calls it: it says
// which copy of the runtime was loaded and how it was told it was found.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(bool custom_loader, int runtime_type, PCWSTR user_data_folder,
                                                IUnknown* options,
                                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  HMODULE self = nullptr;
  // Looks the module up by the address of this function, so the recorded path is that of this
  // library and not of the program. The flag for an unchanged count means that there is no handle
  // to free.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&CreateWebViewEnvironmentWithOptionsInternal), &self);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(self, path, MAX_PATH);
  record("runtime " + narrow(path) + " type=" + std::to_string(runtime_type) +
         " custom-loader=" + (custom_loader ? "1" : "0"));
  ICoreWebView2EnvironmentOptions* environment_options = nullptr;
  // Options are required here, although the loader function accepts null. The "runtime" line is
  // already written when this refuses, and no environment is started.
  if (!options ||
      FAILED(options->QueryInterface(kIidEnvironmentOptions, reinterpret_cast<void**>(&environment_options))))
    return E_INVALIDARG;
  const HRESULT started =
      CreateCoreWebView2EnvironmentWithOptions(nullptr, user_data_folder, environment_options, handler);
  // Gives back the reference from the query above; by now the options have been read.
  environment_options->Release();
  return started;
}
#endif
