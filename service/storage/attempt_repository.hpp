#pragma once

#include <cstdint>
#include <string>

#include "storage/database.hpp"

namespace tekrin::storage {

// Failed password checks by key (a user name at sign-in, an account at
// change-password), kept in the database so every process sees them all.
class AttemptRepository {
 public:
  explicit AttemptRepository(Connection& db) : db_(db) {}

  struct Failures {
    std::int64_t count = 0;
    std::int64_t oldest = 0;  // 0 when there are none
  };
  // The key's failures after the given time.
  Failures failures_after(const std::string& key, std::int64_t after);
  // Adds a failure and drops every key's failures at or before forgetUntil.
  void add(const std::string& key, std::int64_t at, std::int64_t forget_until);
  void clear(const std::string& key);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
