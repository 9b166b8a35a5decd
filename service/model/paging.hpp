#pragma once

#include <cstdint>
#include <vector>

namespace tekrin::model {

struct PageRequest {
  std::int64_t page = 1;
  std::int64_t limit = 10;
  std::int64_t offset() const { return (page - 1) * limit; }
};

template <typename Item>
struct Page {
  std::vector<Item> items;
  std::int64_t total_count = 0;
  PageRequest request;
  std::int64_t total_pages() const {
    return request.limit > 0 ? (total_count + request.limit - 1) / request.limit : 0;
  }
};

}  // namespace tekrin::model
