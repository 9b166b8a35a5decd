/*
 * Checks where a navigation ends up: shown in the view, handed to the system's opener, or refused.
 * judge_navigation takes the address and a flag for a request that wants a new window, and each
 * test runs its table with one value of that flag.
 */
#include <gtest/gtest.h>

#include "core/navigation_rule.h"

namespace tekrin {
namespace {

using enum NavigationVerdict;

TEST(NavigationRule, ShowsOnlyTheAppsSchemeAndTheWebInTheView) {
  // An address without a usable scheme is refused, whether the scheme is missing, empty or starts
  // with a digit. "tel:+966112345678" is refused although its scheme is known, because the link
  // rule rejects the "+".
  const std::pair<const char*, NavigationVerdict> cases[] = {
      {"tekrin://app/", Show},
      {"tekrin://app/er/login", Show},
      {"https://example.org/help", Show},
      {"http://127.0.0.1:8787/", Show},
      {"HTTPS://example.org/", Show},  // schemes are case-insensitive
      // The opener takes what the link rule allows; the page stays.
      {"mailto:support@tekrin.app", OpenExternally},
      {"tel:0112345678", OpenExternally},
      // Schemes the view cannot show and the rule does not open.
      {"tel:+966112345678", Refuse},
      {"mailto:", Refuse},
      {"ftp://example.org/file", Refuse},
      {"file:///etc/passwd", Refuse},
      {"data:text/html,<p>hi</p>", Refuse},
      {"blob:tekrin://app/0b7e", Refuse},
      {"about:blank", Refuse},
      {"ssh:server", Refuse},
      {"x-unknown-scheme:whatever", Refuse},
      {"javascript:alert(1)", Refuse},
      {"", Refuse},
      {"no-scheme-here", Refuse},
      {":empty-scheme", Refuse},
      {"1http://example.org", Refuse},
      {"http", Refuse},
  };
  for (const auto& [uri, verdict] : cases) EXPECT_EQ(judge_navigation(uri, false), verdict) << uri;
}

TEST(NavigationRule, NeverOpensASecondWindow) {
  const std::pair<const char*, NavigationVerdict> cases[] = {
      {"https://example.org/help", OpenExternally},
      {"mailto:support@tekrin.app", OpenExternally},
      {"tekrin://app/login", Refuse},
      {"about:blank", Refuse},
      {"", Refuse},
      {"https://", Refuse},
  };
  for (const auto& [uri, verdict] : cases) EXPECT_EQ(judge_navigation(uri, true), verdict) << uri;
}

}  // namespace
}  // namespace tekrin
