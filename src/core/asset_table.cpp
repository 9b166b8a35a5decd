/*
 * Turns a request path into an embedded asset with its content type. serve_asset tidies and
 * decodes the path, then tries a short list of keys, ending with the page itself, until one is
 * both found and decompressed. The type comes from the name for SVG, otherwise from the first
 * bytes, and from the extension when those tell nothing. The table is only read, so requests share
 * no changing state here.
 */
#include "core/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace tekrin {

const AssetEntry* AssetTable::find(std::string_view key) const {
  // The binary search needs entries sorted by key in byte order; in an unsorted table it could
  // miss keys that are there.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

std::optional<std::string> AssetTable::decompress(const AssetEntry& entry) const {
  std::string out(entry.raw_size, '\0');
  // Goes in as the room available and comes back as the number of bytes written.
  std::size_t decoded = out.size();
  // A raw size of zero still needs a valid buffer pointer for the decoder.
  uint8_t empty = 0;
  uint8_t* target = out.empty() ? &empty : reinterpret_cast<uint8_t*>(out.data());
  auto result = BrotliDecoderDecompress(entry.stored_size, entry.data, &decoded, target);
  // A stream longer than raw_size fails in the decoder for lack of room; a shorter one succeeds
  // there and is caught by the size comparison.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.raw_size) return std::nullopt;
  return out;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the valid UTF-8 sequence at s[i], or 0 with `consumed` set to the
// length of the maximal invalid prefix to replace.
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::size_t& consumed) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  consumed = 1;
  if (b0 < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  // C0 and C1 are left out because they could only spell ASCII in two bytes; leads above F4 would
  // pass U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    // Narrows the second byte, as E0 80 to E0 9F would be longer spellings of shorter sequences;
    // the F0 limit below does the same for four bytes.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (i + k >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i + k]);
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) return 0;
    // Counts the bytes that were good so far. For E2 82 41 the third byte fails with consumed at
    // 2, so the caller writes one U+FFFD and resumes at 41, keeping the "A".
    consumed = k + 1;
  }
  return len;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool ends_with_ci(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool starts_with(std::string_view bytes, std::string_view sig, std::size_t offset = 0) {
  return bytes.size() >= offset + sig.size() && bytes.substr(offset, sig.size()) == sig;
}

bool starts_with_ci_after_space(std::string_view bytes, std::string_view prefix) {
  std::size_t i = 0;
  if (starts_with(bytes, "\xEF\xBB\xBF")) i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  if (bytes.size() - i < prefix.size()) return false;
  // Only the bytes are lowered, so the prefix must be given in lower case.
  for (std::size_t k = 0; k < prefix.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(bytes[i + k])) != prefix[k]) return false;
  return true;
}

std::string_view type_from_signature(std::string_view b) {
  using namespace std::string_view_literals;
  if (starts_with(b, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts_with(b, "\x89PNG\r\n\x1A\n")) return "image/png";
  // The sv suffix keeps the zero bytes; a plain literal would end at the first one, leaving an
  // empty signature that matches any content.
  if (starts_with(b, "\x00\x01\x00\x00\x00"sv) || starts_with(b, "OTTO") || starts_with(b, "true"))
    return "application/font-sfnt";
  if (starts_with(b, "wOFF")) return "application/font-woff";
  if (starts_with(b, "wOF2")) return "application/font-woff2";
  if (starts_with(b, "GIF87a") || starts_with(b, "GIF89a")) return "image/gif";
  // RIFF is shared by several formats, so the name after the four size bytes decides.
  if (starts_with(b, "RIFF") && starts_with(b, "WEBP", 8)) return "image/webp";
  if (starts_with(b, "\x00\x00\x01\x00"sv)) return "image/vnd.microsoft.icon";
  if (starts_with(b, "%PDF-")) return "application/pdf";
  if (starts_with(b, "PK\x03\x04")) return "application/zip";
  if (starts_with(b, "\x1F\x8B")) return "application/gzip";
  // The literal is split because "\x00a" would be read as the single byte 0A.
  if (starts_with(b,
                  "\x00"
                  "asm"sv))
    return "application/wasm";
  if (starts_with(b, "ftyp", 4)) return "video/mp4";
  if (starts_with(b, "OggS")) return "audio/ogg";
  if (starts_with_ci_after_space(b, "<!doctype html") || starts_with_ci_after_space(b, "<html") ||
      starts_with_ci_after_space(b, "<head") || starts_with_ci_after_space(b, "<body"))
    return "text/html";
  return {};
}

std::string_view type_from_extension(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTable{{
      {"bin", "application/octet-stream"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"mp4", "video/mp4"},
      {"txt", "text/plain"},
      {"", ""},
  }};
  // Takes the last dot of the whole path: "assets/app.min.js" gives "js", while "v1.2/about" gives
  // "2/about", which matches nothing and ends as text/html. The comparison is case-sensitive.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  const auto ext = name.substr(dot + 1);
  // The empty test keeps the blank last entry from matching a name that ends in a dot.
  for (const auto& [e, type] : kTable)
    if (!e.empty() && e == ext) return type;
  return "text/html";
}

}  // namespace

// Escapes are decoded before UTF-8 is checked, because one character may span several: "%C3%A9"
// becomes C3 A9, a valid pair. Decoding happens once, so "%2541" gives "%41".
std::string percent_decode_utf8(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Both digits must lie inside the path, so "%41" is decoded and a final "%4" is kept as
    // written.
    if (path[i] == '%' && i + 2 < path.size()) {
      const int hi = hex_value(path[i + 1]);
      const int lo = hex_value(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    bytes.push_back(path[i]);  // a stray "%" stays as it is
  }
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t consumed = 0;
    const std::size_t len = utf8_sequence(bytes, i, consumed);
    if (len == 0) {
      out += kReplacement;
      // consumed is at least 1, so the loop moves forward on bad input too.
      i += consumed;
    } else {
      out.append(bytes, i, len);
      i += len;
    }
  }
  return out;
}

std::string_view content_type_for(std::string_view name, std::string_view bytes) {
  // Comes first because the signatures do not know SVG, and ignores case, which the extension
  // table does not: "LOGO.SVG" is matched only here.
  if (ends_with_ci(name, ".svg")) return "image/svg+xml";
  if (auto type = type_from_signature(bytes); !type.empty()) return type;
  return type_from_extension(name);
}

std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view request_path, const LogSink& log) {
  std::string_view path = request_path;
  // Drops one trailing slash before decoding, so "/settings/" and "/settings" lead to the same
  // keys.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::string decoded = percent_decode_utf8(path);
  std::string name = decoded.empty() ? "index.html" : decoded;
  if (!name.empty() && name.front() == '/') name.erase(0, 1);
  // Catches paths that were nothing but slashes, such as "//" or "%2F", which are empty only after
  // the leading slash is removed.
  if (name.empty()) name = "index.html";

  const std::string key = "/" + name;
  // For "/settings" this gives "/settings", "/settings.html", "/settings/index.html" and
  // "/index.html", in that order, so an exact match wins over the page.
  const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html", "/index.html"};
  for (std::size_t step = 0; step < candidates.size(); ++step) {
    const auto& candidate = candidates[step];
    if (step > 0 && log) log(LogLevel::Debug, "asset " + candidates[step - 1] + " not served; trying " + candidate);
    const AssetEntry* entry = table.find(candidate);
    if (!entry) continue;
    auto body = table.decompress(*entry);
    if (!body) {
      if (log) log(LogLevel::Debug, "asset " + candidate + " failed to decompress");
      // A damaged entry is passed over like a missing one, so the request can still end at the
      // page.
      continue;
    }
    std::string type{content_type_for(name, *body)};
    return ServedAsset{std::move(*body), std::move(type), candidate};
  }
  if (log)
    log(LogLevel::Error, "cannot serve " + std::string(request_path) + ": the page /index.html is missing or damaged");
  return std::nullopt;
}

}  // namespace tekrin
