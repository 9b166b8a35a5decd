#include "domain/ownership.hpp"

#include "domain/messages.hpp"

namespace tekrin::domain {

void requireOrganizationHospital(storage::LookupRepository& lookups, const Principal& caller,
                                 std::int64_t hospitalId) {
  if (!lookups.hospitalBelongsTo(hospitalId, caller.organizationId))
    throw notFound(Subject::Hospital);
}

void requireOwnOrganization(const Principal& caller, std::int64_t organizationId) {
  if (organizationId != caller.organizationId) throw notFound(Subject::Organization);
}

}  // namespace tekrin::domain
