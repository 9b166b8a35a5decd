#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/permissions.h"

namespace tekrin {

// Links the page may hand to the system's default application.
bool may_open_externally(std::string_view url);

// Why the window may not hand this address to the opener; nothing when it may.
std::optional<std::string> open_refusal(const PermissionGrant& grant, std::string_view window_label,
                                        std::string_view url);

// Injected into every page: turns clicks on target="_blank" links to web,
// mail and telephone addresses into open calls to the host.
extern const std::string_view kLinkInterceptScript;

}  // namespace tekrin
