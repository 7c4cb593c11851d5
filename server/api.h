#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "server/auth.h"
#include "server/form.h"
#include "server/store.h"

namespace qm::server {

// One request as the HTTP layer hands it over: no sockets, so tests and the fuzz target can
// drive the whole of the API.
struct ApiRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // "/auth/login", without the query
    std::string query;   // the raw text after '?', still percent-encoded
    bool hasAuthorization = false;
    std::string authorization;  // the header's value
    std::string clientAddress;
    std::string body;
};

struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string allow;  // for a 405: the methods the path takes
};

struct ApiOptions {
    int minVersion = 0;  // requests whose v is below are answered 426
    std::size_t maxBody = 1048576;
    int tokenDays = 30;
    // Login attempts allowed per fixed window, per e-mail and per client address.
    int emailAttempts = 10;
    int addressAttempts = 50;
    int attemptWindowSeconds = 15 * 60;
    HashCost hashCost = HashCost::Interactive();
    // The time of day in seconds since 1970; empty: the system clock.
    std::function<UnixSeconds()> clock;
};

// The four endpoints over a store. Safe to call from many request threads at once.
class Api {
public:
    Api(Store& store, ApiOptions options);

    ApiResponse Handle(const ApiRequest& request);

    // Answers the HTTP layer gives for bodies it could not read.
    ApiResponse BodyTooLarge() const;
    static ApiResponse BodyUnreadable();

    const ApiOptions& options() const { return options_; }

private:
    ApiResponse SignUp(const Form& form);
    ApiResponse Login(const Form& form, const std::string& clientAddress);
    ApiResponse CloudSaved(const ApiRequest& request);
    ApiResponse CloudSave(const ApiRequest& request, const Form& form);

    UnixSeconds Now() const;
    // Prunes the store at most once per attempt window, on whichever login comes first.
    void PruneNowAndThen(UnixSeconds now);
    Result<std::string> IssueToken(std::int64_t accountId);
    // The account the request's bearer token names, or the 401 (or 500) to answer.
    std::variant<Account, ApiResponse> Authorize(const ApiRequest& request);

    Store& store_;
    ApiOptions options_;
    std::string dummyHash_;  // verified against for unknown e-mails, so both take as long
    std::atomic<UnixSeconds> lastPrune_{0};
};

}  // namespace qm::server
