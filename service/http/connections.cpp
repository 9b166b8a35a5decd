/*
 * Serves many connections with one epoll watcher and a fixed set of workers, so an idle kept-alive
 * connection occupies no thread. An accepted socket waits in parked_; the watcher reads what
 * arrives and moves the connection to queue_ once a request head is complete. A worker runs
 * httplib's process_request on it, then parks it again or closes it. Each connection has one owner
 * at a time, and mutex_ guards parked_, queue_, busy_ and stopping_. shutdown() sets stopping_,
 * joins the threads and then closes what is left.
 */
#include "http/connections.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tekrin::http {

using Clock = std::chrono::steady_clock;

namespace {

// Longest request head handed to a worker; httplib refuses longer lines itself.
constexpr std::size_t kMaxHead = 32 * 1024;
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr int kLingerMs = 2;

// What a worker keeps about the request it serves while the handlers run.
struct Exchange {
  Clock::time_point began = Clock::now();
  bool close_after_answer = false;
};

// cpp-httplib (0.11) hands a handler only the request and the response, neither
// with room for state of ours, and tells the worker that called process_request
// nothing of what the handlers decided. So the handlers reach the worker's
// exchange through this pointer, set only while the worker is inside process_request.
thread_local Exchange* current_exchange = nullptr;

// The destructor clears the pointer even when an exception leaves process_request, so it cannot
// outlast the worker's local Exchange. Scopes must not be nested, because the end of the inner one
// would clear the outer one's pointer.
class ExchangeScope {
 public:
  explicit ExchangeScope(Exchange& exchange) { current_exchange = &exchange; }
  ~ExchangeScope() { current_exchange = nullptr; }
  ExchangeScope(const ExchangeScope&) = delete;
  ExchangeScope& operator=(const ExchangeScope&) = delete;
};

// A blank line ends the head. Both searches are needed, since "\r\n\r\n" does not contain "\n\n".
// An overlong head counts as complete too, so that a worker gets it and does not wait for an end
// that may never come. The offset must not exceed the buffer's size, or the subtraction wraps.
bool head_complete(const std::string& buffer, std::size_t offset) {
  return buffer.find("\r\n\r\n", offset) != std::string::npos ||
         buffer.find("\n\n", offset) != std::string::npos || buffer.size() - offset >= kMaxHead;
}

// Never negative, because poll() takes a negative timeout as waiting forever.
int remaining_ms(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// An interrupted poll() resumes with the time that is left, not the full wait. True can also mean
// an error or hang-up on the socket, which the caller's next recv or send then reports.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  while (true) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, remaining_ms(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// getpeername or getsockname: they take the same arguments.
using AddressQuery = int (*)(int, sockaddr*, socklen_t*);

// When the query fails, ip and port keep the values the caller gave them.
void address_of(int fd, AddressQuery query, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (query(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

}  // namespace

struct ConnectionServer::Connection {
  int fd = -1;
  // Bytes received but not yet consumed start at offset.
  std::string buffer;
  std::size_t offset = 0;
  // When the connection went idle, or when its current request began to arrive.
  Clock::time_point since = Clock::now();
  bool has_pending() const { return offset < buffer.size(); }
  // Drops the consumed bytes, so the buffer of a long-lived connection does not keep growing and
  // the next head starts at 0.
  void compact() {
    buffer.erase(0, offset);
    offset = 0;
  }
};

namespace {

// httplib's view of one connection while a worker serves one request on it.
class ConnectionStream : public httplib::Stream {
 public:
  // The deadline is a fixed point in time shared by all waits on this stream, so a peer that sends
  // or takes a few bytes at a time cannot prolong it.
  ConnectionStream(ConnectionServer::Connection& connection, Clock::time_point deadline)
      : connection_(connection), deadline_(deadline) {}

  bool is_readable() const override {
    return connection_.has_pending() || wait_for(connection_.fd, POLLIN, deadline_);
  }
  bool is_writable() const override { return wait_for(connection_.fd, POLLOUT, deadline_); }

  // Hands out buffered bytes first, because the watcher has already taken the head off the socket.
  // When the buffer is empty it may fetch more than was asked for; the surplus stays for the next
  // read or the next request.
  ssize_t read(char* out, size_t size) override {
    auto& c = connection_;
    if (!c.has_pending()) {
      c.buffer.clear();
      c.offset = 0;
      c.buffer.resize(kReadChunk);
      ssize_t n;
      while ((n = ::recv(c.fd, c.buffer.data(), kReadChunk, 0)) < 0) {
        if (errno == EINTR) continue;
        // On a non-blocking socket EAGAIN only means nothing has arrived yet, so the loop waits
        // and tries again. Any other error, or the deadline, leaves n negative and the stream
        // reports -1; 0 means the peer has finished sending.
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait_for(c.fd, POLLIN, deadline_)) break;
      }
      c.buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n <= 0) return n < 0 ? -1 : 0;
    }
    const auto count = std::min(size, c.buffer.size() - c.offset);
    std::memcpy(out, c.buffer.data() + c.offset, count);
    c.offset += count;
    return static_cast<ssize_t>(count);
  }

  // Returns the full size or -1, never a partial count.
  ssize_t write(const char* data, size_t size) override {
    std::size_t sent = 0;
    while (sent < size) {
      // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
      // which by default ends the process.
      const ssize_t n = ::send(connection_.fd, data + sent, size - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                 wait_for(connection_.fd, POLLOUT, deadline_)) {
        continue;
      } else {
        return -1;
      }
    }
    return static_cast<ssize_t>(sent);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    address_of(connection_.fd, ::getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    address_of(connection_.fd, ::getsockname, ip, port);
  }
  socket_t socket() const override { return connection_.fd; }

 private:
  ConnectionServer::Connection& connection_;
  Clock::time_point deadline_;
};

// Runs httplib's hand-over of an accepted socket on the accepting thread; the
// hand-over only parks it, so no pool is needed there.
class InlineQueue : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> job) override { job(); }
  void shutdown() override {}
};

}  // namespace

ConnectionServer::ConnectionServer(ConnectionLimits limits) : limits_(limits) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  // An eventfd watched like any connection, so that shutdown() can end the watcher's epoll_wait by
  // writing to it.
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll_ < 0 || wake_ < 0) throw std::runtime_error("cannot watch connections");
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  // The library owns and deletes the queue it gets from this function.
  new_task_queue = [] { return new InlineQueue; };
  // The threads start last because they use epoll_, wake_ and limits_ at once.
  watcher_ = std::thread([this] { watch(); });
  for (std::size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });
}

ConnectionServer::~ConnectionServer() {
  // The threads must be joined before the two descriptors they wait on are closed.
  shutdown();
  ::close(epoll_);
  ::close(wake_);
}

// Works only on the worker's own thread during process_request; anywhere else it does nothing.
void ConnectionServer::close_after_answer() {
  if (current_exchange != nullptr) current_exchange->close_after_answer = true;
}

std::optional<Clock::duration> ConnectionServer::time_since_request_began() {
  if (current_exchange == nullptr) return std::nullopt;
  return Clock::now() - current_exchange->began;
}

// The library already listens with a short backlog when it binds. Calling listen again on the same
// socket only changes that length, so the socket must be bound first.
void ConnectionServer::widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }

void ConnectionServer::shutdown() {
  stop();
  // A second caller waits here until the first has joined every thread.
  std::lock_guard once(shutdown_mutex_);
  {
    // Set under the lock so that a worker which has just found the queue empty cannot miss the
    // notification and sleep on.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
  ready_.notify_all();
  // Until they are joined, the threads may still move connections between the containers. A
  // request being served is finished first, and its worker closes that connection itself.
  if (watcher_.joinable()) watcher_.join();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  std::lock_guard lock(mutex_);
  for (auto& [fd, connection] : parked_) ::close(fd);
  parked_.clear();
  for (auto& connection : queue_) ::close(connection->fd);
  queue_.clear();
}

// Called by the library on the accepting thread for each new socket. In spite of its name it only
// parks the connection. The socket must be non-blocking, because take_arrived() reads until
// nothing is left and would otherwise stall the watcher.
bool ConnectionServer::process_and_close_socket(socket_t sock) {
  const int flags = fcntl(sock, F_GETFL, 0);
  fcntl(sock, F_SETFL, flags | O_NONBLOCK);
  // Headers and body leave in separate writes; without this each answer on a
  // kept-alive connection waits for the peer's delayed acknowledgement.
  int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  auto connection = std::make_unique<Connection>();
  connection->fd = sock;
  std::lock_guard lock(mutex_);
  if (stopping_) {
    ::close(sock);
    return false;
  }
  // With a limit of 4096 and as many open, one parked connection is closed to make room. Queued
  // and busy ones are not touched, so if none is parked the new connection is still accepted.
  if (parked_.size() + queue_.size() + busy_ >= limits_.max_connections) drop_longest_idle();
  epoll_event event{};
  // EPOLLONESHOT silences the socket after one event until park() arms it again, so the watcher
  // gets no events for a connection a worker is using. EPOLLRDHUP reports a peer that has closed
  // its side.
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.fd = sock;
  parked_.emplace(sock, std::move(connection));
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, sock, &event) != 0) close_locked(sock);
  return true;
}

// Hands a connection back to the watcher. Its buffer must not hold a complete head, because bytes
// already read raise no new event. The socket is still registered with epoll, so it is re-armed
// with MOD, which also reports data that arrived in the meantime.
void ConnectionServer::park(std::unique_ptr<Connection> connection) {
  const int fd = connection->fd;
  std::lock_guard lock(mutex_);
  if (stopping_) {
    ::close(fd);
    return;
  }
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.fd = fd;
  parked_.emplace(fd, std::move(connection));
  if (epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) != 0) close_locked(fd);
}

// The caller must hold mutex_. The system may reuse the number as soon as the socket is closed, so
// the entry has to go under the same lock, before a new connection with that number is parked.
void ConnectionServer::close_locked(int fd) {
  epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
  parked_.erase(fd);
}

void ConnectionServer::drop_longest_idle() {
  auto oldest = parked_.end();
  for (auto it = parked_.begin(); it != parked_.end(); ++it) {
    // For a half-arrived request, since is the time its first bytes came, so such a connection can
    // be chosen as well.
    if (oldest == parked_.end() || it->second->since < oldest->second->since) oldest = it;
  }
  if (oldest != parked_.end()) close_locked(oldest->first);
}

void ConnectionServer::watch() {
  std::vector<epoll_event> events(256);
  auto next_sweep = Clock::now();
  while (true) {
    // The timeout of 200 ms lets the sweep run when there is no traffic.
    const int count = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 200);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    for (int i = 0; i < count; ++i) {
      const int fd = events[static_cast<std::size_t>(i)].data.fd;
      if (fd == wake_) continue;
      std::unique_ptr<Connection> connection;
      {
        std::lock_guard lock(mutex_);
        auto found = parked_.find(fd);
        // The accepting thread may have closed this connection after the event was collected. If
        // the number already belongs to a new connection, read_head() finds nothing to read and it
        // is simply parked again.
        if (found == parked_.end()) continue;
        // Taken out under the lock, the connection belongs to this thread alone and can be read
        // without holding up the others.
        connection = std::move(found->second);
        parked_.erase(found);
      }
      read_head(*connection);
      if (connection->fd < 0) continue;
      if (head_complete(connection->buffer, connection->offset)) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(connection));
        ready_.notify_one();
      } else {
        park(std::move(connection));
      }
    }
    const auto now = Clock::now();
    if (now >= next_sweep) {
      sweep(now);
      // Without traffic the loop wakes every 200 ms, so the sweep runs on every second turn, about
      // 400 ms apart.
      next_sweep = now + std::chrono::milliseconds(250);
    }
  }
}

// Takes whatever the peer has sent so far; closes the connection when the
// peer has gone.
void ConnectionServer::read_head(Connection& connection) {
  const bool was_empty = !connection.has_pending();
  const bool open = take_arrived(connection);
  // Only the first bytes of a request set the time. Later ones leave it alone, so header_timeout
  // covers the whole head and not each piece.
  if (was_empty && connection.has_pending()) connection.since = Clock::now();
  // A peer may close its sending side right after a full request; that request is still served.
  // The head is searched from 0 because take_arrived() has just compacted the buffer.
  if (!open && !head_complete(connection.buffer, 0)) {
    std::lock_guard lock(mutex_);
    epoll_ctl(epoll_, EPOLL_CTL_DEL, connection.fd, nullptr);
    ::close(connection.fd);
    connection.fd = -1;
  }
}

void ConnectionServer::sweep(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Collected first, because close_locked() erases from parked_ and would invalidate the loop's
  // iterator.
  std::vector<int> expired;
  for (const auto& [fd, connection] : parked_) {
    const auto limit = connection->has_pending() ? limits_.header_timeout : limits_.idle_timeout;
    if (now - connection->since >= limit) expired.push_back(fd);
  }
  for (int fd : expired) close_locked(fd);
}

void ConnectionServer::work() {
  while (true) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(mutex_);
      // Stopping takes precedence over queued work; shutdown() closes the connections left in the
      // queue.
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      connection = std::move(queue_.front());
      queue_.pop_front();
      // Raised under the same lock as the removal from the queue, so the connection limit never
      // misses this connection.
      ++busy_;
    }
    serve(std::move(connection));
    std::lock_guard lock(mutex_);
    --busy_;
  }
}

// Reads what has arrived without waiting; false when the peer has gone.
bool ConnectionServer::take_arrived(Connection& connection) {
  connection.compact();
  // The last round can start just below 32 KiB and add 16 KiB, so the buffer stays under 48 KiB.
  // The rest waits in the socket.
  while (connection.buffer.size() < kMaxHead) {
    const auto before = connection.buffer.size();
    connection.buffer.resize(before + kReadChunk);
    const ssize_t n = ::recv(connection.fd, connection.buffer.data() + before, kReadChunk, 0);
    // Trims the buffer to what really arrived; a failed recv returns -1 and counts as 0.
    connection.buffer.resize(before + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    return n != 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

// Serves requests for as long as complete heads keep coming. Leaving the loop with keep still true
// means no complete head is buffered, which is what park() needs.
void ConnectionServer::serve(std::unique_ptr<Connection> connection) {
  bool keep = true;
  bool peer_open = true;
  while (keep) {
    if (!head_complete(connection->buffer, connection->offset)) {
      // A busy client's next request usually follows within a moment; waiting
      // that long here saves handing the connection back and forth.
      pollfd entry{connection->fd, POLLIN, 0};
      // Nothing came within 2 ms, so the connection goes back to the watcher and the worker is
      // free for another.
      if (::poll(&entry, 1, kLingerMs) <= 0) break;
      const auto had_pending = connection->has_pending();
      peer_open = take_arrived(*connection);
      if (!had_pending && connection->has_pending()) connection->since = Clock::now();
      if (!head_complete(connection->buffer, connection->offset)) {
        keep = peer_open;
        break;
      }
    }
    // Each request gets a new stream and with it a fresh deadline.
    ConnectionStream stream(*connection, Clock::now() + limits_.transfer_timeout);
    bool closed = false;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      // Copied under the lock, because process_request may run long and must not hold it. Passed
      // on as the library's close flag, it makes the last answer announce the close.
      stopping = stopping_;
    }
    Exchange exchange;
    bool answered;
    {
      ExchangeScope scope(exchange);
      answered = process_request(stream, stopping, closed, nullptr);
    }
    // The library sets closed when the request itself asks for the connection to end. peer_open is
    // false when the peer stopped sending after this request, which is answered all the same.
    keep = answered && !closed && !exchange.close_after_answer && !stopping && peer_open;
    // Bytes of a following request stay in the buffer, and the next turn serves it without polling
    // if its head is complete.
    connection->compact();
    if (!connection->has_pending()) connection->since = Clock::now();
  }
  if (!keep) {
    std::lock_guard lock(mutex_);
    epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->fd, nullptr);
    ::close(connection->fd);
    return;
  }
  park(std::move(connection));
}

}  // namespace tekrin::http
