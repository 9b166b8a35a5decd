#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tekrin::domain::case_status {

inline constexpr std::string_view kCancelled = "CANCELLED";
inline constexpr std::string_view kRejected = "REJECTED";
inline constexpr std::string_view kAdmitted = "ADMITTED";
inline constexpr std::string_view kWaitingInside = "WAITING_INSIDE";
inline constexpr std::string_view kWaitingOutside = "WAITING_OUTSIDE";
// Where every arriving case starts; staff move a case on, never back here.
inline constexpr std::string_view kAwaitingResponse = "AWAITING_RESPONSE";

// Every status, in the order refusals list them; the first five are the ones
// staff may set. The schema's CHECK holds the same six.
inline constexpr std::array<std::string_view, 6> kAll = {
    kCancelled, kRejected, kAdmitted, kWaitingInside, kWaitingOutside, kAwaitingResponse};
inline constexpr std::size_t kSettableCount = 5;
// The statuses of a case that holds a place in the queue.
inline constexpr std::array<std::string_view, 2> kWaiting = {kWaitingInside, kWaitingOutside};

bool isKnown(std::string_view status);
bool isSettable(std::string_view status);
// "CANCELLED, REJECTED, ..." for a refusal's list of allowed values.
std::string knownList();
std::string settableList();

}  // namespace tekrin::domain::case_status
