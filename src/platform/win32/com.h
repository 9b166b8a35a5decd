#pragma once

#include <unknwn.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tekrin::platform {

// Holds one reference to a COM object and releases it when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : p_(p) {  // NOLINT: adopts a reference already counted
  }
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr& operator=(ComPtr other) {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out-parameters: drops what it held first.
  T** put() {
    *this = ComPtr();
    return &p_;
  }
  static ComPtr retain(T* p) {
    if (p) p->AddRef();
    return ComPtr(p);
  }

 private:
  T* p_ = nullptr;
};

// One callback object for any of the view's handler interfaces: `Interface`
// has a single Invoke, forwarded to a function.
template <typename Interface, const GUID& Iid, typename... Args>
class Callback final : public Interface {
 public:
  explicit Callback(std::function<HRESULT(Args...)> f) : f_(std::move(f)) {}
  static ComPtr<Interface> make(std::function<HRESULT(Args...)> f) {
    return ComPtr<Interface>(new Callback(std::move(f)));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, Iid)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return f_(args...); }

 private:
  std::atomic<ULONG> count_{1};
  std::function<HRESULT(Args...)> f_;
};

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// Takes a string the view allocated with CoTaskMemAlloc and frees it.
std::string take_co_string(LPWSTR text);

}  // namespace tekrin::platform
