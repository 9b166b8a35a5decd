#pragma once

#include <cstdint>
#include <random>

namespace tekrin::storage {

class Connection;

// Fills an empty database with the demo organization, its hospitals, rooms,
// physicians and a week of cases; leaves a database with any organization
// alone. Returns whether it wrote anything.
bool seedDemoData(Connection& db, std::int64_t now, bool fastPasswordHashing);

// One new case in "AWAITING_RESPONSE" at a randomly chosen emergency room;
// returns its id, or 0 when there is no room to send it to.
std::int64_t addArrival(Connection& db, std::int64_t now, std::mt19937& random);

}  // namespace tekrin::storage
