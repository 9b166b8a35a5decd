#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/log.h"

namespace tekrin {

struct AssetEntry {
  std::string_view key;  // absolute path, e.g. "/assets/index-abc.js"
  const unsigned char* data;
  std::size_t stored_size;
  std::size_t raw_size;
};

// Read-only, sorted by key; values are Brotli streams, decompressed per request.
class AssetTable {
 public:
  explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

  const AssetEntry* find(std::string_view key) const;
  std::optional<std::string> decompress(const AssetEntry& entry) const;
  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

struct ServedAsset {
  std::string body;
  std::string content_type;
  std::string key;  // the key finally served, which may be a fall-back
};

// Answers a request path with its asset, falling back to the page so the
// interface can be reloaded at any of its own addresses.
std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view request_path, const LogSink& log);

// Percent-decodes as UTF-8; bytes that are not valid UTF-8 become U+FFFD.
std::string percent_decode_utf8(std::string_view path);

std::string_view content_type_for(std::string_view name, std::string_view bytes);

// The table generated from the interface's build output.
const AssetTable& embedded_assets();

}  // namespace tekrin
