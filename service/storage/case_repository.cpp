/*
 * Reads, counts, changes and deletes emergency cases. Single cases and pages share one SELECT,
 * whose rows read_case turns into a model object by column alias. The counting methods build their
 * SQL piece by piece, and since every "?" is positional, each condition added to the text needs
 * its parameter added in the same order. Rooms limit what most methods touch, while the counts can
 * also span a whole organization through CaseScope.
 */
#include "storage/case_repository.hpp"

#include "storage/column_update.hpp"
#include "storage/reading.hpp"

namespace tekrin::storage {
namespace {

// The LEFT JOINs keep a case in the result when its physician, hospital, patient or family member
// is missing. read_case looks columns up by these aliases, so renaming one here makes the lookup
// there throw. The trailing space lets callers append their WHERE directly.
const std::string kSelectCase =
    "SELECT c.id AS id, c.status AS status, c.specialist_id AS specialist_id, "
    "s.dr_name AS specialist_dr_name, s.specialty_name AS specialist_specialty_name, "
    "c.queue_number AS queue_number, c.symptoms AS symptoms, c.location AS location, "
    "c.created_at AS created_at, c.updated_at AS updated_at, c.hospital_id AS hospital_id, "
    "h.name_en AS hospital_name_en, h.name_ar AS hospital_name_ar, "
    "c.emergency_room_id AS emergency_room_id, p.id AS patient_id, "
    "p.national_id AS patient_national_id, p.date_of_birth AS patient_date_of_birth, "
    "p.first_name_en AS patient_first_name_en, p.last_name_en AS patient_last_name_en, "
    "p.first_name_ar AS patient_first_name_ar, p.last_name_ar AS patient_last_name_ar, "
    "f.id AS family_member_id, f.age AS family_member_age, "
    "f.first_name_en AS family_member_first_name_en, "
    "f.last_name_en AS family_member_last_name_en, "
    "f.first_name_ar AS family_member_first_name_ar, "
    "f.last_name_ar AS family_member_last_name_ar "
    "FROM emergency_cases c LEFT JOIN physicians s ON s.id = c.specialist_id "
    "LEFT JOIN hospitals h ON h.id = c.hospital_id LEFT JOIN patients p ON p.id = c.patient_id "
    "LEFT JOIN family_members f ON f.id = c.family_member_id ";

// The prefix picks whose names to read from the joined row: "patient_" reads patient_first_name_en
// and its three siblings.
model::PersonNames person_names(const Row& row, const std::string& prefix) {
  return {row.text(prefix + "first_name_en"), row.text(prefix + "last_name_en"),
          row.text(prefix + "first_name_ar"), row.text(prefix + "last_name_ar")};
}

// The column's CHECK admits only the known names.
model::CaseStatus case_status_column(const Row& row) {
  const auto name = row.text("status");
  const auto status = model::case_status_named(name);
  if (!status) throw StorageError("emergency case with unknown status " + name);
  return *status;
}

model::EmergencyCase read_case(const Row& row) {
  model::EmergencyCase emergency_case;
  emergency_case.id = row.integer("id");
  emergency_case.status = case_status_column(row);
  emergency_case.specialist_id = row.optional_integer("specialist_id");
  // The id comes from the case and the name from the joined physician. When the join finds no
  // physician, the id stays set and specialist stays empty.
  if (emergency_case.specialist_id && !row.is_null("specialist_dr_name")) {
    emergency_case.specialist =
        model::PhysicianName{*emergency_case.specialist_id, row.text("specialist_dr_name"),
                             row.text("specialist_specialty_name")};
  }
  emergency_case.queue_number = row.optional_integer("queue_number");
  emergency_case.symptoms = row.optional_text("symptoms");
  emergency_case.location = row.optional_text("location");
  emergency_case.created_at = row.integer("created_at");
  emergency_case.updated_at = row.integer("updated_at");
  emergency_case.hospital_id = row.optional_integer("hospital_id");
  emergency_case.hospital = hospital_reference(row, "hospital_id");
  emergency_case.emergency_room_id = row.integer("emergency_room_id");
  // This alias is p.id, not the case's own patient_id, so it is NULL whenever the join found no
  // patient, and the patient is then left empty. The family member below works the same way
  // through f.id.
  if (!row.is_null("patient_id")) {
    emergency_case.patient =
        model::Patient{row.integer("patient_id"), row.optional_text("patient_national_id"),
                       row.optional_text("patient_date_of_birth"), person_names(row, "patient_")};
  }
  if (!row.is_null("family_member_id")) {
    emergency_case.family_member = model::FamilyMember{row.integer("family_member_id"),
                                                       row.optional_integer("family_member_age"),
                                                       person_names(row, "family_member_")};
  }
  return emergency_case;
}

}  // namespace

std::optional<model::EmergencyCase> CaseRepository::find(std::int64_t id) {
  auto row = db_.row(kSelectCase + "WHERE c.id = ?", {id});
  if (!row) return std::nullopt;
  return read_case(*row);
}

bool CaseRepository::exists_in_room(std::int64_t id, std::int64_t room_id) {
  return db_.count("SELECT count(*) FROM emergency_cases WHERE id = ? AND emergency_room_id = ?",
                   {id, room_id}) > 0;
}

CasePageQuery CaseRepository::page_query(std::int64_t room_id, const model::CaseFilters& filters) {
  std::string where = "WHERE c.emergency_room_id = ? ";
  // The totals come from the per-room tally, filtered the same way.
  std::string tally = "WHERE t.emergency_room_id = ? ";
  // One list serves both statements, so where and tally must gain their placeholders in the same
  // order: room, then status, then hospital.
  Params params = {room_id};
  if (filters.status) {
    where += "AND c.status = ? ";
    tally += "AND t.status = ? ";
    params.emplace_back(std::string(model::case_status_name(*filters.status)));
  }
  if (filters.hospital_id) {
    where += "AND c.hospital_id = ? ";
    // The second test leaves out tally rows with key 0, so filtering by hospital 0 gives a total
    // of 0 even if such rows exist.
    tally += "AND t.hospital_key = ? AND t.hospital_key <> 0 ";
    params.emplace_back(*filters.hospital_id);
  }
  // A sum over no tally rows is NULL, which coalesce turns into 0. In the row query the id breaks
  // ties between cases created in the same millisecond, so they keep one order from page to page.
  return {"SELECT coalesce(sum(t.total), 0) FROM case_counts t " + tally,
          kSelectCase + where + "ORDER BY c.created_at DESC, c.id DESC LIMIT ? OFFSET ?",
          std::move(params)};
}

model::Page<model::EmergencyCase> CaseRepository::page(std::int64_t room_id,
                                                       const model::CaseFilters& filters,
                                                       const model::PageRequest& request) {
  auto query = page_query(room_id, filters);
  return read_page(db_, query.count_sql, query.select_sql, std::move(query.params), request,
                   read_case);
}

void CaseRepository::update(std::int64_t id, const model::CaseUpdate& update, std::int64_t now) {
  // A field that is absent leaves its column as it was. Because updated_at is set unconditionally,
  // there is at least one column to write and the UPDATE runs even when no other field is given.
  ColumnUpdate("emergency_cases", {"specialist_id", "status", "queue_number", "updated_at"})
      .set_if_present("specialist_id", update.specialist_id)
      .set_if_present("status",
                      update.status
                          ? std::optional(std::string(model::case_status_name(*update.status)))
                          : std::nullopt)
      .set_if_present("queue_number", update.queue_number)
      .set("updated_at", now)
      .apply(db_, id);
}

bool CaseRepository::remove_from_room(std::int64_t id, std::int64_t room_id) {
  // Testing the room inside the DELETE makes check and removal one step: a case of another room
  // matches no row, stays in place and gives false.
  return db_.run("DELETE FROM emergency_cases WHERE id = ? AND emergency_room_id = ?",
                 {id, room_id}) > 0;
}

namespace {

// Either condition holds exactly one "?", so callers bind scope.id at the same position whatever
// the kind. Both expect the cases table under the alias c.
const char* scope_condition(const CaseScope& scope) {
  return scope.kind == CaseScope::Kind::Room
             ? "c.emergency_room_id = ?"
             : "c.emergency_room_id IN (SELECT id FROM emergency_rooms WHERE organization_id = ?)";
}

}  // namespace

std::vector<std::int64_t> CaseRepository::count_by_period(const CaseScope& scope,
                                                          const std::vector<std::int64_t>& bounds,
                                                          std::optional<model::CaseStatus> status) {
  // Two neighbouring bounds make one period, so fewer than two bounds make none. Returning here
  // also keeps front() and back() below from reading an empty vector.
  if (bounds.size() < 2) return {};
  std::string sql = "SELECT ";
  Params params;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    sql += (i == 0 ? "" : ", ");
    // Each period becomes a column of its own. With bounds {10, 20, 30} a case created at 20 adds
    // to period_1 and not to period_0, because the upper bound is excluded. Without coalesce a
    // scope with no matching cases would give NULL.
    sql +=
        "coalesce(sum(CASE WHEN c.created_at >= ? AND c.created_at < ? THEN 1 ELSE 0 END), 0) "
        "AS period_" +
        std::to_string(i);
    params.insert(params.end(), {bounds[i], bounds[i + 1]});
  }
  sql += " FROM emergency_cases c WHERE " + std::string(scope_condition(scope));
  // Parameters follow the order of the text: the SELECT's pairs, the scope, the status, the outer
  // range. Bounds {10, 20, 30} for room 7 without a status bind 10, 20, 20, 30, 7, 10, 30.
  params.emplace_back(scope.id);
  if (status) {
    sql += " AND c.status = ?";
    params.emplace_back(std::string(model::case_status_name(*status)));
  }
  // With ascending bounds this range drops only rows that no period would count, so the database
  // can skip them without changing a result.
  sql += " AND c.created_at >= ? AND c.created_at < ?";
  params.insert(params.end(), {bounds.front(), bounds.back()});
  const auto row = db_.row(sql, params);
  std::vector<std::int64_t> counts;
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    // An aggregate without GROUP BY returns one row even when no case matches, so row holds a
    // value here.
    counts.push_back(row->integer("period_" + std::to_string(i)));
  }
  return counts;
}

// Builds the WHERE clause from whatever the request sets; a limit left out, or an empty status
// list, restricts nothing.
std::int64_t CaseRepository::count(const CaseScope& scope, const CaseCount& which) {
  std::string sql = "SELECT count(*) FROM emergency_cases c WHERE ";
  sql += scope_condition(scope);
  Params params = {scope.id};
  if (which.from) {
    sql += " AND c.created_at >= ?";
    params.emplace_back(*which.from);
  }
  if (which.before) {
    sql += " AND c.created_at < ?";
    params.emplace_back(*which.before);
  }
  if (which.statuses.size() == 1) {
    sql += " AND c.status = ?";
  } else if (!which.statuses.empty()) {
    sql += " AND c.status IN (?";
    // The first "?" is already in the text, so the loop starts at 1: three statuses give "IN (?,
    // ?, ?)".
    for (std::size_t i = 1; i < which.statuses.size(); ++i) sql += ", ?";
    sql += ")";
  }
  // Bound last because the status condition ends the text, after the scope and the time limits.
  // One loop covers both the "=" and the IN form.
  for (auto status : which.statuses)
    params.emplace_back(std::string(model::case_status_name(status)));
  return db_.count(sql, params);
}

}  // namespace tekrin::storage
