#pragma once

#include <cstdint>
#include <random>

namespace tekrin::storage {
class Connection;
}  // namespace tekrin::storage

namespace tekrin::demo {

// The demo accounts' passwords are published, so their full-cost hashes are ready-made;
// tests that lower the hashing cost everywhere ask for cheap ones made afresh.
enum class DemoPasswordHashes { ReadyMade, Cheap };

// Fills an empty database with the demo organization, its hospitals, rooms,
// physicians and a week of cases; leaves a database with any organization
// alone. Returns whether it wrote anything.
bool seedDemoData(storage::Connection& db, std::int64_t now, DemoPasswordHashes hashes);

struct Arrival {
  std::int64_t caseId = 0;  // 0 when there is no room to send it to
  std::int64_t roomId = 0;
};

// One new case in "AWAITING_RESPONSE" at the room that follows `previousRoomId`
// in id order, wrapping round to the first; rooms take turns so every room sees
// arrivals at a steady pace, and a room created later joins the turn.
Arrival addArrival(storage::Connection& db, std::int64_t now, std::mt19937& random,
                   std::int64_t previousRoomId);

}  // namespace tekrin::demo
