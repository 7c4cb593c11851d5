#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>

#include "pg_support.h"
#include "server_fixture.h"
#include "support/case_name.h"

namespace qm::server::test {
namespace {

using qm::test::PrintTo;

// An engine the server can run on: the --db value for a fresh, empty database, none when the
// engine is not there to test.
struct Engine {
    const char* name;
    std::function<std::optional<std::string>(const TempDir&)> db;
};

class ConcurrentLoad : public ::testing::TestWithParam<Engine> {};

constexpr int kClients = 16;
constexpr int kUploads = 9;  // with sign-up, login and a query after each: 20 requests

std::string SaveText(int client, int upload) {
    return "{\"client\":" + std::to_string(client) + ",\"upload\":" + std::to_string(upload) +
           ",\"pad\":\"" + std::string(static_cast<std::size_t>(1000 + 97 * upload), 'p') + "\"}";
}

// Each client signs up, logs in, then uploads and reads back, sending its requests to the
// servers in turn (a burst of new connections at once); answers what went wrong.
std::vector<std::string> RunClients(const std::vector<int>& ports) {
    std::mutex mutex;
    std::vector<std::string> failures;
    const auto fail = [&](std::string what) {
        const std::lock_guard lock(mutex);
        failures.push_back(std::move(what));
    };
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::vector<httplib::Client> servers;
            for (const int port : ports)
                servers.emplace_back("127.0.0.1", port);
            std::size_t turn = static_cast<std::size_t>(c);
            const auto next = [&]() -> httplib::Client& {
                return servers[turn++ % servers.size()];
            };
            const std::string email = "load" + std::to_string(c) + "@example.com";
            const auto signup = next().Post("/auth/signup?v=70", Bearer(""),
                                            FormBody({{"name", ""},
                                                      {"email", email},
                                                      {"password", "secret-1"},
                                                      {"password_confirmation", "secret-1"}}),
                                            kForm);
            if (StatusOf(signup) != 200)
                return fail(email + ": sign-up " + std::to_string(StatusOf(signup)) + " " +
                            (signup ? signup->body : httplib::to_string(signup.error())));
            const auto login = Login(next(), email);
            if (StatusOf(login) != 200)
                return fail(email + ": login " + std::to_string(StatusOf(login)) + " " +
                            (login ? login->body : httplib::to_string(login.error())));
            const std::string token = Text(*Json(login).Find("user"), "api_token");
            for (int u = 0; u < kUploads; ++u) {
                const auto put = Upload(next(), token, SaveText(c, u), std::to_string(u + 1));
                if (StatusOf(put) != 200 || put->body != "1")
                    return fail(email + ": upload " + std::to_string(StatusOf(put)));
                const auto saved = next().Get("/cloud/saved?v=70", Bearer(token));
                if (StatusOf(saved) != 200 || Text(Json(saved), "uSave") != SaveText(c, u))
                    return fail(email + ": query " + std::to_string(StatusOf(saved)));
            }
        });
    }
    for (auto& t : clients)
        t.join();
    return failures;
}

void ExpectLastUploadsWon(const TestServer& server) {
    auto client = server.Client();
    for (int c = 0; c < kClients; ++c) {
        const JsonValue account = Json(Login(client, "load" + std::to_string(c) + "@example.com"));
        ASSERT_NE(account.Find("extra"), nullptr) << c;
        EXPECT_EQ(Text(*account.Find("extra"), "uSave"), SaveText(c, kUploads - 1)) << c;
        EXPECT_EQ(Number(*account.Find("extra"), "ver"), std::to_string(kUploads)) << c;
    }
}

// Many clients signing up, logging in and uploading at once: every request answered without a
// server error, each client reads back what it wrote, and the last upload of each account wins.
TEST_P(ConcurrentLoad, NothingIsLost) {
    TempDir dir;
    const std::optional<std::string> db = GetParam().db(dir);
    if (!db) GTEST_SKIP() << qm::test::NoPostgresReason();
    TestServer server(TestOptions(), *db);
    const auto failures = RunClients({server.port()});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    ExpectLastUploadsWon(server);
}

// Two server processes' worth of connections on one database, each client's requests spread
// over both as a load balancer would: any server answers for any account.
TEST_P(ConcurrentLoad, TwoServersShareOneDatabase) {
    TempDir dir;
    const std::optional<std::string> db = GetParam().db(dir);
    if (!db) GTEST_SKIP() << qm::test::NoPostgresReason();
    TestServer first(TestOptions(), *db);
    TestServer second(TestOptions(), *db);
    const auto failures = RunClients({first.port(), second.port()});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    ExpectLastUploadsWon(second);
}

// One entry per engine.
INSTANTIATE_TEST_SUITE_P(
    Server, ConcurrentLoad,
    ::testing::Values(
        Engine{"Sqlite",
               [](const TempDir& dir) { return "sqlite:" + (dir.path() / "load.db").string(); }},
        Engine{"Postgres", [](const TempDir&) { return qm::test::FreshPostgresDatabase(); }}),
    qm::test::CaseName());

}  // namespace
}  // namespace qm::server::test
