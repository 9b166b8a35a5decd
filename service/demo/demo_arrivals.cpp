/*
 * Runs a background thread that wakes once per interval, checks that it holds the database lock
 * for arrivals, and inserts one case through add_arrival. The mutex guards the stop flag and is
 * released during database work, so stop() need not wait for a query. An attempt that throws is
 * logged and the loop tries again at the next interval.
 */
#include "demo/demo_arrivals.hpp"

#include <cstdio>
#include <random>

#include "demo/demo_data.hpp"
#include "domain/calendar.hpp"

namespace tekrin::demo {

using storage::Database;

DemoArrivals::DemoArrivals(Database& database, std::chrono::seconds interval)
    : database_(database), interval_(interval), thread_([this] { run(); }) {}

DemoArrivals::~DemoArrivals() {
  stop();
  if (thread_.joinable()) thread_.join();
}

void DemoArrivals::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

namespace {

// Of several processes on one database, the one holding this lock sends the
// arrivals; when it stops, its connection closes and another takes the lock.
constexpr std::int64_t kArrivalsLock = 0x74656b72617272;  // "tekrarr"

}  // namespace

bool DemoArrivals::holds_turn() {
  if (turn_ && turn_->still_open()) return true;
  turn_.reset();
  auto connection = database_.open();
  if (!connection->try_hold_lock(kArrivalsLock)) return false;
  turn_ = std::move(connection);
  std::fprintf(stderr, "simulated arrivals: this process sends them\n");
  return true;
}

void DemoArrivals::run() {
  std::mt19937 random(std::random_device{}());
  std::int64_t previous_room_id = 0;
  std::unique_lock lock(mutex_);
  // The predicate is also tested before sleeping, so a stop() made during database work ends the
  // loop without another interval.
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    lock.unlock();
    try {
      if (!holds_turn()) {
        // The wait above needs the mutex held, and continue skips the relock below.
        lock.lock();
        continue;
      }
      auto db = database_.acquire();
      const auto arrival = add_arrival(*db, domain::now_seconds(), random, previous_room_id);
      if (arrival.room_id != 0) previous_room_id = arrival.room_id;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "simulated arrival failed: %s\n", error.what());
    }
    lock.lock();
  }
}

}  // namespace tekrin::demo
