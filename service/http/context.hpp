#pragma once

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "domain/accounts.hpp"
#include "domain/messages.hpp"
#include "http/envelope.hpp"
#include "http/record_json.hpp"
#include "model/inputs.hpp"
#include "model/paging.hpp"

namespace tekrin::http {

using nlohmann::json;

// Typed, checked access to the fields of a JSON request body; every refusal
// names the field.
class Body {
 public:
  explicit Body(json value) : value_(std::move(value)) {}
  std::string required_string(const std::string& field) const;
  std::optional<std::string> optional_string(const std::string& field) const;
  std::int64_t required_integer(const std::string& field) const;
  std::optional<std::int64_t> optional_integer(const std::string& field) const;
  double required_number(const std::string& field) const;
  std::optional<double> optional_number(const std::string& field) const;

 private:
  const json* present(const std::string& field) const;
  json value_;
};

// What one route handler gets: the request, its language, the caller and the
// numbers taken from the path.
struct Context {
  const httplib::Request& request;
  // The body as read under the size cap (the request's own body stays empty).
  const std::string& payload;
  domain::Language language;
  std::optional<domain::Principal> caller;
  std::vector<std::int64_t> path_ids;

  const domain::Principal& principal() const { return *caller; }
  std::int64_t id(std::size_t index = 0) const { return path_ids.at(index); }
  Body body() const;
  std::string bearer_token() const;

  domain::PageRequest page() const;
  std::optional<std::string> text(const std::string& name) const;
  std::optional<std::int64_t> integer(const std::string& name) const;
  std::optional<double> number(const std::string& name) const;
  std::optional<bool> boolean(const std::string& name) const;
};

// What a handler answers: data, or a page of data, and the success status.
struct Reply {
  json data;
  std::optional<Pagination> page;
  int status = 200;

  static Reply of(json data, int status = 200) {
    return Reply{std::move(data), std::nullopt, status};
  }
  template <typename Item>
  static Reply paged(const domain::Page<Item>& page, domain::Language language) {
    return Reply{
        list_json(page.items, language),
        Pagination{page.request.page, page.request.limit, page.total_pages(), page.total_count},
        200};
  }
};

}  // namespace tekrin::http
