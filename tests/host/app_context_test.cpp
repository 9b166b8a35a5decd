/*
 * Checks that build_context refuses an asset table without a usable page, and that the context it
 * builds grants the main window one shell permission.
 */
#include <gtest/gtest.h>

#include "core/app_context.h"

namespace tekrin {
namespace {

TEST(AppContext, RefusesATableThatCannotServeThePage) {
  const unsigned char garbage[] = {1, 2, 3};
  const AssetEntry damaged[] = {{"/index.html", garbage, sizeof garbage, 100}};
  const AssetEntry unrelated[] = {{"/other.js", garbage, sizeof garbage, 100}};
  // The three tables hold a page that cannot be decompressed, no page, and nothing at all; the
  // error must name the page in each case.
  for (const AssetTable& table : {AssetTable{damaged}, AssetTable{unrelated}, AssetTable{{}}}) {
    std::string error;
    EXPECT_FALSE(build_context(table, {}, error).has_value());
    EXPECT_NE(error.find("/index.html"), std::string::npos);
  }
}

TEST(AppContext, MainWindowIsGrantedOpeningLinksOnly) {
  // One stored byte with an unpacked size of 0 is enough, since an empty page still builds a
  // context.
  const AssetEntry none[] = {{"/index.html", reinterpret_cast<const unsigned char*>("\x3b"), 1, 0}};
  std::string error;
  auto context = build_context(AssetTable{none}, {}, error);
  ASSERT_TRUE(context.has_value()) << error;
  EXPECT_EQ(context->window.title, "Tekrin");
  EXPECT_TRUE(context->grant.allows("main", "shell:allow-open"));
  EXPECT_FALSE(context->grant.allows("main", "shell:allow-execute"));
  EXPECT_FALSE(context->grant.allows("other", "shell:allow-open"));
}

}  // namespace
}  // namespace tekrin
