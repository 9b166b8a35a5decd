/*
 * Turns a reach outside the caller's organization into a not-found error; both checks return
 * nothing and throw on failure, so they must run before the guarded work.
 */
#include "domain/ownership.hpp"

#include "domain/messages.hpp"

namespace tekrin::domain {

void require_organization_hospital(storage::LookupRepository& lookups, const Principal& caller,
                                   std::int64_t hospital_id) {
  if (!lookups.hospital_belongs_to(hospital_id, caller.organization_id))
    throw not_found(Subject::Hospital);
}

void require_own_organization(const Principal& caller, std::int64_t organization_id) {
  if (organization_id != caller.organization_id) throw not_found(Subject::Organization);
}

}  // namespace tekrin::domain
