#include "model/case_status.hpp"

#include <algorithm>

namespace tekrin::model {
namespace {

template <std::size_t Count>
std::string joined_names(const std::array<CaseStatus, Count>& statuses) {
  std::string list;
  for (const auto status : statuses) {
    if (!list.empty()) list += ", ";
    list += case_status_name(status);
  }
  return list;
}

}  // namespace

std::string_view case_status_name(CaseStatus status) {
  switch (status) {
    case CaseStatus::Cancelled:
      return "CANCELLED";
    case CaseStatus::Rejected:
      return "REJECTED";
    case CaseStatus::Admitted:
      return "ADMITTED";
    case CaseStatus::WaitingInside:
      return "WAITING_INSIDE";
    case CaseStatus::WaitingOutside:
      return "WAITING_OUTSIDE";
    case CaseStatus::AwaitingResponse:
      return "AWAITING_RESPONSE";
  }
  return "";
}

std::optional<CaseStatus> case_status_named(std::string_view name) {
  for (const auto status : kCaseStatuses) {
    if (case_status_name(status) == name) return status;
  }
  return std::nullopt;
}

bool is_settable(CaseStatus status) {
  return std::find(kSettableCaseStatuses.begin(), kSettableCaseStatuses.end(), status) !=
         kSettableCaseStatuses.end();
}

bool is_waiting(CaseStatus status) {
  return std::find(kWaitingCaseStatuses.begin(), kWaitingCaseStatuses.end(), status) !=
         kWaitingCaseStatuses.end();
}

std::string case_status_list() { return joined_names(kCaseStatuses); }

std::string settable_case_status_list() { return joined_names(kSettableCaseStatuses); }

}  // namespace tekrin::model
