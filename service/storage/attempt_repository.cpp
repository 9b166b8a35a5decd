/*
 * Keeps one row per failed check, so counting, pruning and clearing are each a plain statement on
 * a single table.
 */
#include "storage/attempt_repository.hpp"

namespace tekrin::storage {

AttemptRepository::Failures AttemptRepository::failures_after(const std::string& key,
                                                              std::int64_t after) {
  auto row = db_.row(
      "SELECT count(*) AS failures, coalesce(min(failed_at), 0) AS oldest FROM failed_attempts "
      "WHERE attempt_key = ? AND failed_at > ?",
      {key, after});
  if (!row) return {};
  return {row->integer("failures"), row->integer("oldest")};
}

void AttemptRepository::add(const std::string& key, std::int64_t at, std::int64_t forget_until) {
  // Pruning on each add keeps the table small. With forget_until 1000 a failure at 1000 goes,
  // which failures_after(key, 1000) would not have counted either.
  db_.run("DELETE FROM failed_attempts WHERE failed_at <= ?", {forget_until});
  db_.run("INSERT INTO failed_attempts (attempt_key, failed_at) VALUES (?, ?)", {key, at});
}

void AttemptRepository::clear(const std::string& key) {
  db_.run("DELETE FROM failed_attempts WHERE attempt_key = ?", {key});
}

}  // namespace tekrin::storage
