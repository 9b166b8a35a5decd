#include "domain/rules.hpp"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

#include "domain/messages.hpp"

namespace tekrin::domain {
namespace {

constexpr std::array<std::string_view, 5> kSettable = {"CANCELLED", "REJECTED", "ADMITTED",
                                                       "WAITING_INSIDE", "WAITING_OUTSIDE"};

std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

std::size_t characterCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void checkLength(const std::string& field, const std::string& value, int min, int max) {
  const auto length = characterCount(value);
  if (length < static_cast<std::size_t>(min)) {
    throw ServiceError(400, "VALIDATION_ERROR", "tooShort",
                       {{"field", field}, {"min", std::to_string(min)}});
  }
  if (length > static_cast<std::size_t>(max)) {
    throw ServiceError(400, "VALIDATION_ERROR", "tooLong",
                       {{"field", field}, {"max", std::to_string(max)}});
  }
}

void checkRange(const std::string& field, double value, double min, double max) {
  if (!(value >= min && value <= max)) {
    throw ServiceError(400, "VALIDATION_ERROR", "outOfRange",
                       {{"field", field}, {"min", number(min)}, {"max", number(max)}});
  }
}

void checkPositive(const std::string& field, std::int64_t value) {
  if (value <= 0) throw validationError(field, "mustBePositive");
}

bool isSettableStatus(const std::string& status) {
  return std::find(kSettable.begin(), kSettable.end(), status) != kSettable.end();
}

bool isCaseStatus(const std::string& status) {
  return isSettableStatus(status) || status == "AWAITING_RESPONSE";
}

}  // namespace tekrin::domain
