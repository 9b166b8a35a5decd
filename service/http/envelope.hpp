/*
 * Declares the shared JSON answer format: build an envelope for a success, a page or a failure,
 * then pass it to serialise.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include <cstdint>

namespace tekrin::http {

using nlohmann::json;

std::string new_request_id();
json meta(const std::string& request_id);
json success_envelope(json data, const std::string& request_id);
// Plain numbers copied into the answer as given; total_pages is not worked out from the others, so
// whoever fills this in must keep them consistent.
struct Pagination {
  std::int64_t page = 1;
  std::int64_t limit = 10;
  std::int64_t total_pages = 0;
  std::int64_t total_count = 0;
};
json paged_envelope(json items, const Pagination& pagination, const std::string& request_id);
json failure_envelope(int status, const std::string& code, const std::string& message,
                      const std::string& request_id);
// Serialises without throwing on text that is not valid UTF-8.
std::string serialise(const json& body);

}  // namespace tekrin::http
