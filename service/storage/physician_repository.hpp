#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/inputs.hpp"
#include "model/paging.hpp"
#include "model/records.hpp"
#include "storage/database.hpp"

namespace tekrin::storage {

struct NewPhysicianRow {
  std::int64_t emergency_room_id = 0;
  std::optional<std::int64_t> hospital_id;
  std::string dr_name;
  std::string specialty_name;
  std::int64_t created_at = 0;
};

// The physicians of one emergency room; every read is limited to that room.
class PhysicianRepository {
 public:
  PhysicianRepository(Connection& db, std::int64_t room_id) : db_(db), room_id_(room_id) {}

  std::optional<model::Physician> find(std::int64_t id);
  model::Page<model::Physician> page(const model::PhysicianFilters& filters,
                                     const model::PageRequest& request);
  std::vector<model::PhysicianName> names();
  std::int64_t create(const NewPhysicianRow& physician);
  void update(std::int64_t id, const model::PhysicianInput& changes);
  // False when the room has no physician with this id.
  bool remove(std::int64_t id);
  // Physicians added in [from, before).
  std::int64_t added_between(std::int64_t from, std::int64_t before);

 private:
  Connection& db_;
  std::int64_t room_id_;
};

}  // namespace tekrin::storage
