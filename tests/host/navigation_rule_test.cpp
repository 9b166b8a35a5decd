#include <gtest/gtest.h>

#include "core/navigation_rule.h"

namespace tekrin {
namespace {

using enum NavigationVerdict;

TEST(NavigationRule, ShowsOnlyTheAppsSchemeAndTheWebInTheView) {
  const std::pair<const char*, NavigationVerdict> cases[] = {
      {"tekrin://app/", show},
      {"tekrin://app/er/login", show},
      {"https://example.org/help", show},
      {"http://127.0.0.1:8787/", show},
      {"HTTPS://example.org/", show},  // schemes are case-insensitive
      // The opener takes what the link rule allows; the page stays.
      {"mailto:support@tekrin.app", open_externally},
      {"tel:0112345678", open_externally},
      // Schemes the view cannot show and the rule does not open.
      {"tel:+966112345678", refuse},
      {"mailto:", refuse},
      {"ftp://example.org/file", refuse},
      {"file:///etc/passwd", refuse},
      {"data:text/html,<p>hi</p>", refuse},
      {"blob:tekrin://app/0b7e", refuse},
      {"about:blank", refuse},
      {"ssh:server", refuse},
      {"x-unknown-scheme:whatever", refuse},
      {"javascript:alert(1)", refuse},
      {"", refuse},
      {"no-scheme-here", refuse},
      {":empty-scheme", refuse},
      {"1http://example.org", refuse},
      {"http", refuse},
  };
  for (const auto& [uri, verdict] : cases) EXPECT_EQ(judge_navigation(uri, false), verdict) << uri;
}

TEST(NavigationRule, NeverOpensASecondWindow) {
  const std::pair<const char*, NavigationVerdict> cases[] = {
      {"https://example.org/help", open_externally},
      {"mailto:support@tekrin.app", open_externally},
      {"tekrin://app/login", refuse},
      {"about:blank", refuse},
      {"", refuse},
      {"https://", refuse},
  };
  for (const auto& [uri, verdict] : cases) EXPECT_EQ(judge_navigation(uri, true), verdict) << uri;
}

}  // namespace
}  // namespace tekrin
