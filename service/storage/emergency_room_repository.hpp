#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/inputs.hpp"
#include "domain/paging.hpp"
#include "domain/records.hpp"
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

  std::optional<domain::EmergencyRoom> find(std::int64_t id);
  bool belongsTo(std::int64_t roomId, std::int64_t organizationId);
  // An organization's rooms whose user name holds the text, if one is given.
  domain::Page<domain::EmergencyRoom> pageByUserName(std::int64_t organizationId,
                                                     const std::optional<std::string>& userName,
                                                     const domain::PageRequest& request);
  // An organization's rooms by hospital, and by a text found in the user name or the type's names.
  domain::Page<domain::EmergencyRoom> page(std::int64_t organizationId,
                                           const domain::RoomFilters& filters,
                                           const domain::PageRequest& request);
  std::vector<domain::EmergencyRoom> ofHospital(std::int64_t organizationId,
                                                std::int64_t hospitalId);
  std::vector<domain::EmergencyRoom> ofOrganization(std::int64_t organizationId);
  std::vector<std::int64_t> idsOf(std::int64_t organizationId);
  std::int64_t countOf(std::int64_t organizationId);
  std::int64_t create(const NewEmergencyRoomRow& room);
  void update(std::int64_t id, const domain::EmergencyRoomChanges& changes);
  void remove(std::int64_t id);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
