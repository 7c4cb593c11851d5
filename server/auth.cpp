/*
 * Wraps libsodium for two kinds of secret. Passwords get a slow, salted argon2id hash that can
 * only be verified, not looked up; tokens are 256 random bits, too many to guess, so one fast
 * unsalted SHA-256 is enough and lets the store find them by hash. InitCrypto has to succeed
 * before the other functions are used.
 */
#include "server/auth.h"

#include <sodium.h>

#include <array>

namespace qm::server {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // One byte extra for the terminator sodium_bin2hex writes: 32 bytes need 65, and 64 remain
    // after pop_back.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

}  // namespace

HashCost HashCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::Cheapest() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

Status InitCrypto() {
    // sodium_init returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) return Error{"libsodium could not start"};
    return Status::Ok();
}

Result<std::string> HashPassword(std::string_view password, HashCost cost) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), cost.ops, cost.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return Error{"out of memory while hashing a password"};
    }
    return std::string(out.data());
}

// Salt and cost are read from the hash itself, so older hashes still verify after the configured
// cost changes.
bool VerifyPassword(std::string_view hash, std::string_view password) {
    // libsodium wants a terminated string.
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return Hex(bytes.data(), bytes.size());
}

bool IsTokenShaped(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string TokenHash(std::string_view token) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size());
    return Hex(digest.data(), digest.size());
}

}  // namespace qm::server
