/*
 * Describes the binary shape of the WebView2 objects so that they can be called without the SDK
 * header. Control runs from the environment to a controller and from there to the view, with each
 * creation step finishing in a completed handler. The view then reports events through handler
 * interfaces whose args objects carry the request and take the host's answer. Interfaces that the
 * host implements are called by the runtime, so their slot order matters just as much as that of
 * the ones it calls.
 */
#pragma once

// The WebView2 COM interfaces this host calls, declared from their published
// reference. A vtable is an ordered list of slots, so every interface lists
// its methods in the published order up to the last one we call; slots we do
// not call are placeholders (`unused_*`) that keep the positions and answer
// E_NOTIMPL when a test double leaves them alone. Nothing here is linked: the
// loader's or the runtime's entry point is looked up at run time.
#include <objidl.h>
#include <unknwn.h>
#include <windows.h>

// A placeholder has no parameters, unlike many of the methods it stands in for. Give a slot its
// published signature before calling it on a real view, or the arguments will not match.
#define TEKRIN_SLOT(name) \
  virtual HRESULT STDMETHODCALLTYPE unused_##name() { return E_NOTIMPL; }

namespace tekrin::webview2 {

using EventRegistrationToken = INT64;

// Zero matches every kind of resource, so with this value a filter selects by address alone.
enum WebResourceContext { WebResourceContextAll = 0 };
enum MoveFocusReason { MoveFocusProgrammatic = 0 };

// Declared early because the handler interfaces take pointers to them before their definitions
// further down.
struct ICoreWebView2;
struct ICoreWebView2Environment;
struct ICoreWebView2Controller;

// IIDs, as the reference gives them.
inline constexpr GUID kIidEnvironmentOptions = {
    0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
// EnvironmentOptions answers this IID with its second base. Without that match the view could not
// ask for the custom scheme.
inline constexpr GUID kIidEnvironmentOptions4 = {
    0xac52d13f, 0x0d38, 0x475a, {0x9d, 0xca, 0x87, 0x65, 0x80, 0xd6, 0x79, 0x3e}};
inline constexpr GUID kIidCustomSchemeRegistration = {
    0xd60ac92c, 0x37a6, 0x4b26, {0xa3, 0x9e, 0x95, 0xcf, 0xe5, 0x90, 0x47, 0xbb}};
// `get_Settings` yields only the base interface. The accelerator key setter is reached by querying
// that object with this IID, which an older runtime may refuse.
inline constexpr GUID kIidSettings3 = {0xfdb5ab74, 0xaf33, 0x4854, {0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba}};
// The handler IIDs can serve as Callback's `const GUID&` template argument. Being inline, each is
// one object across the program, so the same Callback instantiation is the same type in every
// source file.
inline constexpr GUID kIidEnvironmentCompletedHandler = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr GUID kIidControllerCompletedHandler = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr GUID kIidWebMessageReceivedHandler = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID kIidWebResourceRequestedHandler = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr GUID kIidNewWindowRequestedHandler = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr GUID kIidNavigationStartingHandler = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr GUID kIidAddScriptCompletedHandler = {
    0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr GUID kIidExecuteScriptCompletedHandler = {
    0x49511172, 0xcc67, 0x4bca, {0x99, 0x23, 0x13, 0x71, 0x12, 0xf4, 0xc4, 0xcc}};

// Called by us through an opaque pointer only.
struct ICoreWebView2WebResourceResponse : IUnknown {};

struct ICoreWebView2WebResourceRequest : IUnknown {
  // The string is allocated for the caller, who must free it; `take_co_string` does both the
  // conversion and the free.
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
};

// Raised for a request that matches a filter. If the handler puts no response, the request goes on
// as it would without the handler.
struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
  // IUnknown takes slots 0 to 2, so `get_Request` is slot 3, this placeholder slot 4 and
  // `put_Response` slot 5. Without it, a call to `put_Response` would land on the getter.
  TEKRIN_SLOT(get_Response)
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  // The address of the document that posted the message, which lets the host tell its own page
  // from another.
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  // The value arrives as JSON text, so a posted string keeps its quotes: hi comes as "hi".
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;
};

// Setting Handled to TRUE without supplying a new window keeps the view from opening one of its
// own, which leaves the host free to deal with the address.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  TEKRIN_SLOT(put_NewWindow)
  TEKRIN_SLOT(get_NewWindow)
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

// Raised before the page loads; putting Cancel to TRUE while the handler runs stops the
// navigation.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  TEKRIN_SLOT(get_IsUserInitiated)
  TEKRIN_SLOT(get_IsRedirected)
  TEKRIN_SLOT(get_RequestHeaders)
  TEKRIN_SLOT(get_Cancel)
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
};

// Implemented by us and handed to the view.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  // Check `error` before using `environment`. The pointer is only lent for the call, so keeping it
  // takes an added reference, as `ComPtr::retain` does.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, ICoreWebView2Environment* environment) = 0;
};
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  // The same lending rule holds here: without its own reference to the controller, the host loses
  // it after the call.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, ICoreWebView2Controller* controller) = 0;
};
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  // `sender` and `args` are borrowed too and must not be released by the handler, whereas the
  // request fetched from `args` must be.
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) = 0;
};
struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
  // `id` names the script for a later removal. It belongs to the view, so copy it if needed and do
  // not free it.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, LPCWSTR id) = 0;
};
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
  // The script's value comes as JSON text, and a script without a value gives null as text. The
  // string is borrowed for the call.
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, LPCWSTR result_json) = 0;
};

// The runtime calls this interface on our object, so the whole published list, slots 3 to 9, has
// to be there. A slot left out would send the runtime to the wrong method.
struct ICoreWebView2CustomSchemeRegistration : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL value) = 0;
  // The array and the strings in it pass to the caller, who frees both with CoTaskMemFree.
  virtual HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 count, LPCWSTR* origins) = 0;
  // With an authority, the part after the two slashes is a host and belongs to the origin; without
  // one, addresses of the scheme have no host.
  virtual HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL value) = 0;
};

struct ICoreWebView2EnvironmentOptions : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
  // The runtime reads this as the lowest browser version that the host accepts.
  virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

// Not derived from the first options interface: the view asks for it by IID.
struct ICoreWebView2EnvironmentOptions4 : IUnknown {
  // Hands over an array of interface pointers: the caller releases each element and then frees the
  // array itself.
  virtual HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* count,
                                                                 ICoreWebView2CustomSchemeRegistration*** schemes) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32 count,
                                                                 ICoreWebView2CustomSchemeRegistration** schemes) = 0;
};

// Each property is a getter followed by its setter, so the setter of property n is slot 2n + 2.
// Web messages come second, at slot 6, and zoom control eighth, at slot 18.
struct ICoreWebView2Settings : IUnknown {
  TEKRIN_SLOT(get_IsScriptEnabled)
  TEKRIN_SLOT(put_IsScriptEnabled)
  TEKRIN_SLOT(get_IsWebMessageEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) = 0;
  TEKRIN_SLOT(get_AreDefaultScriptDialogsEnabled)
  TEKRIN_SLOT(put_AreDefaultScriptDialogsEnabled)
  TEKRIN_SLOT(get_IsStatusBarEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) = 0;
  TEKRIN_SLOT(get_AreDevToolsEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) = 0;
  TEKRIN_SLOT(get_AreDefaultContextMenusEnabled)
  TEKRIN_SLOT(put_AreDefaultContextMenusEnabled)
  TEKRIN_SLOT(get_AreHostObjectsAllowed)
  virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL value) = 0;
  TEKRIN_SLOT(get_IsZoomControlEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) = 0;
};

// The first settings interface ends with the error page's two slots;
// Settings2 adds the user agent's, Settings3 the accelerator keys'.
struct ICoreWebView2Settings3 : ICoreWebView2Settings {
  // Continues from slot 19, which puts the accelerator key setter, the eleventh property, at slot
  // 24.
  TEKRIN_SLOT(get_IsBuiltInErrorPageEnabled)
  TEKRIN_SLOT(put_IsBuiltInErrorPageEnabled)
  TEKRIN_SLOT(get_UserAgent)
  TEKRIN_SLOT(put_UserAgent)
  TEKRIN_SLOT(get_AreBrowserAcceleratorKeysEnabled)
  virtual HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL value) = 0;
};

struct ICoreWebView2 : IUnknown {
  // The settings object comes with a reference to release. Changed settings apply from the next
  // navigation, so make them before the first `Navigate`.
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
  // Returns before the page has loaded. Handlers, filters and start scripts meant for that page
  // have to be registered earlier.
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  TEKRIN_SLOT(NavigateToString)
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  // These 19 placeholders fill slots 8 to 26, so that `AddScriptToExecuteOnDocumentCreated` is
  // slot 27. Losing one would still compile but shift every later call.
  TEKRIN_SLOT(remove_NavigationStarting)
  TEKRIN_SLOT(add_ContentLoading)
  TEKRIN_SLOT(remove_ContentLoading)
  TEKRIN_SLOT(add_SourceChanged)
  TEKRIN_SLOT(remove_SourceChanged)
  TEKRIN_SLOT(add_HistoryChanged)
  TEKRIN_SLOT(remove_HistoryChanged)
  TEKRIN_SLOT(add_NavigationCompleted)
  TEKRIN_SLOT(remove_NavigationCompleted)
  TEKRIN_SLOT(add_FrameNavigationStarting)
  TEKRIN_SLOT(remove_FrameNavigationStarting)
  TEKRIN_SLOT(add_FrameNavigationCompleted)
  TEKRIN_SLOT(remove_FrameNavigationCompleted)
  TEKRIN_SLOT(add_ScriptDialogOpening)
  TEKRIN_SLOT(remove_ScriptDialogOpening)
  TEKRIN_SLOT(add_PermissionRequested)
  TEKRIN_SLOT(remove_PermissionRequested)
  TEKRIN_SLOT(add_ProcessFailed)
  TEKRIN_SLOT(remove_ProcessFailed)
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  TEKRIN_SLOT(RemoveScriptToExecuteOnDocumentCreated)
  // Not pure: the stand-in view of the Wine tests leaves it out.
  virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    (void)script;
    (void)handler;
    // `handler` is not called on this path, so a caller must check the result instead of waiting
    // for a completion.
    return E_NOTIMPL;
  }
  TEKRIN_SLOT(CapturePreview)
  TEKRIN_SLOT(Reload)
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
  // The JSON form above needs valid JSON text, and the page receives the parsed value. A bare word
  // has to be quoted first.
  TEKRIN_SLOT(PostWebMessageAsString)
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  TEKRIN_SLOT(remove_WebMessageReceived)
  TEKRIN_SLOT(CallDevToolsProtocolMethod)
  TEKRIN_SLOT(get_BrowserProcessId)
  TEKRIN_SLOT(get_CanGoBack)
  TEKRIN_SLOT(get_CanGoForward)
  TEKRIN_SLOT(GoBack)
  TEKRIN_SLOT(GoForward)
  TEKRIN_SLOT(GetDevToolsProtocolEventReceiver)
  TEKRIN_SLOT(Stop)
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;
  // Ten placeholders cover slots 45 to 54 and put `add_WebResourceRequested` at slot 55.
  TEKRIN_SLOT(remove_NewWindowRequested)
  TEKRIN_SLOT(add_DocumentTitleChanged)
  TEKRIN_SLOT(remove_DocumentTitleChanged)
  TEKRIN_SLOT(get_DocumentTitle)
  TEKRIN_SLOT(AddHostObjectToScript)
  TEKRIN_SLOT(RemoveHostObjectFromScript)
  TEKRIN_SLOT(OpenDevToolsWindow)
  TEKRIN_SLOT(add_ContainsFullScreenElementChanged)
  TEKRIN_SLOT(remove_ContainsFullScreenElementChanged)
  TEKRIN_SLOT(get_ContainsFullScreenElement)
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                             EventRegistrationToken* token) = 0;
  // The event is raised only for addresses that a filter covers, so a handler without a filter
  // hears nothing.
  TEKRIN_SLOT(remove_WebResourceRequested)
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, WebResourceContext context) = 0;
};

// The window side of a view: visibility, place and focus belong here, while page content is
// reached through `get_CoreWebView2`.
struct ICoreWebView2Controller : IUnknown {
  TEKRIN_SLOT(get_IsVisible)
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
  // Bounds are relative to the parent's client area and do not follow its size, so the host must
  // put them again when the parent is resized.
  TEKRIN_SLOT(get_Bounds)
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  TEKRIN_SLOT(get_ZoomFactor)
  TEKRIN_SLOT(put_ZoomFactor)
  TEKRIN_SLOT(add_ZoomFactorChanged)
  TEKRIN_SLOT(remove_ZoomFactorChanged)
  TEKRIN_SLOT(SetBoundsAndZoomFactor)
  virtual HRESULT STDMETHODCALLTYPE MoveFocus(MoveFocusReason reason) = 0;
  // Slots 13 to 22, ahead of `NotifyParentWindowPositionChanged`. The host calls that one when its
  // window moves, because the view does not see the move itself.
  TEKRIN_SLOT(add_MoveFocusRequested)
  TEKRIN_SLOT(remove_MoveFocusRequested)
  TEKRIN_SLOT(add_GotFocus)
  TEKRIN_SLOT(remove_GotFocus)
  TEKRIN_SLOT(add_LostFocus)
  TEKRIN_SLOT(remove_LostFocus)
  TEKRIN_SLOT(add_AcceleratorKeyPressed)
  TEKRIN_SLOT(remove_AcceleratorKeyPressed)
  TEKRIN_SLOT(get_ParentWindow)
  TEKRIN_SLOT(put_ParentWindow)
  virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
  // Ends the view for good and stops its events, so anything still needed from the page has to be
  // fetched before.
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  // The view already exists once the controller does; this adds a reference that the caller
  // releases.
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) = 0;
};

struct ICoreWebView2Environment : IUnknown {
  // Returns at once and answers through `handler` later on the same thread, which therefore has to
  // keep pumping messages.
  virtual HRESULT STDMETHODCALLTYPE
  CreateCoreWebView2Controller(HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  // `content` may be null for an answer without a body, as the 404 in the app scheme's code shows.
  // `headers` is raw header text, one header to a line.
  virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                                              LPCWSTR headers,
                                                              ICoreWebView2WebResourceResponse** response) = 0;
};

// WebView2Loader.dll's entry point.
using CreateEnvironmentWithOptions =
    HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace tekrin::webview2

#undef TEKRIN_SLOT
