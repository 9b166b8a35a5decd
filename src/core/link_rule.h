#pragma once

#include <string_view>

namespace tekrin {

// Links the page may hand to the system's default application.
bool may_open_externally(std::string_view url);

// Injected into every page: turns clicks on target="_blank" links to web,
// mail and telephone addresses into open calls to the host.
extern const std::string_view kLinkInterceptScript;

}  // namespace tekrin
