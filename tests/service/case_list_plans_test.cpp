#include <sstream>

#include "service_fixture.hpp"
#include "storage/case_repository.hpp"
#include "storage/postgres_connection.hpp"

namespace tekrin::testing {
namespace {

// Every mix of the case list's filters is read through an index in the list's
// order, and its total from the tally's key, on either engine: the run's
// PostgreSQL server when it names one, a SQLite file otherwise.
class CaseListPlans : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto server = postgresql_server()) {
      postgresql_ =
          std::make_unique<PostgresqlDatabase>(*server, PostgresqlDatabase::Contents::Demo);
      database_ = std::make_unique<storage::Database>(postgresql_->uri());
    } else {
      const auto path = directory_.path() / "plans.db";
      std::filesystem::copy_file(demo_template(), path);
      database_ = std::make_unique<storage::Database>(path.string());
    }
  }

  // The plan as one text, one step a line. On PostgreSQL it is the plan the
  // service's prepared statement keeps for any values.
  std::string plan(storage::Connection& db, const std::string& sql, storage::Params params) {
    std::string text;
    if (db.engine() == storage::Engine::Sqlite) {
      for (const auto& row : db.rows("EXPLAIN QUERY PLAN " + sql, params)) {
        text += row.text("detail") + "\n";
      }
      return text;
    }
    const auto name = "plan_probe_" + std::to_string(++probes_);
    db.exec("PREPARE " + name + " AS " + storage::PostgresConnection::number_placeholders(sql));
    std::string values;
    for (const auto& value : params) {
      values += values.empty() ? "" : ", ";
      if (auto n = std::get_if<std::int64_t>(&value)) {
        values += std::to_string(*n);
      } else {
        values += "'" + std::get<std::string>(value) + "'";
      }
    }
    for (const auto& row : db.rows("EXPLAIN EXECUTE " + name + "(" + values + ")")) {
      text += row.text("QUERY PLAN") + "\n";
    }
    return text;
  }

  int probes_ = 0;
  TemporaryDirectory directory_;
  std::unique_ptr<PostgresqlDatabase> postgresql_;
  std::unique_ptr<storage::Database> database_;
};

// Whether a step of a PostgreSQL plan checks rows one by one after reading
// them ("Filter:"; a join's own condition is "Join Filter:").
bool has_row_filter(const std::string& plan) {
  std::istringstream lines(plan);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(' ') != std::string::npos &&
        line.compare(line.find_first_not_of(' '), 7, "Filter:") == 0) {
      return true;
    }
  }
  return false;
}

TEST_F(CaseListPlans, EveryFilterMixReadsThroughAnIndexInTheListsOrder) {
  auto db = database_->acquire();
  const bool postgresql = db->engine() == storage::Engine::Postgresql;
  if (postgresql) {
    // The demo data is small enough for a full read to look cheaper; with
    // those plans priced out the planner shows whether an index serves.
    db->exec("SET enable_seqscan = off; SET enable_sort = off");
  }
  const std::vector<domain::CaseFilters> mixes = {{},
                                                  {domain::CaseStatus::Admitted, std::nullopt},
                                                  {std::nullopt, 2},
                                                  {domain::CaseStatus::Admitted, 2}};
  for (const auto& filters : mixes) {
    SCOPED_TRACE(std::string("status ") + (filters.status ? "set" : "not set") + ", hospital " +
                 (filters.hospital_id ? "set" : "not set"));
    auto query = storage::CaseRepository::page_query(1, filters);
    const auto total = plan(*db, query.count_sql, query.params);
    query.params.emplace_back(std::int64_t{10});
    query.params.emplace_back(std::int64_t{20});
    const auto rows = plan(*db, query.select_sql, query.params);
    if (postgresql) {
      EXPECT_NE(rows.find("Index Scan Backward using cases_by_room"), std::string::npos) << rows;
      EXPECT_NE(rows.find("= $1"), std::string::npos) << "not the kept plan: " << rows;
      EXPECT_EQ(rows.find("Seq Scan"), std::string::npos) << rows;
      EXPECT_EQ(rows.find("Sort"), std::string::npos) << rows;
      // Each filter is part of the index's condition, not checked row by row after it.
      EXPECT_FALSE(has_row_filter(rows)) << rows;
      if (filters.status) {
        EXPECT_NE(rows.find("(status = "), std::string::npos) << rows;
      }
      if (filters.hospital_id) {
        EXPECT_NE(rows.find("(hospital_id = "), std::string::npos) << rows;
      }
      EXPECT_NE(total.find("case_counts_pkey"), std::string::npos) << total;
    } else {
      EXPECT_NE(rows.find("SEARCH c USING INDEX cases_by_room"), std::string::npos) << rows;
      EXPECT_EQ(rows.find("SCAN"), std::string::npos) << rows;
      EXPECT_EQ(rows.find("TEMP B-TREE"), std::string::npos) << rows;
      if (filters.status) {
        EXPECT_NE(rows.find("status=?"), std::string::npos) << rows;
      }
      if (filters.hospital_id) {
        EXPECT_NE(rows.find("hospital_id=?"), std::string::npos) << rows;
      }
      EXPECT_NE(total.find("SEARCH t USING PRIMARY KEY"), std::string::npos) << total;
    }
  }
}

}  // namespace
}  // namespace tekrin::testing
