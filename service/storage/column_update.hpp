#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/database.hpp"

namespace tekrin::storage {

// The columns of one row that a change sets, in a single UPDATE. Each table
// names the columns a change may set; any other name is refused, so a column
// name can only ever come from this code, never from a request.
class ColumnUpdate {
 public:
  ColumnUpdate(std::string_view table, std::initializer_list<std::string_view> settable,
               std::string_view key = "id")
      : table_(table), key_(key), settable_(settable) {}

  ColumnUpdate& set(std::string_view column, Value value);
  template <typename T>
  ColumnUpdate& set_if_present(std::string_view column, const std::optional<T>& value) {
    if (value) set(column, Value(*value));
    return *this;
  }
  bool empty() const { return columns_.empty(); }
  // Sets the columns on the row whose key holds this value; returns the rows
  // changed, 0 when nothing was set.
  std::int64_t apply(Connection& db, const Value& key) const;

 private:
  std::string_view table_;
  std::string_view key_;
  std::vector<std::string_view> settable_;
  std::vector<std::string_view> columns_;
  Params values_;
};

}  // namespace tekrin::storage
