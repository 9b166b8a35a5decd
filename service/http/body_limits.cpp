/*
 * Decides whether a request body may be read and collects it up to kMaxBody. Length and type are
 * checked from the headers first; the reading then counts the bytes itself, since a chunked body
 * announces no length.
 */
#include "http/body_limits.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tekrin::http {

bool is_json_type(const std::string& content_type) {
  const auto end = content_type.find(';');
  std::string type = content_type.substr(0, end);
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  std::size_t start = 0;
  while (start < type.size() && (type[start] == ' ' || type[start] == '\t')) ++start;
  // " Application/JSON ; charset=utf-8" ends up as "application/json".
  type = type.substr(start);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type == "application/json";
}

ReceivedBody receive_body(const httplib::Request& request, const httplib::ContentReader& read) {
  const bool chunked = request.has_header("Transfer-Encoding");
  const auto length_header = request.get_header_value("Content-Length");
  // More than 12 digits are treated as too large without parsing, so the number cannot overflow. A
  // missing header parses as 0.
  const auto length = length_header.size() > 12 ? kDrainLimit + 1
                                                : std::strtoull(length_header.c_str(), nullptr, 10);
  if (!chunked && length > kDrainLimit) return {"", BodyRefusal::TooLarge, true};
  if ((chunked || length > 0) && !is_json_type(request.get_header_value("Content-Type"))) {
    return {"", BodyRefusal::NotJson, true};
  }
  ReceivedBody body;
  std::size_t received = 0;
  const bool complete = read([&](const char* data, std::size_t size) {
    received += size;
    // Past the cap, bytes are counted but no longer stored, so memory stays bounded while the rest
    // is drained. Returning false beyond kDrainLimit stops the reading.
    if (received <= kMaxBody) body.text.append(data, size);
    return received <= kDrainLimit;
  });
  // A length over the cap is thrown away by the library itself.
  if (received > kMaxBody || (!chunked && length > kMaxBody)) {
    return {"", BodyRefusal::TooLarge, !complete};
  }
  if (!complete) return {"", BodyRefusal::Unreadable, true};
  return body;
}

}  // namespace tekrin::http
