/*
 * Builds the JSON wrapper that answers share and turns it into text. Success and failure carry the
 * same top-level success, data and meta keys, and failure adds error; meta holds the time of
 * building and the request id given by the caller. A paged answer is a success answer with its
 * paging numbers added to meta.
 */
#include "http/envelope.hpp"

#include <sodium.h>

#include <chrono>
#include <ctime>

namespace tekrin::http {
namespace {

std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  // The seconds and milliseconds come from the same clock reading, so they cannot straddle a
  // second. The padding below turns 7 into ".007Z".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  // gmtime_r fills a local struct, whereas gmtime shares one buffer between threads.
  gmtime_r(&seconds, &parts);
  char buffer[40];
  const auto length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
  std::snprintf(buffer + length, sizeof buffer - length, ".%03dZ", static_cast<int>(millis));
  return buffer;
}

}  // namespace

std::string new_request_id() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // These two lines set the version and variant bits of a random (version 4) UUID: a byte 0xAB
  // becomes 0x4B here, and 0xFF becomes 0xBF in the next line.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  // Sixteen bytes make 32 hex digits, plus the closing NUL.
  char hex[33];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  std::string id(hex);
  return id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) +
         "-" + id.substr(20);
}

json meta(const std::string& request_id) {
  return {{"timestamp", timestamp()}, {"requestId", request_id}};
}

json success_envelope(json data, const std::string& request_id) {
  return {{"success", true}, {"data", std::move(data)}, {"meta", meta(request_id)}};
}

json paged_envelope(json items, const Pagination& pagination, const std::string& request_id) {
  auto envelope = success_envelope(std::move(items), request_id);
  envelope["meta"]["pagination"] = {{"page", pagination.page},
                                    {"limit", pagination.limit},
                                    {"total_pages", pagination.total_pages},
                                    {"total_count", pagination.total_count}};
  return envelope;
}

json failure_envelope(int status, const std::string& code, const std::string& message,
                      const std::string& request_id) {
  return {{"success", false},
          {"data", nullptr},
          {"error", {{"message", message}, {"code", code}, {"statusCode", status}}},
          {"meta", meta(request_id)}};
}

std::string serialise(const json& body) {
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace tekrin::http
