#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/pending.h"

namespace qm {

// The install's settings for the store account's client. None is built into the game.
struct StoreSettings {
    std::string clientId;
    std::string clientToken;  // a secret: never logged or shown
    std::string serverHost;
};

enum class StoreRegion : std::uint8_t { ChinaMainland, Overseas };

// What the client is initialised with.
struct StoreClientOptions {
    std::string clientId;
    std::string clientToken;  // a secret: never logged or shown
    std::string serverHost;
    StoreRegion region = StoreRegion::ChinaMainland;
    // Anti-addiction: whether the player may switch accounts in its window, and whether the
    // store's own login is the identity it checks.
    bool enableSwitchAccount = false;
    bool useStoreLogin = true;
};

// A successful login. The token is a secret: never logged or shown.
struct StoreAccessToken {
    std::string token;
};

// A failed login. A failure that is the service's own error carries its code.
struct StoreLoginFailure {
    std::optional<int> code;
    std::string message;
};

// The login's answer: a token, or the failure.
struct StoreLogin {
    std::optional<StoreAccessToken> token;
    StoreLoginFailure failure;  // when there is no token
    bool ok() const { return token.has_value(); }
};

// The logged-in player, as the store knows them.
struct StoreProfile {
    std::string name;
    std::string openId;
};

// The profile query's answer: the profile, none when nobody is logged in, or why the query
// failed.
struct StoreProfileQuery {
    enum class Outcome : std::uint8_t { Found, None, Failed } outcome = Outcome::None;
    StoreProfile profile;  // when found
    std::string error;     // when failed
};

// The store's codes. 80002: the player closed the login window.
inline constexpr int kStoreLoginCancelled = 80002;
inline constexpr int kStoreNotInitialised = 80001;
// What the anti-addiction check reports when play may begin.
inline constexpr int kAntiAddictionPlayAllowed = 0;

// The store account service's client: the title's only way to the store. Answers arrive later,
// on the interface thread, never during the call that asked.
class StoreAccount {
public:
    using AntiAddictionCallback = std::function<void(int code, const std::string& message)>;

    virtual ~StoreAccount() = default;
    // Readies the service for the other operations.
    virtual void Init(const StoreClientOptions& options) = 0;
    // Where the anti-addiction check reports its results.
    virtual void RegisterAntiAddictionCallback(AntiAddictionCallback callback) = 0;
    virtual Answer<StoreLogin> Login() = 0;
    virtual Answer<StoreProfileQuery> FetchProfile() = 0;
    // Tells the anti-addiction check that play begins.
    virtual void EnterPlay() = 0;
};

}  // namespace qm
