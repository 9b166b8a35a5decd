/*
 * Checks the handling of runtime versions as three separate steps: cutting the version out of a
 * folder path, parsing it into four numbers, and ordering two parsed versions. Parsing is strict
 * and returns nullopt for anything else, while the folder step only cuts text and leaves judging
 * it to the parser.
 */
#include <gtest/gtest.h>

#include "platform/win32/runtime_version.h"

namespace tekrin::platform {
namespace {

TEST(RuntimeVersion, TakesExactlyFourDecimalParts) {
  const std::pair<const wchar_t*, std::optional<RuntimeVersion>> cases[] = {
      {L"120.0.2210.91", RuntimeVersion{120, 0, 2210, 91}},
      {L"110.0.1587.40", RuntimeVersion{110, 0, 1587, 40}},
      {L"0.0.0.0", RuntimeVersion{0, 0, 0, 0}},
      {L"120.0.2210", std::nullopt},
      {L"120.0.2210.91.1", std::nullopt},
      {L"120.0.2210.", std::nullopt},
      {L"120..2210.91", std::nullopt},
      {L"120.0.x.91", std::nullopt},
      {L"-1.0.0.0", std::nullopt},
      {L" 120.0.2210.91", std::nullopt},
      {L"120.0.2210.91 ", std::nullopt},
      {L"120.0.2210.91 beta", std::nullopt},
      {L"99999999999999999999999.0.0.0", std::nullopt},
      {L"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_runtime_version(text), expected) << text;
}

// A text comparison would put 99 after 110 and 1587.5 after 1587.40.
TEST(RuntimeVersion, OrdersPartByPartAsNumbers) {
  // The last pair shows that an earlier part outweighs all later ones: 110 against 111 decides,
  // whatever follows.
  const std::pair<const wchar_t*, const wchar_t*> older_newer[] = {
      {L"99.0.1150.38", L"110.0.1587.40"},
      {L"110.0.1587.5", L"110.0.1587.40"},
      {L"110.0.1587.40", L"110.0.1588.0"},
      {L"110.9.9999.9999", L"111.0.0.0"},
  };
  for (const auto& [older, newer] : older_newer) {
    EXPECT_LT(*parse_runtime_version(older), *parse_runtime_version(newer)) << older << " " << newer;
    // The reverse is checked too, since a comparison that returned true for every pair would pass
    // the line above.
    EXPECT_FALSE(*parse_runtime_version(newer) < *parse_runtime_version(older)) << older << " " << newer;
  }
}

TEST(RuntimeVersion, ReadsTheVersionFromTheRegisteredFolderName) {
  // The name is whatever follows the last separator, of either kind, after a trailing one is
  // dropped. So "C:\" gives "C:", which is no version and is left for the parser to refuse.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\120.0.2210.91", L"120.0.2210.91"},
      {L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\120.0.2210.91\\", L"120.0.2210.91"},
      {L"Z:/tmp/runtime/Application/121.0.1.2", L"121.0.1.2"},
      {L"120.0.2210.91", L"120.0.2210.91"},
      {L"C:\\", L"C:"},
      {L"", L""},
  };
  for (const auto& [folder, version] : cases) EXPECT_EQ(runtime_folder_version(folder), version) << folder;
}

}  // namespace
}  // namespace tekrin::platform
