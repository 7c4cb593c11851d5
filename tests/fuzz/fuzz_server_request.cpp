// The server's request handling without sockets: method, path, query, the Authorization
// header and the body come from the input, one per line (the body is the rest), against an
// in-memory database. An Authorization line of "TOKEN" sends a real account's bearer token,
// so the fuzzer reaches the endpoints behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/api.h"

namespace {

using namespace qm::server;

struct Fixture {
    std::unique_ptr<Store> store;
    std::unique_ptr<Api> api;
    std::string token;
};

Fixture& Setup() {
    static Fixture fixture = [] {
        Fixture f;
        if (!InitCrypto()) std::abort();
        auto store = OpenStore("sqlite::memory:");
        if (!store) std::abort();
        f.store = std::move(*store);
        ApiOptions options;
        options.hashCost = HashCost::Cheapest();
        options.clock = [] { return UnixSeconds{1'800'000'000}; };
        options.maxBody = 64 * 1024;
        f.api = std::make_unique<Api>(*f.store, options);
        ApiRequest signup;
        signup.method = "POST";
        signup.path = "/auth/signup";
        signup.query = "v=70";
        signup.body =
            "name=&email=fuzz%40example.com&password=secret-1&password_confirmation=secret-1";
        const ApiResponse answer = f.api->Handle(signup);
        const std::size_t at = answer.body.find("\"api_token\":\"");
        if (answer.status != 200 || at == std::string::npos) std::abort();
        f.token = answer.body.substr(at + 13, 64);
        return f;
    }();
    return fixture;
}

std::string_view Line(std::string_view& input) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = Setup();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ApiRequest request;
    request.method = Line(input);
    request.path = Line(input);
    request.query = Line(input);
    const std::string_view authorization = Line(input);
    request.hasAuthorization = authorization != "-";
    request.authorization =
        authorization == "TOKEN" ? "Bearer " + f.token : std::string(authorization);
    request.clientAddress = "127.0.0.1";
    request.body = input;
    const ApiResponse response = f.api->Handle(request);
    // A server error here would be a database failure, which an in-memory store has none of.
    if (response.status < 200 || response.status >= 500) std::abort();
    return 0;
}
