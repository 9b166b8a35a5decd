/*
 * Checks and lists case statuses from the one table kAll, whose first kSettableCount entries are
 * those staff may set.
 */
#include "domain/case_status.hpp"

#include <algorithm>

namespace tekrin::domain::case_status {
namespace {

std::string joined(std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) list += ", ";
    list += kAll[i];
  }
  return list;
}

}  // namespace

bool isKnown(std::string_view status) {
  return std::find(kAll.begin(), kAll.end(), status) != kAll.end();
}

// Searches only the settable prefix, so its end, not kAll.end(), means not found;
// AWAITING_RESPONSE therefore gives false.
bool isSettable(std::string_view status) {
  return std::find(kAll.begin(), kAll.begin() + kSettableCount, status) !=
         kAll.begin() + kSettableCount;
}

std::string knownList() { return joined(kAll.size()); }

std::string settableList() { return joined(kSettableCount); }

}  // namespace tekrin::domain::case_status
