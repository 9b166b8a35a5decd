#include "model/case_status.hpp"

#include <algorithm>

namespace tekrin::model {
namespace {

template <std::size_t Count>
std::string joinedNames(const std::array<CaseStatus, Count>& statuses) {
  std::string list;
  for (const auto status : statuses) {
    if (!list.empty()) list += ", ";
    list += caseStatusName(status);
  }
  return list;
}

}  // namespace

std::string_view caseStatusName(CaseStatus status) {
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

std::optional<CaseStatus> caseStatusNamed(std::string_view name) {
  for (const auto status : kCaseStatuses) {
    if (caseStatusName(status) == name) return status;
  }
  return std::nullopt;
}

bool isSettable(CaseStatus status) {
  return std::find(kSettableCaseStatuses.begin(), kSettableCaseStatuses.end(), status) !=
         kSettableCaseStatuses.end();
}

bool isWaiting(CaseStatus status) {
  return std::find(kWaitingCaseStatuses.begin(), kWaitingCaseStatuses.end(), status) !=
         kWaitingCaseStatuses.end();
}

std::string caseStatusList() { return joinedNames(kCaseStatuses); }

std::string settableCaseStatusList() { return joinedNames(kSettableCaseStatuses); }

}  // namespace tekrin::model
