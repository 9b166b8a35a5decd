/*
 * Hashes and checks passwords with Argon2id, and makes random tokens and their digests, all
 * through libsodium. Every function that calls the library runs ensure_sodium first, and password
 * work also takes one of two process-wide slots.
 */
#include "domain/credentials.hpp"

#include <sodium.h>

#include <atomic>
#include <semaphore>
#include <stdexcept>

namespace tekrin::domain {
namespace {

// The static runs sodium_init once, even with several threads; a failed start is remembered and
// throws on each call.
void ensure_sodium() {
  static const bool kReady = sodium_init() >= 0;
  if (!kReady) throw std::runtime_error("libsodium could not start");
}

// Each Argon2id run takes 64 MiB; a burst of sign-ins waits its turn rather
// than taking a gigabyte at once.
std::counting_semaphore<2> hashing_slots(2);
std::atomic<std::uint64_t> verifications{0};

// Frees the slot on every way out, including a throw. Copying is deleted because a copy would
// release the same slot twice.
struct HashingSlot {
  HashingSlot() { hashing_slots.acquire(); }
  ~HashingSlot() { hashing_slots.release(); }
  HashingSlot(const HashingSlot&) = delete;
  HashingSlot& operator=(const HashingSlot&) = delete;
};

// The returned text holds the salt and the cost beside the hash, so verify_password needs no
// settings and hashes of different costs can coexist.
std::string hash_at_cost(const std::string& password, unsigned long long operations,
                         std::size_t memory) {
  ensure_sodium();
  char out[crypto_pwhash_STRBYTES];
  HashingSlot slot;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), operations, memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

}  // namespace

std::string hash_password(const std::string& password) {
  return hash_at_cost(password, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::string hash_password_cheaply(const std::string& password) {
  return hash_at_cost(password, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

std::string hash_password_as_set(const Settings& settings, const std::string& password) {
  return settings.fast_password_hashing ? hash_password_cheaply(password) : hash_password(password);
}

// Waits while two other hashes or checks are running. A malformed hash gives false, just like a
// wrong password.
bool verify_password(const std::string& hash, const std::string& password) {
  ensure_sodium();
  HashingSlot slot;
  ++verifications;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::uint64_t password_verifications() { return verifications.load(); }

std::string new_token() {
  ensure_sodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char out[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(out, sizeof out, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return out;
}

// Unsalted and unkeyed on purpose of lookup: the same token must give the same hex text each time,
// or the stored row could not be found.
std::string token_digest(const std::string& token) {
  ensure_sodium();
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  char hex[crypto_generichash_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace tekrin::domain
