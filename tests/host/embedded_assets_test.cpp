/*
 * Compares the assets built into the program with the interface's build folder, and checks that
 * the served page refers to them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/app_icon.h"
#include "core/asset_table.h"

namespace tekrin {
namespace {

namespace fs = std::filesystem;

TEST(EmbeddedAssets, HoldEveryBuiltFileByteForByte) {
  const fs::path dist = TEKRIN_INTERFACE_DIST;
  const auto& table = embedded_assets();
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(dist)) {
    if (!item.is_regular_file()) continue;
    ++files;
    // Appended rather than "/" + ...: GCC 12 warns falsely on that form at -O3.
    const std::string key = std::string("/").append(fs::relative(item.path(), dist).generic_string());
    // Keys are paths relative to the build folder with a leading slash and forward slashes, such
    // as "/assets/app.js".
    const AssetEntry* entry = table.find(key);
    ASSERT_NE(entry, nullptr) << key;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream raw;
    raw << in.rdbuf();
    EXPECT_EQ(table.decompress(*entry), raw.str()) << key;
  }
  // Every file was found above, so equal counts mean that the table holds no extra entries.
  EXPECT_EQ(table.entries().size(), files);
}

TEST(EmbeddedAssets, PageNamesItsIconScriptAndStyleSheetFromTheTable) {
  auto page = serve_asset(embedded_assets(), "/", {});
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->content_type, "text/html");
  std::size_t references = 0;
  for (const auto& entry : embedded_assets().entries()) {
    if (entry.key == "/index.html") continue;
    // The quotes make the whole key match, so a key that is only part of a longer path in the page
    // is not counted.
    const std::string quoted = std::string("\"").append(entry.key).append("\"");
    if (page->body.find(quoted) != std::string::npos) ++references;
  }
  EXPECT_GE(references, 3u) << "icon, script and style sheet";
  EXPECT_FALSE(app_icon_png().empty());
}

}  // namespace
}  // namespace tekrin
