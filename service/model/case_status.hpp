#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tekrin::model {

// Listed in the order refusals name them.
enum class CaseStatus {
  Cancelled,
  Rejected,
  Admitted,
  WaitingInside,
  WaitingOutside,
  // Where every arriving case starts; staff move a case on, never back here.
  AwaitingResponse,
};

inline constexpr std::array<CaseStatus, 6> kCaseStatuses = {
    CaseStatus::Cancelled,     CaseStatus::Rejected,       CaseStatus::Admitted,
    CaseStatus::WaitingInside, CaseStatus::WaitingOutside, CaseStatus::AwaitingResponse};
// The statuses staff may give a case.
inline constexpr std::array<CaseStatus, 5> kSettableCaseStatuses = {
    CaseStatus::Cancelled, CaseStatus::Rejected, CaseStatus::Admitted, CaseStatus::WaitingInside,
    CaseStatus::WaitingOutside};
// The statuses of a case that holds a place in the queue.
inline constexpr std::array<CaseStatus, 2> kWaitingCaseStatuses = {CaseStatus::WaitingInside,
                                                                   CaseStatus::WaitingOutside};

// The status as the service's answers and the database column spell it ("WAITING_INSIDE").
std::string_view case_status_name(CaseStatus status);
// Nothing for a name that is not a status; names are matched exactly.
std::optional<CaseStatus> case_status_named(std::string_view name);
bool is_settable(CaseStatus status);
bool is_waiting(CaseStatus status);
// "CANCELLED, REJECTED, ..." for a refusal's list of allowed values.
std::string case_status_list();
std::string settable_case_status_list();

}  // namespace tekrin::model
