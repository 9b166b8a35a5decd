/*
 * Sorts each navigation into show, open externally or refuse. `scheme_of` extracts the scheme,
 * which settles whether the view can show the address; whatever it may not show falls through to
 * the link rule. No state is kept between calls.
 */
#include "core/navigation_rule.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/identity.h"
#include "core/link_rule.h"

namespace tekrin {

namespace {

// The scheme as RFC 3986 writes it, lower-cased; empty when there is none.
std::string scheme_of(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const auto scheme = uri.substr(0, colon);
  const auto is_scheme_char = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '+' || c == '-' || c == '.';
  };
  if (!std::isalpha(static_cast<unsigned char>(scheme.front())) ||
      !std::all_of(scheme.begin(), scheme.end(), is_scheme_char))
    return {};
  std::string lower(scheme);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return lower;
}

}  // namespace

NavigationVerdict judge_navigation(std::string_view uri, bool new_window) {
  const std::string scheme = scheme_of(uri);
  const bool showable = scheme == kAppScheme || scheme == "http" || scheme == "https";
  if (showable && !new_window) return NavigationVerdict::Show;
  // An http link asking for a new window can go to the opener, but the app's own scheme is not in
  // the link pattern, so such a request is refused.
  return may_open_externally(uri) ? NavigationVerdict::OpenExternally : NavigationVerdict::Refuse;
}

}  // namespace tekrin
