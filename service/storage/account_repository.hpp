#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/records.hpp"
#include "storage/database.hpp"

namespace tekrin::storage {

enum class TokenKind { Access, Refresh };

// Sign-in data of both kinds of account: password hashes, user names,
// sessions and their tokens (stored as digests). Times are in milliseconds.
class AccountRepository {
 public:
  explicit AccountRepository(Connection& db) : db_(db) {}

  std::optional<model::Credentials> credentials(model::Area area, const std::string& user_name);
  std::optional<std::string> password_hash(model::Area area, std::int64_t account_id);
  void set_password_hash(model::Area area, std::int64_t account_id, const std::string& hash);
  // Whether either kind of account already has this name, letter case aside.
  bool user_name_in_use(const std::string& user_name);

  std::int64_t open_session(model::Area area, std::int64_t account_id, std::int64_t now);
  void add_token(const std::string& digest, std::int64_t session_id, TokenKind kind,
                 std::int64_t expires_at);
  std::optional<model::StoredToken> token(const std::string& digest, TokenKind kind);
  void retire_token(const std::string& digest, std::int64_t now);
  void delete_expired_tokens(std::int64_t now);
  // Marks the sign-in ended and drops its tokens.
  void end_session(std::int64_t session_id, std::int64_t now);
  // Drops every sign-in of an account, for an account that is going away.
  void delete_sessions(model::Area area, std::int64_t account_id);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
