// The app's origin, answered from the embedded asset table.
#include "core/asset_table.h"
#include "core/identity.h"
#include "platform/win32/win32_host.h"

// After windows.h, which it needs.
#include <shlwapi.h>

namespace tekrin::platform {
namespace {

using namespace webview2;

// The path of an address on the app's origin, without query or fragment.
std::string request_path(const std::string& uri) {
  std::string path = uri.substr(kAppOrigin.size());
  path = path.substr(0, path.find_first_of("?#"));
  return path.empty() ? "/" : path;
}

ComPtr<ICoreWebView2WebResourceResponse> answer(Host& host, const std::string& uri) {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  auto asset = serve_asset(*host.context->assets, request_path(uri), host.context->log);
  if (!asset) {
    host.environment->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", response.put());
    return response;
  }
  // The stream holds its own copy of the bytes, so it does not depend on `asset` after this
  // function returns.
  ComPtr<IStream> body(
      SHCreateMemStream(reinterpret_cast<const BYTE*>(asset->body.data()), static_cast<UINT>(asset->body.size())));
  const std::wstring headers = L"Content-Type: " + widen(asset->content_type);
  host.environment->CreateWebResourceResponse(body.get(), 200, L"OK", headers.c_str(), response.put());
  return response;
}

}  // namespace

// The handler keeps a reference to `host`, which must outlive the view's use of it. `host.view`
// must be set before this call, and `host.environment` before the first request.
void connect_app_scheme(Host& host) {
  const std::wstring filter = widen(app_url("/*"));
  host.view->AddWebResourceRequestedFilter(filter.c_str(), WebResourceContextAll);
  auto handler =
      Callback<ICoreWebView2WebResourceRequestedEventHandler, kIidWebResourceRequestedHandler, ICoreWebView2*,
               ICoreWebView2WebResourceRequestedEventArgs*>::make([&host](ICoreWebView2*,
                                                                          ICoreWebView2WebResourceRequestedEventArgs*
                                                                              args) {
        ComPtr<ICoreWebView2WebResourceRequest> request;
        if (FAILED(args->get_Request(request.put())) || !request) return S_OK;
        LPWSTR raw = nullptr;
        request->get_Uri(&raw);
        const std::string uri = take_co_string(raw);
        if (!uri.starts_with(std::string(kAppOrigin) + "/") && uri != kAppOrigin) return S_OK;
        if (auto response = answer(host, uri)) args->put_Response(response.get());
        return S_OK;
      });
  // The token would only serve to remove the handler, which stays for the view's life, so it is
  // dropped.
  EventRegistrationToken token;
  host.view->add_WebResourceRequested(handler.get(), &token);
}

}  // namespace tekrin::platform
