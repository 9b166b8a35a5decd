#pragma once

#include <cstdint>

#include "domain/accounts.hpp"
#include "storage/lookup_repository.hpp"

namespace tekrin::domain {

// Either kind of account may point only at its own organization's hospitals;
// any other hospital is "not found", so its existence is not given away.
void requireOrganizationHospital(storage::LookupRepository& lookups, const Principal& caller,
                                 std::int64_t hospitalId);
// An organization account reaches only itself.
void requireOwnOrganization(const Principal& caller, std::int64_t organizationId);

}  // namespace tekrin::domain
