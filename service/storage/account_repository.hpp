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

  std::optional<model::Credentials> credentials(model::Area area, const std::string& userName);
  std::optional<std::string> passwordHash(model::Area area, std::int64_t accountId);
  void setPasswordHash(model::Area area, std::int64_t accountId, const std::string& hash);
  // Whether either kind of account already has this name, letter case aside.
  bool userNameInUse(const std::string& userName);

  std::int64_t openSession(model::Area area, std::int64_t accountId, std::int64_t now);
  void addToken(const std::string& digest, std::int64_t sessionId, TokenKind kind,
                std::int64_t expiresAt);
  std::optional<model::StoredToken> token(const std::string& digest, TokenKind kind);
  void retireToken(const std::string& digest, std::int64_t now);
  void deleteExpiredTokens(std::int64_t now);
  // Marks the sign-in ended and drops its tokens.
  void endSession(std::int64_t sessionId, std::int64_t now);
  // Drops every sign-in of an account, for an account that is going away.
  void deleteSessions(model::Area area, std::int64_t accountId);

 private:
  Connection& db_;
};

}  // namespace tekrin::storage
