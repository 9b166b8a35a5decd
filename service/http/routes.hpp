/*
 * Declares the two calls that register routes on a Router, one per area. ServiceServer makes both
 * before it builds body handlers from the registered patterns.
 */
#pragma once

#include "domain/accounts.hpp"
#include "domain/emergency_room_area.hpp"
#include "domain/organization_rooms.hpp"
#include "domain/organizations.hpp"
#include "http/router.hpp"

namespace tekrin::http {

void add_organization_routes(Router& router, domain::Accounts& accounts,
                             domain::OrganizationRooms& rooms,
                             domain::Organizations& organizations);
void add_emergency_room_routes(Router& router, domain::Accounts& accounts,
                               domain::EmergencyRoomArea& area);

}  // namespace tekrin::http
