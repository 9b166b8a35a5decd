/*
 * Exercises the way from a request path to a served asset: percent decoding, the fallback steps,
 * decompression, the content type and the log messages. The fixture compresses small texts into
 * storage it owns, builds entries that point into that storage, and hands out tables over them. A
 * log sink writes into a vector of the fixture, so tests can check which fallback steps ran.
 * Percent decoding and content type detection are also tested directly, without a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compress.h"
#include "core/asset_table.h"

namespace tekrin {
namespace {

using testing::brotli;

const std::string kPage = "<!doctype html><html lang=\"en\"><body><div id=\"root\"></div></body></html>";
const std::string kScript = "const answer = 42; export default answer;";
// The explicit length keeps the zero bytes, which would otherwise end the literal at once.
const std::string kFont = std::string("\x00\x01\x00\x00\x00\x10", 6) + "font tables";
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR...";
const std::string kReports = "<!doctype html><title>reports page</title>";

// A small table shaped like the real one, with one damaged entry.
class AssetTableTest : public ::testing::Test {
 protected:
  // Storage is filled completely before the entries are built. The entries hold raw pointers into
  // its strings, and a later push_back could move those strings and leave the pointers dangling.
  void SetUp() override {
    add("/assets/index-D8-4RaXT.js", kScript);
    add("/assets/zain400-CnLAUCv_.ttf", kFont);
    // Stored without compression but with a claimed size of 64, so the key is found while
    // decompression fails.
    storage_.push_back({"/broken.html", "this is not brotli", 64});
    add("/docs/index.html", kReports);
    add("/index.html", kPage);
    add("/marker-icon.png", kPng);
    add("/notes", "plain words");
    add("/notes.txt", "plain words");
    add("/tekrin.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    add("/\xD8\xB9.json", "{\"a\":1}");
    for (const auto& [key, data, raw] : storage_)
      entries_.push_back({key, reinterpret_cast<const unsigned char*>(data.data()), data.size(), raw});
  }

  // Keeps the uncompressed size beside the compressed bytes, because an entry carries both.
  void add(std::string key, const std::string& raw) { storage_.push_back({key, brotli(raw), raw.size()}); }

  AssetTable table() const { return AssetTable{entries_}; }

  struct Stored {
    std::string key, data;
    std::size_t raw;
  };
  // Owns the bytes behind entries_, so it must stay unchanged for as long as the entries are in
  // use.
  std::vector<Stored> storage_;
  std::vector<AssetEntry> entries_;
  std::vector<std::pair<LogLevel, std::string>> logged_;
  // Captures this, so the sink is valid only during the fixture's lifetime. The message is copied
  // into a string because a view may not outlive the call.
  LogSink log_ = [this](LogLevel level, std::string_view message) { logged_.emplace_back(level, message); };
};

struct LookupCase {
  const char* path;
  const char* served_key;
  const char* content_type;
};

// Checks key and type separately, as they can come from different names: "/docs" is served from
// "/docs/index.html", while "/notes" has no extension and is still typed as HTML.
TEST_F(AssetTableTest, RequestsAreAnsweredWithTheirAssetOrThePage) {
  const LookupCase cases[] = {
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/er/reports", "/index.html", "text/html"},
      {"/er/reports/", "/index.html", "text/html"},
      {"/login", "/index.html", "text/html"},
      {"/assets/index-D8-4RaXT.js", "/assets/index-D8-4RaXT.js", "text/javascript"},
      {"/assets/index%2DD8%2d4RaXT.js", "/assets/index-D8-4RaXT.js", "text/javascript"},
      {"/assets/zain400-CnLAUCv_.ttf", "/assets/zain400-CnLAUCv_.ttf", "application/font-sfnt"},
      {"/marker-icon.png", "/marker-icon.png", "image/png"},
      {"/tekrin.svg", "/tekrin.svg", "image/svg+xml"},
      {"/missing-picture.png", "/index.html", "text/html"},
      // The type follows the requested name, not the key that was served.
      {"/docs", "/docs/index.html", "text/html"},
      {"/notes", "/notes", "text/html"},
      {"/notes.txt", "/notes.txt", "text/plain"},
      {"/%D8%B9.json", "/\xD8\xB9.json", "application/json"},
      // Invalid percent-encoding stays literal and simply misses.
      {"/assets/index%zz.js", "/index.html", "text/html"},
      {"/%", "/index.html", "text/html"},
      // A damaged value falls through to the next step.
      {"/broken", "/index.html", "text/html"},
      {"/broken.html", "/index.html", "text/html"},
  };
  for (const auto& c : cases) {
    // Adds the request path to a failure message, since the cases share the same assertions.
    SCOPED_TRACE(c.path);
    auto served = serve_asset(table(), c.path, log_);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->key, c.served_key);
    EXPECT_EQ(served->content_type, c.content_type);
  }
}

// Bodies must come back decompressed, including a binary one and the page reached by fallback.
TEST_F(AssetTableTest, ServedBytesAreTheOriginalFile) {
  EXPECT_EQ(serve_asset(table(), "/assets/index-D8-4RaXT.js", log_)->body, kScript);
  EXPECT_EQ(serve_asset(table(), "/anything/else", log_)->body, kPage);
  EXPECT_EQ(serve_asset(table(), "/marker-icon.png", log_)->body, kPng);
}

TEST_F(AssetTableTest, FallBackStepsAreLoggedAtDebugLevel) {
  serve_asset(table(), "/er/reports", log_);
  // The path itself misses silently; then the ".html" form, the folder's index and the page are
  // each announced, which makes three messages.
  ASSERT_EQ(logged_.size(), 3u);
  for (const auto& [level, message] : logged_) EXPECT_EQ(level, LogLevel::Debug);
  EXPECT_NE(logged_[0].second.find("/er/reports.html"), std::string::npos);
  EXPECT_NE(logged_[1].second.find("/er/reports/index.html"), std::string::npos);
  EXPECT_NE(logged_[2].second.find("trying /index.html"), std::string::npos);

  // A direct hit takes no fallback step, so nothing may be logged.
  logged_.clear();
  serve_asset(table(), "/marker-icon.png", log_);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(AssetTableTest, MissingPageIsNotFoundAndLoggedAsError) {
  // The copied entries still point into the fixture's storage, so only the page's entry is gone.
  std::vector<AssetEntry> without_page;
  for (const auto& e : entries_)
    if (e.key != "/index.html") without_page.push_back(e);
  auto served = serve_asset(AssetTable{without_page}, "/login", log_);
  EXPECT_FALSE(served.has_value());
  ASSERT_FALSE(logged_.empty());
  EXPECT_EQ(logged_.back().first, LogLevel::Error);
  // A missing page matters only to requests that need the fallback; an asset with its own entry is
  // still served.
  EXPECT_TRUE(serve_asset(AssetTable{without_page}, "/marker-icon.png", log_).has_value());
}

// Each invalid byte or cut-off sequence becomes U+FFFD: "%E2%82" is the start of one character and
// gives one replacement, while "%C0%AF" holds two bytes that can never be valid and gives two.
// Incomplete escapes such as "%4" stay as written, and "+" is not turned into a space.
TEST(PercentDecode, DecodesUtf8AndReplacesInvalidBytes) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a%2Db", "/a-b"},
      {"/%D8%B9%D8%B1%D8%A8%D9%8A", "/\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/%C3", "/\xEF\xBF\xBD"},
      {"/%E2%82", "/\xEF\xBF\xBD"},
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
      {"/%C0%AF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong "/"
      {"/100%", "/100%"},
      {"/%4", "/%4"},
      {"/%g1", "/%g1"},
      {"/a+b", "/a+b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode_utf8(in), out) << in;
}

// The order shows where the hints disagree: "logo.svg" stays SVG despite PNG bytes, but
// "photo.png" with JPEG bytes is typed as JPEG. Only without a known signature does the extension
// decide, and a missing or unknown one gives HTML.
TEST(ContentType, NameThenSignatureThenExtension) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    // A std::string rather than a pointer, because the font signature contains zero bytes.
    std::string bytes;
    const char* type;
  };
  const Case cases[] = {
      {"logo.svg", "\x89PNG\r\n\x1A\nxx"s, "image/svg+xml"},
      {"photo.jpg", "\xFF\xD8\xFF\xE0xx"s, "image/jpeg"},
      {"photo.png", "\xFF\xD8\xFF\xE0xx"s, "image/jpeg"},
      {"font.woff", "\x00\x01\x00\x00\x00xx"s, "application/font-sfnt"},
      {"font.otf", "OTTOxxxx", "application/font-sfnt"},
      {"page.txt", "<!DOCTYPE html><html>", "text/html"},
      {"style.css", "body { color: red }", "text/css"},
      {"app.mjs", "export {}", "text/javascript"},
      {"data.jsonld", "{}", "application/ld+json"},
      {"favicon.ico", "not an icon", "image/vnd.microsoft.icon"},
      {"blob.bin", "xyz", "application/octet-stream"},
      {"table.csv", "a,b", "text/csv"},
      {"letter.rtf", "{\\rtf1}", "application/rtf"},
      {"README", "words", "text/html"},
      {"archive.tar", "words", "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.name, c.bytes), c.type) << c.name;
}

}  // namespace
}  // namespace tekrin
