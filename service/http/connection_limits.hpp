#pragma once

#include <chrono>
#include <cstddef>

namespace tekrin::http {

struct ConnectionLimits {
  // A kept-alive connection with nothing to say is closed after this long.
  std::chrono::milliseconds idle_timeout{5000};
  // Once a request has begun, all of its headers must arrive within this.
  std::chrono::milliseconds header_timeout{10000};
  // A worker waits at most this long for the rest of a body or for the peer to
  // take the answer.
  std::chrono::milliseconds transfer_timeout{10000};
  std::size_t workers = 16;
  // Beyond this many open connections the one idle the longest is closed.
  std::size_t max_connections = 4096;
};

}  // namespace tekrin::http
