#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace qm::server {

// The cost of an argon2id hash. The interactive limits are the default; tests and the fuzz
// target may take the cheapest, which still make real argon2id strings.
struct HashCost {
    unsigned long long ops;
    std::size_t memory;
    static HashCost Interactive();
    static HashCost Cheapest();
};

// Starts libsodium; safe to call more than once. Fails only on a broken system.
Status InitCrypto();

// libsodium's argon2id string of the password (it carries its own salt and cost).
Result<std::string> HashPassword(std::string_view password, HashCost cost);
bool VerifyPassword(std::string_view hash, std::string_view password);

// 32 random bytes as 64 lower-case hex characters: what the client holds.
std::string NewToken();
// Whether text has the shape NewToken gives.
bool IsTokenShaped(std::string_view text);
// SHA-256 of the token's text, in hex: all that the store keeps.
std::string TokenHash(std::string_view token);

}  // namespace qm::server
