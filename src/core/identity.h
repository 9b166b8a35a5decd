#pragma once

#include <string_view>

namespace tekrin {

// Fixed at build time; the identifier names the per-user storage directory.
struct AppIdentity {
  std::string_view product_name = "tekrin-desktop";
  std::string_view version = "0.1.0";
  std::string_view identifier = "com.tekrin-desktop.app";
};

inline constexpr AppIdentity kIdentity{};

// The page is served from this origin; the service's CORS setting names it.
inline constexpr std::string_view kAppScheme = "tekrin";
inline constexpr std::string_view kAppOrigin = "tekrin://app";

}  // namespace tekrin
