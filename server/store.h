#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace qm::server {

// Seconds since 1970, UTC: every time the store keeps or compares.
using UnixSeconds = std::int64_t;

struct Account {
    std::int64_t id = 0;
    std::string email;  // as signed up, trimmed and lower-cased
    std::string name;
    std::string passwordHash;  // libsodium's argon2id string
    int point = 0;
};

// An account's cloud copy of the city; an account that never uploaded has ver 0, an empty
// save and an empty updatedTime.
struct CloudSave {
    int ver = 0;
    std::string save;
    std::string updatedTime;  // "YYYY-MM-DD HH:MM:SS", UTC
};

// What Store::Prune removed.
struct Pruned {
    std::int64_t tokens = 0;    // expired tokens
    std::int64_t attempts = 0;  // attempt counts of windows that have ended
};

// Every piece of the server's state: accounts, tokens, saves and the login attempts, so that
// several server processes can share one database. Each call is one transaction; every
// implementation is safe to call from many request threads at once. Errors are the database's
// own failures (the request is answered 500); refusals the caller can explain are values.
class Store {
public:
    virtual ~Store() = default;

    // nullopt: the e-mail is taken (also when another process took it a moment ago).
    virtual Result<std::optional<Account>> CreateAccount(std::string_view email,
                                                         std::string_view name,
                                                         std::string_view passwordHash) = 0;
    virtual Result<std::optional<Account>> FindByEmail(std::string_view email) = 0;

    // Tokens are kept only as their hash (hex of a SHA-256 or BLAKE2b of the token's bytes).
    virtual Status AddToken(std::int64_t accountId, std::string_view tokenHash,
                            UnixSeconds expiresAt) = 0;
    // The account of an unexpired token.
    virtual Result<std::optional<Account>> AccountByToken(std::string_view tokenHash,
                                                          UnixSeconds now) = 0;
    // Drops the account's tokens that expired before now.
    virtual Status DropExpiredTokens(std::int64_t accountId, UnixSeconds now) = 0;

    virtual Result<CloudSave> LoadSave(std::int64_t accountId) = 0;
    // Replaces the account's cloud copy: the last upload wins.
    virtual Status StoreSave(std::int64_t accountId, int ver, std::string_view save,
                             UnixSeconds now) = 0;

    // Counts one login attempt under key ("email:..." or "addr:...") in the fixed window of
    // windowSeconds that now falls in, and answers the count in that window, this one included.
    virtual Result<int> CountAttempt(std::string_view key, UnixSeconds now, int windowSeconds) = 0;
    // Forgets key's attempts (after a successful login, for its e-mail).
    virtual Status ClearAttempts(std::string_view key) = 0;

    // Forgets, for every account and key, what can no longer count: the tokens expired by now
    // and the attempt counts of windows that ended before now's. Without it, tokens of accounts
    // that never log in again and the counts of keys never seen again would stay for good.
    virtual Result<Pruned> Prune(UnixSeconds now, int windowSeconds) = 0;
};

// The start of the fixed window of windowSeconds (taken as 1 when less) that now falls in,
// also before 1970.
UnixSeconds AttemptWindowStart(UnixSeconds now, int windowSeconds);

// Opens (and migrates to the current schema) the store a --db value names:
// "sqlite:PATH" or "postgresql://..." / "postgres://..." (a libpq connection URI).
Result<std::unique_ptr<Store>> OpenStore(std::string_view db);

// The engines behind OpenStore.
Result<std::unique_ptr<Store>> OpenSqliteStore(const std::string& path);
Result<std::unique_ptr<Store>> OpenPostgresStore(const std::string& uri, int poolSize);

}  // namespace qm::server
