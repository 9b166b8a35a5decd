#pragma once

#include "platform/win32/com.h"
#include "platform/win32/webview2.h"

namespace tekrin::platform {

// The options the view reads while it starts: the app's own scheme, served
// as a secure origin with an authority ("tekrin://app"), and the oldest
// runtime that knows such schemes.
ComPtr<webview2::ICoreWebView2EnvironmentOptions> make_environment_options();

}  // namespace tekrin::platform
