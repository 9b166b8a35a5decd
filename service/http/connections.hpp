#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "http/connection_limits.hpp"

namespace tekrin::http {

// An HTTP server that holds idle and half-sent connections in one epoll set
// instead of a worker each: a worker gets a connection only once a whole
// request head has arrived, so stuck or idle clients cannot starve the rest.
class ConnectionServer : public httplib::Server {
 public:
  explicit ConnectionServer(ConnectionLimits limits = {});
  ~ConnectionServer() override;
  ConnectionServer(const ConnectionServer&) = delete;
  ConnectionServer& operator=(const ConnectionServer&) = delete;

  // Stops accepting (as httplib::Server::stop) and closes every connection once
  // the requests in progress are answered.
  void shutdown();
  // For the handlers of the request being served on this thread: asks its worker
  // to close the connection after answering (used when a body is refused before
  // it was read to the end), and tells how long ago the request began.
  static void close_after_answer();
  static std::optional<std::chrono::steady_clock::duration> time_since_request_began();
  // The library listens with a backlog of five; a burst of clients connecting
  // at once would see their connections dropped and retried seconds later.
  void widen_backlog();

  struct Connection;

 private:
  bool process_and_close_socket(socket_t sock) override;
  void watch();
  void work();
  void park(std::unique_ptr<Connection> connection);
  void read_head(Connection& connection);
  bool take_arrived(Connection& connection);
  void serve(std::unique_ptr<Connection> connection);
  void sweep(std::chrono::steady_clock::time_point now);
  void drop_longest_idle();
  void close_locked(int fd);

  ConnectionLimits limits_;
  int epoll_ = -1;
  int wake_ = -1;
  std::mutex shutdown_mutex_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool stopping_ = false;
  // Parked connections, waiting for bytes; keyed by socket.
  std::unordered_map<int, std::unique_ptr<Connection>> parked_;
  std::size_t busy_ = 0;
  std::deque<std::unique_ptr<Connection>> queue_;
  std::thread watcher_;
  std::vector<std::thread> workers_;
};

}  // namespace tekrin::http
