#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "domain/paging.hpp"

namespace tekrin::http {

using nlohmann::json;

std::string newRequestId();
json meta(const std::string& requestId);
json successEnvelope(json data, const std::string& requestId);
json pagedEnvelope(const domain::PagedResult& page, const std::string& requestId);
json failureEnvelope(int status, const std::string& code, const std::string& message,
                     const std::string& requestId);
// Serialises without throwing on text that is not valid UTF-8.
std::string serialise(const json& body);

}  // namespace tekrin::http
