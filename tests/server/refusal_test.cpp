/*
 * Checks that the server turns requests away with the right status: 401 for tokens, 403 for
 * sign-up and login data and for too many attempts, 426 for old clients. It also checks what the
 * database keeps of tokens and passwords. Tests about expiry, pruning and limits hand the server a
 * Clock, whose time stands still until the test moves it, so windows of minutes or days pass at
 * once. Some look into the store directly, to tell a row that is gone from one that is merely
 * ignored.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include "support/case_name.h"

#include <fstream>

#include "server/auth.h"
#include "server_fixture.h"

namespace qm::server::test {
namespace {

using qm::test::PrintTo;

constexpr UnixSeconds kStart = 1'800'000'000;
constexpr UnixSeconds kDay = 24 * 60 * 60;

// Options whose clock the test moves.
struct Clock {
    // Atomic, since the test changes the time while server threads may be reading it.
    std::shared_ptr<std::atomic<UnixSeconds>> now =
        std::make_shared<std::atomic<UnixSeconds>>(kStart);
    ApiOptions Options(ApiOptions options = TestOptions()) const {
        // The capture copies the pointer, not the time, so a later change through clock.now is
        // seen by a server that was started with these options.
        options.clock = [now = now] { return now->load(); };
        return options;
    }
};

// ---- 401 -------------------------------------------------------------------------------

struct TokenCase {
    const char* name;
    bool sendHeader;
    std::string header;
};

class Unauthorized : public ::testing::TestWithParam<TokenCase> {};

// A signed-up account exists, so a refusal can't come from an empty database. The upload's form is
// valid, which leaves the header as the fault.
TEST_P(Unauthorized, QueryAndUploadAnswer401) {
    TestServer server;
    auto client = server.Client();
    ASSERT_FALSE(SignUp(client, "ann@example.com").empty());
    httplib::Headers headers;
    if (GetParam().sendHeader) headers.emplace("Authorization", GetParam().header);
    const auto query = client.Get("/cloud/saved?v=70", headers);
    EXPECT_EQ(StatusOf(query), 401);
    EXPECT_FALSE(MessageOf(query).empty());
    const auto upload =
        client.Put("/cloud/save?v=70", headers, FormBody({{"ver", "70"}, {"save", "x"}}), kForm);
    EXPECT_EQ(StatusOf(upload), 401);
}

// Tokens are 64 characters long, so the last row has the right shape and length and fails for
// matching no account. The upper-case and non-hex rows have that length too, while TooShort has 6
// characters.
INSTANTIATE_TEST_SUITE_P(
    Refusals, Unauthorized,
    ::testing::Values(TokenCase{"Missing", false, ""}, TokenCase{"BearerAlone", true, "Bearer "},
                      TokenCase{"NotBearer", true, "Basic " + std::string(64, 'a')},
                      TokenCase{"TooShort", true, "Bearer abc123"},
                      TokenCase{"UpperCaseHex", true, "Bearer " + std::string(64, 'A')},
                      TokenCase{"NotHex", true, "Bearer " + std::string(64, 'g')},
                      TokenCase{"Unknown", true, "Bearer " + std::string(64, 'a')}),
    qm::test::CaseName());

// With a life of 30 days the first token runs to day 30 and the second, issued on day 29, to day
// 59. Day 31 therefore splits them, and day 60 is past both. Use on day 29 doesn't extend the
// first.
TEST(Refusals, TokensExpireAndLoginIssuesAFreshOne) {
    Clock clock;
    ApiOptions options = clock.Options();
    options.tokenDays = 30;
    TestServer server(options);
    auto client = server.Client();
    const std::string first = SignUp(client, "ann@example.com");
    ASSERT_FALSE(first.empty());

    *clock.now = kStart + 29 * kDay;
    EXPECT_EQ(StatusOf(client.Get("/cloud/saved?v=70", Bearer(first))), 200);
    const std::string second =
        Text(*Json(Login(client, "ann@example.com")).Find("user"), "api_token");

    *clock.now = kStart + 31 * kDay;
    EXPECT_EQ(StatusOf(client.Get("/cloud/saved?v=70", Bearer(first))), 401);
    EXPECT_EQ(StatusOf(Upload(client, first, "x")), 401);
    EXPECT_EQ(StatusOf(client.Get("/cloud/saved?v=70", Bearer(second))), 200);

    // The next login drops the expired token from the database.
    ASSERT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
    // Asking with the time kStart, when the token was still valid, makes the lookup show whether
    // the row exists. With the current time an expired row would be refused as well, and nothing
    // could be told.
    const auto stale = server.store().AccountByToken(TokenHash(first), kStart);
    ASSERT_TRUE(stale);
    EXPECT_FALSE(*stale) << "the expired token is still stored";
    *clock.now = kStart + 60 * kDay;
    EXPECT_EQ(StatusOf(client.Get("/cloud/saved?v=70", Bearer(second))), 401);
}

// Tokens live for 1 day here, so on day 2 Ben's is expired while Ann's login does the clearing.
TEST(Refusals, LoginsPruneEveryonesExpiredTokensAndOldAttemptsOncePerWindow) {
    Clock clock;
    ApiOptions options = clock.Options();
    options.tokenDays = 1;
    TestServer server(options);
    auto client = server.Client();
    const std::string bens = SignUp(client, "ben@example.com");
    ASSERT_FALSE(bens.empty());
    ASSERT_FALSE(SignUp(client, "ann@example.com").empty());
    EXPECT_EQ(StatusOf(Login(client, "ghost@example.com")), 403);

    // Ann's login also forgets Ben's expired token and the ghost's count.
    *clock.now = kStart + 2 * kDay;
    ASSERT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
    const auto stale = server.store().AccountByToken(TokenHash(bens), kStart);
    ASSERT_TRUE(stale);
    EXPECT_FALSE(*stale) << "Ben's expired token is still stored";
    // Prune answers how many rows it removed, so zeros mean that the login had already done the
    // work.
    auto left = server.store().Prune(*clock.now, options.attemptWindowSeconds);
    ASSERT_TRUE(left) << left.message();
    EXPECT_EQ(left->tokens, 0);
    EXPECT_EQ(left->attempts, 0) << "the ghost's old count is still stored";

    // Within the same window a login leaves pruning alone.
    const Account ben = **server.store().FindByEmail("ben@example.com");
    // This token expired two days before the clock's time, so it is ready for pruning from the
    // start.
    ASSERT_TRUE(server.store().AddToken(ben.id, "expired-again", kStart).ok());
    *clock.now += options.attemptWindowSeconds - 1;
    ASSERT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
    auto waiting = server.store().Prune(*clock.now, options.attemptWindowSeconds);
    ASSERT_TRUE(waiting) << waiting.message();
    // The login came one second before the window since the last pruning was over, so the row
    // waited for this direct call to remove it.
    EXPECT_EQ(waiting->tokens, 1);
}

// ---- 403 -------------------------------------------------------------------------------

struct ForbiddenCase {
    const char* name;
    const char* path;
    std::string body;
    const char* message;
};

class Forbidden : public ::testing::TestWithParam<ForbiddenCase> {};

// The account made first is what the taken-address and wrong-password rows run into; the others
// are refused without it.
TEST_P(Forbidden, AnswersItsMessage) {
    TestServer server;
    auto client = server.Client();
    ASSERT_FALSE(SignUp(client, "taken@example.com", "right-password").empty());
    const auto r =
        client.Post(std::string(GetParam().path) + "?v=70", Bearer(""), GetParam().body, kForm);
    ASSERT_EQ(StatusOf(r), 403) << (r ? r->body : "no answer");
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(MessageOf(r), GetParam().message);
}

std::string SignUpBody(std::string_view email, std::string_view password,
                       std::string_view confirmation) {
    return FormBody({{"name", ""},
                     {"email", email},
                     {"password", password},
                     {"password_confirmation", confirmation}});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, Forbidden,
    ::testing::Values(
        ForbiddenCase{"EmailTaken", "/auth/signup",
                      SignUpBody("taken@example.com", "abcdef", "abcdef"), "该邮箱已被注册"},
        ForbiddenCase{"EmailTakenOtherCase", "/auth/signup",
                      SignUpBody(" Taken@Example.com", "abcdef", "abcdef"), "该邮箱已被注册"},
        ForbiddenCase{"EmailWithoutAt", "/auth/signup",
                      SignUpBody("ann.example.com", "abcdef", "abcdef"), "邮箱格式不正确"},
        ForbiddenCase{"EmailWithoutDomainDot", "/auth/signup",
                      SignUpBody("ann@example", "abcdef", "abcdef"), "邮箱格式不正确"},
        ForbiddenCase{"EmailTwoAts", "/auth/signup",
                      SignUpBody("a@b@example.com", "abcdef", "abcdef"), "邮箱格式不正确"},
        ForbiddenCase{"EmailWithSpace", "/auth/signup",
                      SignUpBody("a b@example.com", "abcdef", "abcdef"), "邮箱格式不正确"},
        ForbiddenCase{"EmailEmpty", "/auth/signup", SignUpBody("", "abcdef", "abcdef"),
                      "邮箱格式不正确"},
        ForbiddenCase{"PasswordFiveChars", "/auth/signup",
                      SignUpBody("new@example.com", "abcde", "abcde"), "密码至少需要 6 个字符"},
        // Six characters of three bytes each: counted as characters, not bytes.
        ForbiddenCase{"PasswordFiveChineseChars", "/auth/signup",
                      SignUpBody("new@example.com", "一二三四五", "一二三四五"),
                      "密码至少需要 6 个字符"},
        ForbiddenCase{"ConfirmationDiffers", "/auth/signup",
                      SignUpBody("new@example.com", "abcdef", "abcdeg"), "两次输入的密码不一致"},
        ForbiddenCase{"WrongPassword", "/auth/login",
                      FormBody({{"email", "taken@example.com"}, {"password", "wrong-password"}}),
                      "邮箱或密码错误"},
        ForbiddenCase{"UnknownEmail", "/auth/login",
                      FormBody({{"email", "nobody@example.com"}, {"password", "right-password"}}),
                      "邮箱或密码错误"}),
    qm::test::CaseName());

// The other side of the length limit: 6 characters, 18 bytes.
TEST(Refusals, SixChineseCharactersAreALongEnoughPassword) {
    TestServer server;
    auto client = server.Client();
    EXPECT_FALSE(SignUp(client, "zh@example.com", "一二三四五六").empty());
    EXPECT_EQ(StatusOf(Login(client, "zh@example.com", "一二三四五六")), 200);
}

// ---- rate limits -----------------------------------------------------------------------

constexpr const char* kTooMany = "登录尝试次数过多，请稍后再试";

TEST(Refusals, LoginAttemptsAreLimitedPerEmail) {
    Clock clock;
    ApiOptions options = clock.Options();
    options.emailAttempts = 3;
    options.attemptWindowSeconds = 900;
    TestServer server(options);
    auto client = server.Client();
    ASSERT_FALSE(SignUp(client, "ann@example.com").empty());

    // A success forgets the e-mail's earlier failures.
    EXPECT_EQ(MessageOf(Login(client, "ann@example.com", "wrong-1")), "邮箱或密码错误");
    EXPECT_EQ(MessageOf(Login(client, "ann@example.com", "wrong-2")), "邮箱或密码错误");
    EXPECT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
    // Two failures, a success and these three failures all get the ordinary answer. Had the
    // success not cleared the count, the limit of 3 would be reached at the first of these, and
    // the second would be told to wait.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MessageOf(Login(client, "ann@example.com", "wrong")), "邮箱或密码错误") << i;
    // Over the limit even the right password is refused, in any spelling of the e-mail.
    const auto refused = Login(client, " ANN@example.com");
    EXPECT_EQ(StatusOf(refused), 403);
    EXPECT_EQ(MessageOf(refused), kTooMany);
    // Other e-mails are not held back.
    ASSERT_FALSE(SignUp(client, "bob@example.com").empty());
    EXPECT_EQ(StatusOf(Login(client, "bob@example.com")), 200);

    *clock.now = kStart + 900;
    // The clock hasn't moved until now, so the failures date from kStart and the window is over at
    // exactly 900 seconds, not one later.
    EXPECT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
}

// The limit per e-mail is put out of reach, and each guess uses a new e-mail, so the count per
// client address is what stops the fifth login. Signing up uses none of the 4 attempts, or the
// fourth guess would be refused.
TEST(Refusals, LoginAttemptsAreLimitedPerAddress) {
    Clock clock;
    ApiOptions options = clock.Options();
    options.emailAttempts = 100;
    options.addressAttempts = 4;
    TestServer server(options);
    auto client = server.Client();
    ASSERT_FALSE(SignUp(client, "ann@example.com").empty());
    for (int i = 0; i < 4; ++i) {
        const std::string email = "guess" + std::to_string(i) + "@example.com";
        EXPECT_EQ(MessageOf(Login(client, email)), "邮箱或密码错误") << email;
    }
    EXPECT_EQ(MessageOf(Login(client, "ann@example.com")), kTooMany);
    *clock.now = kStart + 15 * 60;
    // The window isn't set in this test; the one from TestOptions has to be 900 seconds at most
    // for this to pass.
    EXPECT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
}

// ---- 426 -------------------------------------------------------------------------------

struct VersionCase {
    const char* name;
    const char* query;
    int status;
};

class MinimumVersion : public ::testing::TestWithParam<VersionCase> {};

// The request carries an empty token, so passing the version check shows as a 401.
TEST_P(MinimumVersion, OlderClientsAreToldToUpgrade) {
    ApiOptions options = TestOptions();
    options.minVersion = 70;
    TestServer server(options);
    auto client = server.Client();
    const auto r = client.Get(std::string("/cloud/saved") + GetParam().query, Bearer(""));
    EXPECT_EQ(StatusOf(r), GetParam().status);
    EXPECT_FALSE(MessageOf(r).empty());
}

// 70 itself is accepted. A missing version counts as too old, and -1 is read as a number below the
// minimum, not as a malformed one, which would be a 400.
INSTANTIATE_TEST_SUITE_P(Refusals, MinimumVersion,
                         ::testing::Values(VersionCase{"Below", "?v=69", 426},
                                           VersionCase{"Missing", "", 426},
                                           VersionCase{"Negative", "?v=-1", 426},
                                           // At the minimum it gets as far as the token.
                                           VersionCase{"AtMinimum", "?v=70", 401},
                                           VersionCase{"Above", "?v=71", 401}),
                         qm::test::CaseName());

TEST(Refusals, EveryVersionIsAcceptedByDefault) {
    TestServer server;
    auto client = server.Client();
    EXPECT_FALSE(SignUp(client, "old@example.com").empty());
    const auto noVersion = client.Post(
        "/auth/login", Bearer(""),
        FormBody({{"email", "old@example.com"}, {"password", "secret-1"}, {"service", "2"}}),
        kForm);
    EXPECT_EQ(StatusOf(noVersion), 200);
}

// ---- what the database holds -------------------------------------------------------------

TEST(Refusals, DatabaseKeepsNoSecretInTheClear) {
    TestServer server;
    const std::filesystem::path file = server.dbFile();
    std::string token;
    {
        auto client = server.Client();
        ASSERT_FALSE(SignUp(client, "ann@example.com", "very-secret").empty());
        token =
            Text(*Json(Login(client, "ann@example.com", "very-secret")).Find("user"), "api_token");
        ASSERT_EQ(token.size(), 64U);

        sqlite3* db = nullptr;
        // A second, read-only connection works beside the running server and sees the rows it has
        // committed.
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::vector<std::string> hashes;
        std::vector<std::string> tokenHashes;
        // sqlite3_exec takes a plain C function, so the lambda captures nothing and gets its
        // vector through the void pointer. It is called once per row; returning 0 asks for the
        // next, and a null value is stored as an empty string.
        const auto collect = [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "");
            return 0;
        };
        sqlite3_exec(db, "SELECT password_hash FROM accounts", collect, &hashes, nullptr);
        sqlite3_exec(db, "SELECT hash FROM tokens", collect, &tokenHashes, nullptr);
        sqlite3_close(db);

        ASSERT_EQ(hashes.size(), 1U);
        // rfind with position 0 tests for the prefix alone and doesn't search the rest of the
        // text.
        EXPECT_EQ(hashes[0].rfind("$argon2id$", 0), 0U) << hashes[0];
        EXPECT_TRUE(VerifyPassword(hashes[0], "very-secret"));
        ASSERT_EQ(tokenHashes.size(), 2U);  // sign-up's and login's
        EXPECT_NE(std::find(tokenHashes.begin(), tokenHashes.end(), TokenHash(token)),
                  tokenHashes.end());
        EXPECT_EQ(std::find(tokenHashes.begin(), tokenHashes.end(), token), tokenHashes.end());
    }
    // Nowhere in the file, the write-ahead log included, is the token or the password.
    for (const auto& path : {file, std::filesystem::path(file.string() + "-wal")}) {
        // The log file exists in write-ahead mode, and SQLite may remove it when the last
        // connection closes.
        if (!std::filesystem::exists(path)) continue;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(token), std::string::npos) << path;
        EXPECT_EQ(bytes.find("very-secret"), std::string::npos) << path;
    }
}

}  // namespace
}  // namespace qm::server::test
