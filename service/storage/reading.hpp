#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/paging.hpp"
#include "model/records.hpp"
#include "storage/database.hpp"

// Helpers the repositories share for turning rows into records.
namespace tekrin::storage {

inline model::Names names(const Row& row, std::string_view english, std::string_view arabic) {
  return {row.text(arabic), row.text(english)};
}

// A hospital joined by LEFT JOIN as hospital_name_en and hospital_name_ar;
// missing when there is no id or the hospital is gone.
inline std::optional<model::HospitalReference> hospital_reference(const Row& row,
                                                                  std::string_view id_column) {
  if (row.is_null(id_column) || row.is_null("hospital_name_en")) return std::nullopt;
  return model::HospitalReference{row.integer(id_column),
                                  names(row, "hospital_name_en", "hospital_name_ar")};
}

// Escapes LIKE wildcards so a name filter matches its text literally, anywhere
// in the value, ignoring letter case.
inline std::string contains_pattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

// "column LIKE ? ESCAPE '\'" in the connection's dialect, ignoring letter
// case, for a pattern made by containsPattern.
inline std::string contains_condition(const Connection& db, std::string_view column) {
  return std::string(column) + " " + db.like_ignoring_case() + " ? ESCAPE '\\'";
}

// Counts the filtered rows, then reads one page of them; selectSql ends with
// "LIMIT ? OFFSET ?", which this fills in after the filter parameters.
template <typename Item>
model::Page<Item> read_page(Connection& db, const std::string& count_sql,
                            const std::string& select_sql, Params params,
                            const model::PageRequest& request, Item (*read)(const Row&)) {
  model::Page<Item> page;
  page.request = request;
  page.total_count = db.count(count_sql, params);
  params.emplace_back(request.limit);
  params.emplace_back(request.offset());
  for (const auto& row : db.rows(select_sql, params)) page.items.push_back(read(row));
  return page;
}

}  // namespace tekrin::storage
