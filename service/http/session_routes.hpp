#pragma once

#include <string>

#include "domain/accounts.hpp"
#include "http/router.hpp"

namespace tekrin::http {

// Sign-in, refresh, profile and sign-out, the same for both areas.
void add_session_routes(Router& router, const std::string& prefix, domain::Area area,
                        domain::Accounts& accounts);

}  // namespace tekrin::http
