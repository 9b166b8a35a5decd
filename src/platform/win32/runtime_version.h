#pragma once

// The WebView2 runtime's version numbers, kept free of Windows headers so the
// rule is tested on the build machine too.
#include <array>
#include <optional>
#include <string_view>

namespace tekrin::platform {

// Compared part by part as numbers: 99.x is older than 110.x.
using RuntimeVersion = std::array<unsigned long, 4>;

// "120.0.2210.91": exactly four decimal parts and nothing else.
std::optional<RuntimeVersion> parse_runtime_version(std::wstring_view text);

// The last part of a registered runtime folder, which its installer names by
// the version inside it.
std::wstring_view runtime_folder_version(std::wstring_view folder);

}  // namespace tekrin::platform
