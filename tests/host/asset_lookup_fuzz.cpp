// libFuzzer target: any request path gets an answer from a table that holds
// the page, and never crashes the lookup.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "compress.h"
#include "core/asset_table.h"

namespace {

const std::string kPage = tekrin::testing::brotli("<!doctype html><div id=\"root\"></div>");
const std::string kScript = tekrin::testing::brotli("export {}");
const tekrin::AssetEntry kEntries[] = {
    {"/a-b.js", reinterpret_cast<const unsigned char*>(kScript.data()), kScript.size(), 9},
    {"/broken", reinterpret_cast<const unsigned char*>("xx"), 2, 10},
    {"/index.html", reinterpret_cast<const unsigned char*>(kPage.data()), kPage.size(), 36},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tekrin::AssetTable table{kEntries};
  const std::string path(reinterpret_cast<const char*>(data), size);
  auto served = tekrin::serve_asset(table, path, {});
  if (!served || served->content_type.empty()) std::abort();
  (void)tekrin::content_type_for(path, path);
  return 0;
}
