#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "storage/database.hpp"

namespace tekrin::demo {

// Adds one demo case awaiting a response every interval, to the emergency
// rooms in turn, on its own thread, so a demo shows cases arriving. Of several
// processes on one database only one sends them at a time.
class DemoArrivals {
 public:
  DemoArrivals(storage::Database& database, std::chrono::seconds interval);
  ~DemoArrivals();
  DemoArrivals(const DemoArrivals&) = delete;
  DemoArrivals& operator=(const DemoArrivals&) = delete;
  // Wakes the thread and lets it end; the destructor waits for it.
  void stop();

 private:
  void run();
  // Whether this process has the turn to send arrivals, taking it if free.
  bool holds_turn();

  storage::Database& database_;
  std::chrono::seconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::unique_ptr<storage::Connection> turn_;
  std::thread thread_;
};

}  // namespace tekrin::demo
