/*
 * Checks the two gates a link passes before it is opened outside the application.
 * may_open_externally judges the text of the address alone; open_refusal also looks at the
 * window's grant and returns nullopt for yes or the reason for no.
 */
#include <gtest/gtest.h>

#include "core/link_rule.h"

namespace tekrin {
namespace {

TEST(LinkRule, OpensWebMailAndTelephoneAddressesOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/help", true},
      {"http://example.org", true},
      {"https://ab", true},
      {"mailto:support@tekrin.app", true},
      {"tel:+966112345678", false},  // "+" is not a word character
      {"tel:0112345678", true},
      {"https://", false},
      {"https://a", false},
      {"mailto:", false},
      {"mailto:x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"tekrin://app/login", false},
      {"ftp://example.org", false},
      {"HTTPS://example.org", false},
      {" https://example.org", false},
      {"https://-bad.example", false},
      {"https://example.org/\nsecond-line", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(may_open_externally(url), allowed) << url;
}

TEST(LinkRule, OpeningNeedsTheGrantAndTheRule) {
  const PermissionGrant main_only{"main", {"core:default", "shell:allow-open"}};
  // The empty permission string grants nothing, so even the right window with a good address is
  // refused.
  const PermissionGrant no_shell{"main", {"core:default", ""}};
  EXPECT_EQ(open_refusal(main_only, "main", "https://example.org/help"), std::nullopt);
  EXPECT_EQ(open_refusal(main_only, "main", "ftp://example.org"), "the address is not allowed to be opened");
  EXPECT_EQ(open_refusal(main_only, "other", "https://example.org/help"),
            "opening links is not granted to this window");
  EXPECT_EQ(open_refusal(no_shell, "main", "https://example.org/help"), "opening links is not granted to this window");
}

}  // namespace
}  // namespace tekrin
