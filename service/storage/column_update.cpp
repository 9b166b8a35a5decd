/*
 * Gathers column names and values in two parallel lists and writes them as one UPDATE.
 */
#include "storage/column_update.hpp"

#include <algorithm>

namespace tekrin::storage {

ColumnUpdate& ColumnUpdate::set(std::string_view column, Value value) {
  if (std::find(settable_.begin(), settable_.end(), column) == settable_.end()) {
    throw StorageError(std::string(table_) + " has no settable column " + std::string(column));
  }
  // Only a view of the name is kept, so its text must outlive apply().
  columns_.push_back(column);
  values_.push_back(std::move(value));
  return *this;
}

std::int64_t ColumnUpdate::apply(Connection& db, const Value& key) const {
  if (columns_.empty()) return 0;
  std::string sql = "UPDATE " + std::string(table_) + " SET ";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    sql += (i == 0 ? "" : ", ") + std::string(columns_[i]) + " = ?";
  }
  sql += " WHERE " + std::string(key_) + " = ?";
  auto params = values_;
  // The key goes last because the WHERE placeholder follows those of SET.
  params.push_back(key);
  return db.run(sql, params);
}

}  // namespace tekrin::storage
