#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tekrin {

// What the page of a window may ask of the host's services; anything not
// listed is refused. The shell service grants opening links and nothing else.
struct PermissionGrant {
  std::string_view window_label;
  std::array<std::string_view, 2> allowed;

  bool allows(std::string_view label, std::string_view permission) const {
    return label == window_label && std::find(allowed.begin(), allowed.end(), permission) != allowed.end();
  }
};

inline constexpr PermissionGrant kMainWindowGrant{"main", {"core:default", "shell:allow-open"}};

}  // namespace tekrin
