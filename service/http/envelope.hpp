#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include <cstdint>

namespace tekrin::http {

using nlohmann::json;

std::string newRequestId();
json meta(const std::string& requestId);
json successEnvelope(json data, const std::string& requestId);
struct Pagination {
  std::int64_t page = 1;
  std::int64_t limit = 10;
  std::int64_t totalPages = 0;
  std::int64_t totalCount = 0;
};
json pagedEnvelope(json items, const Pagination& pagination, const std::string& requestId);
json failureEnvelope(int status, const std::string& code, const std::string& message,
                     const std::string& requestId);
// Serialises without throwing on text that is not valid UTF-8.
std::string serialise(const json& body);

}  // namespace tekrin::http
