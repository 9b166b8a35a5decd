#pragma once

#include <cstdint>
#include <string>

#include "domain/settings.hpp"

namespace tekrin::domain {

// Argon2id at its interactive cost: what every real account's password gets.
std::string hash_password(const std::string& password);
// Argon2id at the least cost it allows, for tests that make many accounts.
std::string hash_password_cheaply(const std::string& password);
// At the cost the settings ask for.
std::string hash_password_as_set(const Settings& settings, const std::string& password);
bool verify_password(const std::string& hash, const std::string& password);
// How many verifications have run in this process, so a test can see that an
// unknown user name costs one too.
std::uint64_t password_verifications();
// 256 random bits, URL-safe base64 without padding.
std::string new_token();
// Tokens are stored only as this digest, so a copy of the file signs nobody in.
std::string token_digest(const std::string& token);

}  // namespace tekrin::domain
