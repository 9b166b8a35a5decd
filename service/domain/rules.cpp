/*
 * Checks and trims text and numbers from requests, throwing an error that names the field when a
 * rule is broken. Text is walked by Unicode code point rather than by byte, so Arabic and other
 * non-ASCII names are measured and filtered by character.
 */
#include "domain/rules.hpp"

#include <algorithm>
#include <sstream>

#include "domain/messages.hpp"

namespace tekrin::domain {
namespace {

// Reads the code point that starts at index and moves index past it; the
// text was checked to be UTF-8 when its JSON was parsed.
char32_t next_code_point(const std::string& text, std::size_t& index) {
  const auto lead = static_cast<unsigned char>(text[index++]);
  // The lead byte tells how many bytes follow and which of its bits belong to the value. For the
  // bytes C3 A9, one byte follows: C3 & 1F is 3, shifted by 6 is C0, and adding A9 & 3F = 29 gives
  // E9.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t point = extra == 3   ? lead & 0x07
                   : extra == 2 ? lead & 0x0F
                   : extra == 1 ? lead & 0x1F
                                : lead;
  // The size test stops a sequence cut off at the end from reading past the string.
  for (; extra > 0 && index < text.size(); --extra) {
    point = (point << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
  }
  return point;
}

// Tab and line breaks are both blank and control characters: trimmed at the ends of a user name,
// refused inside it.
bool is_blank(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool is_direction_override(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Zero-width characters and invisible direction marks make two names that
// look the same differ.
bool is_invisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF || c == 0x061C;
}

ServiceError invalid_characters(const std::string& field) {
  return validation_error(field, MessageKey::InvalidCharacters);
}

std::string number(double value) {
  std::ostringstream out;
  // Default stream formatting prints 90.0 as 90 and keeps six significant digits.
  out << value;
  return out.str();
}

}  // namespace

std::size_t character_count(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts one per character, so
    // C3 A9 counts as 1.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Both limits are inclusive and must not be negative, since the cast would turn a negative one
// into a huge number.
void check_length(const std::string& field, const std::string& value, int min, int max) {
  const auto length = character_count(value);
  if (length < static_cast<std::size_t>(min)) {
    throw ServiceError(400, "VALIDATION_ERROR", MessageKey::TooShort,
                       {{"field", field}, {"min", std::to_string(min)}});
  }
  if (length > static_cast<std::size_t>(max)) {
    throw ServiceError(400, "VALIDATION_ERROR", MessageKey::TooLong,
                       {{"field", field}, {"max", std::to_string(max)}});
  }
}

void check_range(const std::string& field, double value, double min, double max) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(value >= min && value <= max)) {
    throw ServiceError(400, "VALIDATION_ERROR", MessageKey::OutOfRange,
                       {{"field", field}, {"min", number(min)}, {"max", number(max)}});
  }
}

void check_positive(const std::string& field, std::int64_t value) {
  if (value <= 0) throw validation_error(field, MessageKey::MustBePositive);
}

std::string trim_blanks(const std::string& value) {
  std::size_t first = std::string::npos;
  std::size_t last = 0;
  for (std::size_t i = 0; i < value.size();) {
    const auto at = i;
    if (is_blank(next_code_point(value, i))) continue;
    if (first == std::string::npos) first = at;
    // last is the position just after the latest non-blank character, so inner blanks stay: for "
    // a b ", first is 1 and last is 4, giving "a b".
    last = i;
  }
  return first == std::string::npos ? "" : value.substr(first, last - first);
}

// Returns the trimmed name, which callers must use in place of their input.
std::string check_user_name(const std::string& field, const std::string& value) {
  const auto trimmed = trim_blanks(value);
  if (trimmed.empty()) throw validation_error(field, MessageKey::Required);
  for (std::size_t i = 0; i < trimmed.size();) {
    const auto c = next_code_point(trimmed, i);
    if (is_control(c) || is_direction_override(c) || is_invisible(c))
      throw invalid_characters(field);
  }
  return trimmed;
}

// Unlike user names, display names may contain zero-width characters, and they are neither trimmed
// nor refused when empty.
void check_display_name(const std::string& field, const std::string& value) {
  for (std::size_t i = 0; i < value.size();) {
    const auto c = next_code_point(value, i);
    if (is_control(c) || is_direction_override(c)) throw invalid_characters(field);
  }
}

}  // namespace tekrin::domain
