#pragma once

#include <cstdint>

#include "domain/accounts.hpp"
#include "storage/lookup_repository.hpp"

namespace tekrin::domain {

// Either kind of account may point only at its own organization's hospitals;
// any other hospital is "not found", so its existence is not given away.
void require_organization_hospital(storage::LookupRepository& lookups, const Principal& caller,
                                   std::int64_t hospital_id);
// An organization account reaches only itself.
void require_own_organization(const Principal& caller, std::int64_t organization_id);

}  // namespace tekrin::domain
