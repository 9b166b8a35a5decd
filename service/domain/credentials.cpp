#include "domain/credentials.hpp"

#include <sodium.h>

#include <atomic>
#include <semaphore>
#include <stdexcept>

namespace tekrin::domain {
namespace {

void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

// Each Argon2id run takes 64 MiB; a burst of sign-ins waits its turn rather
// than taking a gigabyte at once.
std::counting_semaphore<2> hashingSlots(2);
std::atomic<std::uint64_t> verifications{0};

struct HashingSlot {
  HashingSlot() { hashingSlots.acquire(); }
  ~HashingSlot() { hashingSlots.release(); }
  HashingSlot(const HashingSlot&) = delete;
  HashingSlot& operator=(const HashingSlot&) = delete;
};

std::string hashAtCost(const std::string& password, unsigned long long operations,
                       std::size_t memory) {
  ensureSodium();
  char out[crypto_pwhash_STRBYTES];
  HashingSlot slot;
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), operations, memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

}  // namespace

std::string hashPassword(const std::string& password) {
  return hashAtCost(password, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                    crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::string hashPasswordCheaply(const std::string& password) {
  return hashAtCost(password, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

std::string hashPasswordAsSet(const Settings& settings, const std::string& password) {
  return settings.fastPasswordHashing ? hashPasswordCheaply(password) : hashPassword(password);
}

bool verifyPassword(const std::string& hash, const std::string& password) {
  ensureSodium();
  HashingSlot slot;
  ++verifications;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::uint64_t passwordVerifications() { return verifications.load(); }

std::string newToken() {
  ensureSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char out[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(out, sizeof out, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return out;
}

std::string tokenDigest(const std::string& token) {
  ensureSodium();
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  char hex[crypto_generichash_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace tekrin::domain
