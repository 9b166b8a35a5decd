// Never part of a build that succeeds: see the layer tests.
#include "domain/accounts.hpp"

#include <libpq-fe.h>
