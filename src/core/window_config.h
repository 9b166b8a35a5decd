/*
 * Holds the main window's settings as compile-time defaults, which `kMainWindow` takes unchanged.
 */
#pragma once

#include <string_view>

namespace tekrin {

struct WindowSize {
  int width;
  int height;
};

struct WindowConfig {
  // Equals the label in `kMainWindowGrant`; a window with another label is refused every
  // permission by that grant.
  std::string_view label = "main";
  std::string_view title = "Tekrin";
  std::string_view start_path = "/";
  WindowSize inner_size{950, 650};
  WindowSize min_inner_size{800, 500};
  bool resizable = true;
  bool decorated = true;
  bool centered = false;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  bool private_browsing = false;
  bool zoom_hotkeys = false;
};

inline constexpr WindowConfig kMainWindow{};

}  // namespace tekrin
