/*
 * Takes the version out of a runtime folder's path and turns it into four numbers that compare in
 * order.
 */
#include "platform/win32/runtime_version.h"

#include <limits>

namespace tekrin::platform {

std::optional<RuntimeVersion> parse_runtime_version(std::wstring_view text) {
  RuntimeVersion version{};
  std::size_t at = 0;
  for (std::size_t part = 0; part < version.size(); ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != L'.') return std::nullopt;
      ++at;
    }
    const std::size_t start = at;
    unsigned long value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
      const unsigned long digit = static_cast<unsigned long>(text[at] - L'0');
      // Tests before multiplying, so the value cannot wrap. With a 32-bit unsigned long, 429496729
      // followed by 5 still fits, while 6 is refused.
      if (value > (std::numeric_limits<unsigned long>::max() - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
    if (at == start) return std::nullopt;
    version[part] = value;
  }
  if (at != text.size()) return std::nullopt;
  return version;
}

// The result points into `folder`'s characters, which must outlive it.
std::wstring_view runtime_folder_version(std::wstring_view folder) {
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.remove_suffix(1);
  const auto cut = folder.find_last_of(L"\\/");
  return cut == std::wstring_view::npos ? folder : folder.substr(cut + 1);
}

}  // namespace tekrin::platform
