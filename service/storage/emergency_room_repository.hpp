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

struct NewEmergencyRoomRow {
  std::int64_t organizationId = 0;
  std::int64_t hospitalId = 0;
  std::int64_t standardTypeId = 0;
  std::string userName;
  std::string passwordHash;
  double latitude = 0;
  double longitude = 0;
  std::int64_t createdAt = 0;
};

class EmergencyRoomRepository {
 public:
  explicit EmergencyRoomRepository(Connection& db) : db_(db) {}

  std::optional<model::EmergencyRoom> find(std::int64_t id);
  bool belongsTo(std::int64_t roomId, std::int64_t organizationId);
  // An organization's rooms whose user name holds the text, if one is given.
  model::Page<model::EmergencyRoom> pageByUserName(std::int64_t organizationId,
                                                   const std::optional<std::string>& userName,
                                                   const model::PageRequest& request);
  // An organization's rooms by hospital, and by a text found in the user name or the type's names.
  model::Page<model::EmergencyRoom> page(std::int64_t organizationId,
                                         const model::RoomFilters& filters,
                                         const model::PageRequest& request);
  std::vector<model::EmergencyRoom> ofHospital(std::int64_t organizationId,
                                               std::int64_t hospitalId);
  std::vector<model::EmergencyRoom> ofOrganization(std::int64_t organizationId);
  std::vector<std::int64_t> idsOf(std::int64_t organizationId);
  std::int64_t countOf(std::int64_t organizationId);
  std::int64_t create(const NewEmergencyRoomRow& room);
  void update(std::int64_t id, const model::EmergencyRoomChanges& changes);
  void remove(std::int64_t id);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
