#pragma once

#include <cstddef>
#include <string>

namespace httplib {
class ContentReader;
struct Request;
}  // namespace httplib

namespace tekrin::http {

// The largest body the service reads.
inline constexpr std::size_t kMaxBody = 1024 * 1024;
// Up to this much of a larger body is read and thrown away, so an ordinary client,
// still sending, gets to read the refusal; beyond it the connection is closed unread.
inline constexpr std::size_t kDrainLimit = 16 * 1024 * 1024;

enum class BodyRefusal { None, TooLarge, NotJson, Unreadable };

struct ReceivedBody {
  std::string text;
  BodyRefusal refusal = BodyRefusal::None;
  // Part of the body is still unread, so the connection cannot carry another request.
  bool left_unread = false;
};

// Only JSON is read: a form or text body from another site's page would reach
// the service without the browser asking first.
bool is_json_type(const std::string& content_type);
// Reads a body up to the cap whatever its framing.
ReceivedBody receive_body(const httplib::Request& request, const httplib::ContentReader& read);

}  // namespace tekrin::http
