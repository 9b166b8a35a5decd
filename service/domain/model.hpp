#pragma once

#include "model/case_status.hpp"
#include "model/inputs.hpp"
#include "model/paging.hpp"
#include "model/records.hpp"

// The rules speak of the records they share with storage and the routes by the
// records' own names.
namespace tekrin::domain {
using namespace tekrin::model;
}  // namespace tekrin::domain
