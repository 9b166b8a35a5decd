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
bool seed_demo_data(storage::Connection& db, std::int64_t now, DemoPasswordHashes hashes);

struct Arrival {
  std::int64_t case_id = 0;  // 0 when there is no room to send it to
  std::int64_t room_id = 0;
};

// One new case in "AWAITING_RESPONSE" at the room that follows `previousRoomId`
// in id order, wrapping round to the first; rooms take turns so every room sees
// arrivals at a steady pace, and a room created later joins the turn.
Arrival add_arrival(storage::Connection& db, std::int64_t now, std::mt19937& random,
                    std::int64_t previous_room_id);

}  // namespace tekrin::demo
