/*
 * Turns the raw text of a request into typed values, or throws a refusal that ends the handler.
 * JSON fields go through Body: one lookup treats a missing field and a null alike, the optional
 * readers check the type, and the required readers add the demand that a value be there. Query
 * parameters go through Context::text, and the integer, number and boolean readers build on it, so
 * they share its rules for absent and empty values. Absence comes back as an empty optional, while
 * a value that is present but malformed is refused.
 */
#include "http/context.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tekrin::http {
namespace {

using domain::ServiceError;
using domain::validation_error;

// Takes an optional minus sign and digits only; strtoll alone would also accept leading blanks, a
// plus sign and trailing text. On failure out is left untouched.
bool parse_integer(const std::string& text, std::int64_t& out) {
  // Nineteen characters are enough for the largest 64-bit value, 9223372036854775807.
  if (text.empty() || text.size() > 19) return false;
  std::size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  // strtoll reports overflow only through errno and never resets it, so an old ERANGE would refuse
  // a good number. 9999999999999999999 has nineteen digits, passes the length check and is caught
  // here.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = value;
  return true;
}

// Plain decimal only ("-12.5"): no hexadecimal, exponent, blanks or words
// that the C library would also read as numbers.
bool is_plain_decimal(const std::string& text) {
  // Reads the first character unchecked, so the caller must rule out empty text first.
  std::size_t i = text[0] == '-' ? 1 : 0;
  const auto digits_from = [&](std::size_t from) {
    std::size_t at = from;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - from;
  };
  const auto whole = digits_from(i);
  if (whole == 0) return false;
  i += whole;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  // There must be digits on both sides of the point and nothing after them. For "-12.5", i is 3 at
  // the point and fraction is 1, so 3 + 1 + 1 equals the length of 5; "5." and ".5" are refused.
  const auto fraction = digits_from(i + 1);
  return fraction > 0 && i + 1 + fraction == text.size();
}

bool parse_number(const std::string& text, double& out) {
  if (text.empty() || text.size() > 64 || !is_plain_decimal(text)) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // strtod follows the decimal separator of the C locale; under one that uses a comma it would
  // stop at the point, and the check on end refuses the text instead of returning half a number.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

// The pointer refers into value_, so it is good only as long as this Body lives.
const json* Body::present(const std::string& field) const {
  auto found = value_.find(field);
  if (found == value_.end() || found->is_null()) return nullptr;
  return &*found;
}

std::string Body::required_string(const std::string& field) const {
  auto value = optional_string(field);
  if (!value) throw validation_error(field, domain::MessageKey::Required);
  return *value;
}

std::optional<std::string> Body::optional_string(const std::string& field) const {
  const json* value = present(field);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw validation_error(field, domain::MessageKey::MustBeString);
  return value->get<std::string>();
}

std::int64_t Body::required_integer(const std::string& field) const {
  auto value = optional_integer(field);
  if (!value) throw validation_error(field, domain::MessageKey::Required);
  return *value;
}

std::optional<std::int64_t> Body::optional_integer(const std::string& field) const {
  const json* value = present(field);
  if (!value) return std::nullopt;
  // The JSON library stores large positive integers as unsigned, and those above the signed
  // maximum would turn negative in the conversion below. 9223372036854775808 is therefore refused,
  // as is 5.0, which is stored as a floating-point number.
  if (!value->is_number_integer() ||
      (value->is_number_unsigned() &&
       value->get<std::uint64_t>() >
           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
    throw validation_error(field, domain::MessageKey::MustBeInteger);
  }
  return value->get<std::int64_t>();
}

double Body::required_number(const std::string& field) const {
  auto value = optional_number(field);
  if (!value) throw validation_error(field, domain::MessageKey::Required);
  return *value;
}

std::optional<double> Body::optional_number(const std::string& field) const {
  const json* value = present(field);
  if (!value) return std::nullopt;
  // Integers pass too: 30 is read as 30.0.
  if (!value->is_number()) throw validation_error(field, domain::MessageKey::MustBeNumber);
  return value->get<double>();
}

Body Context::body() const {
  // With exceptions turned off, malformed or empty input yields a discarded value, which must be
  // tested before the parsed value is used.
  auto parsed = json::parse(payload, nullptr, false);
  if (parsed.is_discarded())
    throw ServiceError(400, "INVALID_JSON", domain::MessageKey::InvalidJson);
  if (!parsed.is_object())
    throw ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::BodyNotObject);
  return Body(std::move(parsed));
}

// Gives an empty string when the header is missing, uses another scheme or has nothing after the
// scheme. The scheme is compared without regard to case, so "bearer abc" gives "abc".
std::string Context::bearer_token() const {
  const auto header = request.get_header_value("Authorization");
  const std::string scheme = "Bearer ";
  // Also keeps the index in the loop below within the header.
  if (header.size() <= scheme.size()) return {};
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) !=
        std::tolower(static_cast<unsigned char>(scheme[i]))) {
      return {};
    }
  }
  return header.substr(scheme.size());
}

std::optional<std::string> Context::text(const std::string& name) const {
  if (!request.has_param(name.c_str())) return std::nullopt;
  auto value = request.get_param_value(name.c_str());
  // An empty parameter, as in "?name=", counts as not sent, so the typed readers do not refuse it
  // either.
  if (value.empty()) return std::nullopt;
  // SQLite reads text only up to a NUL, so "%00" would match every row.
  if (value.find('\0') != std::string::npos)
    throw validation_error(name, domain::MessageKey::InvalidCharacters);
  return value;
}

std::optional<std::int64_t> Context::integer(const std::string& name) const {
  auto value = text(name);
  if (!value) return std::nullopt;
  std::int64_t parsed = 0;
  if (!parse_integer(*value, parsed))
    throw validation_error(name, domain::MessageKey::MustBeInteger);
  return parsed;
}

std::optional<double> Context::number(const std::string& name) const {
  auto value = text(name);
  if (!value) return std::nullopt;
  double parsed = 0;
  if (!parse_number(*value, parsed)) throw validation_error(name, domain::MessageKey::MustBeNumber);
  return parsed;
}

std::optional<bool> Context::boolean(const std::string& name) const {
  auto value = text(name);
  if (!value) return std::nullopt;
  // Only these exact lower-case words count; "1" and "True" are refused.
  if (*value == "true") return true;
  if (*value == "false") return false;
  throw validation_error(name, domain::MessageKey::MustBeBoolean);
}

// Starts from the defaults of PageRequest and replaces only what was sent. A limit above 100 is
// refused rather than cut down, so a client never gets fewer rows than it asked for without being
// told.
domain::PageRequest Context::page() const {
  domain::PageRequest page;
  if (auto value = integer("page")) {
    if (*value < 1) throw validation_error("page", domain::MessageKey::MustBePositive);
    page.page = *value;
  }
  if (auto value = integer("limit")) {
    if (*value < 1 || *value > 100) {
      throw ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OutOfRange,
                         {{"field", "limit"}, {"min", "1"}, {"max", "100"}});
    }
    page.limit = *value;
  }
  // Keeps the offset far from overflowing.
  if (page.page > 1000000000) {
    throw ServiceError(400, "VALIDATION_ERROR", domain::MessageKey::OutOfRange,
                       {{"field", "page"}, {"min", "1"}, {"max", "1000000000"}});
  }
  return page;
}

}  // namespace tekrin::http
