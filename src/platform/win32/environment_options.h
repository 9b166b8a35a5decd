#pragma once

#include "platform/win32/com.h"
#include "platform/win32/webview2.h"

namespace tekrin::platform {

// The oldest runtime that knows custom schemes; the view is asked to behave
// as this version, and an older runtime is refused.
inline constexpr wchar_t kTargetRuntimeVersion[] = L"110.0.1587.40";

// The options the view reads while it starts: the app's own scheme, served
// as a secure origin with an authority ("tekrin://app"), and the oldest
// runtime that knows such schemes.
ComPtr<webview2::ICoreWebView2EnvironmentOptions> make_environment_options();

}  // namespace tekrin::platform
