/*
 * Pins the case statuses from both sides: one table of rows drives the lookup from status to name,
 * the lookup back, and the two yes-or-no questions, while the other tests cover near-miss names
 * and the joined lists. The tests share nothing and can run in any order.
 */
#include "model/case_status.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tekrin::model {
namespace {

// The names are the wire format and the stored column: a changed spelling
// would break every client and every database already written.
TEST(CaseStatus, EachStatusKeepsItsNameBothWays) {
  struct Row {
    CaseStatus status;
    const char* name;
    bool settable;
    bool waiting;
  };
  const Row rows[] = {
      {CaseStatus::Cancelled, "CANCELLED", true, false},
      {CaseStatus::Rejected, "REJECTED", true, false},
      {CaseStatus::Admitted, "ADMITTED", true, false},
      {CaseStatus::WaitingInside, "WAITING_INSIDE", true, true},
      {CaseStatus::WaitingOutside, "WAITING_OUTSIDE", true, true},
      {CaseStatus::AwaitingResponse, "AWAITING_RESPONSE", false, false},
  };
  // A status added to kCaseStatuses without a row here fails at once instead of going untested.
  ASSERT_EQ(std::size(rows), kCaseStatuses.size());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(case_status_name(row.status), row.name);
    EXPECT_EQ(case_status_named(row.name), row.status);
    EXPECT_EQ(is_settable(row.status), row.settable);
    EXPECT_EQ(is_waiting(row.status), row.waiting);
  }
}

TEST(CaseStatus, NamesMatchOnlyExactly) {
  for (const char* name :
       {"", "admitted", "Admitted", " ADMITTED", "ADMITTED ", "WAITING", "AWAITING_RESPONSE\n"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(case_status_named(name), std::nullopt);
  }
  // The length of 9 keeps the NUL after the eight letters; without it the string would end at
  // ADMITTED and match.
  EXPECT_EQ(case_status_named(std::string("ADMITTED\0", 9)), std::nullopt);
}

TEST(CaseStatus, RefusalsListTheStatusesInTheirOrder) {
  EXPECT_EQ(case_status_list(),
            "CANCELLED, REJECTED, ADMITTED, WAITING_INSIDE, WAITING_OUTSIDE, AWAITING_RESPONSE");
  EXPECT_EQ(settable_case_status_list(),
            "CANCELLED, REJECTED, ADMITTED, WAITING_INSIDE, WAITING_OUTSIDE");
}

}  // namespace
}  // namespace tekrin::model
