#pragma once

#include <string_view>

namespace tekrin {

enum class NavigationVerdict {
  Show,            // let the view load it
  Refuse,          // keep the current page
  OpenExternally,  // keep the current page and hand the address to the opener
};

// What to do with a navigation the view is about to make. The view shows only
// the app's own scheme, http and https; anything else would replace the
// interface with an error page that has no way back. A page never gets a
// second window: such requests go to the opener or nowhere.
NavigationVerdict judge_navigation(std::string_view uri, bool new_window);

}  // namespace tekrin
