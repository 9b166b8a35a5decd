/*
 * Declares how emergency rooms are stored and looked up through a Connection that the repository
 * borrows. A caller fills a NewEmergencyRoomRow and hands it to create, while changes to an
 * existing room travel separately as model::EmergencyRoomChanges. The list and count calls are
 * keyed by organization, and belongs_to takes a room together with an organization.
 */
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

// Ids, coordinates and the creation time start at 0, so a field the caller forgets still compiles
// and reaches create as a plain 0, not as a missing value.
struct NewEmergencyRoomRow {
  std::int64_t organization_id = 0;
  std::int64_t hospital_id = 0;
  std::int64_t standard_type_id = 0;
  std::string user_name;
  std::string password_hash;
  double latitude = 0;
  double longitude = 0;
  std::int64_t created_at = 0;
};

class EmergencyRoomRepository {
 public:
  explicit EmergencyRoomRepository(Connection& db) : db_(db) {}

  std::optional<model::EmergencyRoom> find(std::int64_t id);
  bool belongs_to(std::int64_t room_id, std::int64_t organization_id);
  // An organization's rooms whose user name holds the text, if one is given.
  model::Page<model::EmergencyRoom> page_by_user_name(std::int64_t organization_id,
                                                      const std::optional<std::string>& user_name,
                                                      const model::PageRequest& request);
  // An organization's rooms by hospital, and by a text found in the user name or the type's names.
  model::Page<model::EmergencyRoom> page(std::int64_t organization_id,
                                         const model::RoomFilters& filters,
                                         const model::PageRequest& request);
  std::vector<model::EmergencyRoom> of_hospital(std::int64_t organization_id,
                                                std::int64_t hospital_id);
  std::vector<model::EmergencyRoom> of_organization(std::int64_t organization_id);
  std::vector<std::int64_t> ids_of(std::int64_t organization_id);
  std::int64_t count_of(std::int64_t organization_id);
  std::int64_t create(const NewEmergencyRoomRow& room);
  void update(std::int64_t id, const model::EmergencyRoomChanges& changes);
  void remove(std::int64_t id);

 private:
  // Not owned: the connection must outlive the repository.
  Connection& db_;
};

}  // namespace tekrin::storage
