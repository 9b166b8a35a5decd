/*
 * Builds the COM object that answers the WebView2 runtime's questions while it creates an
 * environment. The options object serves two interfaces, and through the second it hands out a new
 * registration for the app's scheme. Strings and arrays leave in CoTaskMemAlloc memory that the
 * receiver frees, and objects leave with one counted reference for the receiver to release. The
 * setters answer E_NOTIMPL, so the values are fixed here.
 */
#include "platform/win32/environment_options.h"

#include <objbase.h>

#include <atomic>

#include "core/identity.h"

namespace tekrin::platform {
namespace {

using namespace webview2;

// The view frees what it is given with CoTaskMemFree.
LPWSTR co_string(const std::wstring& text) {
  // The extra character is the terminating null, so even an empty string allocates something and a
  // null result can only mean that memory ran out.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (out) CopyMemory(out, text.c_str(), bytes);
  return out;
}

// A null out-pointer is refused before anything is allocated, so that path leaks nothing.
HRESULT give(LPWSTR* out, const std::wstring& text) {
  if (!out) return E_POINTER;
  *out = co_string(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The count starts at one for whoever calls `new`. There is no virtual destructor, so `release` is
// handed the derived pointer and deletes through the object's real type.
class RefCounted {
 protected:
  ULONG add_ref() { return ++count_; }
  template <typename Self>
  ULONG release(Self* self) {
    // The result is kept in a local because `count_` is gone once `self` is deleted.
    const ULONG left = --count_;
    if (left == 0) delete self;
    return left;
  }

 private:
  std::atomic<ULONG> count_{1};
};

class SchemeRegistration final : public ICoreWebView2CustomSchemeRegistration, RefCounted {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidCustomSchemeRegistration)) {
      *out = static_cast<ICoreWebView2CustomSchemeRegistration*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return add_ref(); }
  ULONG STDMETHODCALLTYPE Release() override { return release(this); }

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) override { return give(name, widen(kAppScheme)); }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* value) override { return put_out(value, TRUE); }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return E_NOTIMPL; }
  // No other origin may load from the app's scheme.
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
    if (!count || !origins) return E_POINTER;
    *count = 0;
    *origins = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* value) override { return put_out(value, TRUE); }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return E_NOTIMPL; }

 private:
  static HRESULT put_out(BOOL* out, BOOL value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
};

class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions,
                                 public ICoreWebView2EnvironmentOptions4,
                                 RefCounted {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // Both bases bring their own IUnknown, so the cast has to name one. COM compares objects by
    // their IUnknown address, so that query must keep giving the same base.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidEnvironmentOptions)) {
      *out = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    } else if (IsEqualIID(riid, kIidEnvironmentOptions4)) {
      *out = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    add_ref();
    return S_OK;
  }
  // This one override fills the slot in both bases, so references taken through either interface
  // share a single count.
  ULONG STDMETHODCALLTYPE AddRef() override { return add_ref(); }
  ULONG STDMETHODCALLTYPE Release() override { return release(this); }

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return give(value, L""); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return give(value, L""); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return give(value, kTargetRuntimeVersion);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* count,
                                                         ICoreWebView2CustomSchemeRegistration*** schemes) override {
    if (!count || !schemes) return E_POINTER;
    auto* list = static_cast<ICoreWebView2CustomSchemeRegistration**>(CoTaskMemAlloc(sizeof(void*)));
    if (!list) return E_OUTOFMEMORY;
    // The new object's initial count is the reference handed over; another AddRef here would keep
    // it alive for good.
    list[0] = new SchemeRegistration();  // the caller releases it
    *count = 1;
    *schemes = list;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration**) override {
    return E_NOTIMPL;
  }
};

}  // namespace

// ComPtr's pointer constructor adopts the initial count, so the returned pointer is the only
// owner. Going through `ComPtr::retain` would leave one reference too many.
ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options() {
  return ComPtr<ICoreWebView2EnvironmentOptions>(new EnvironmentOptions());
}

}  // namespace tekrin::platform
