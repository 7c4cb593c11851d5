/*
 * Sends broken requests to a running TestServer and checks that each draws the expected 4xx
 * status, in most cases with a JSON message too. The parameterised test writes its request with
 * Raw and passes it to RawExchange, so bad escapes go out as the table spells them. Every case
 * there first signs up an account and finally reads its save, which has to be still empty. The
 * tests after the table cover the Allow header and faults that Raw can't express, such as a wrong
 * length or a chunked body.
 */
#include <gtest/gtest.h>

#include "support/case_name.h"

#include "server_fixture.h"

namespace qm::server::test {
namespace {

using qm::test::PrintTo;

// A malformed request of each kind gets the 4xx that names its fault, never a 5xx.
struct BadCase {
    const char* name;
    std::string method;
    std::string target;
    std::string body;
    bool withToken;
    int status;
};

class BadRequests : public ::testing::TestWithParam<BadCase> {};

// Target and body are pasted in unescaped, so %zz stays broken on the wire. An empty token still
// yields an Authorization line, with nothing after "Bearer ".
std::string Raw(const std::string& method, const std::string& target, const std::string& body,
                const std::string& token) {
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          "Accept: application/json\r\nConnection: close\r\n" +
                          "Authorization: Bearer " + token + "\r\n";
    // A PUT or POST without a body still declares its length: UploadEmptyBody sends
    // Content-Length: 0, so the server sees a complete, empty form. A GET or DELETE without a body
    // gets neither header.
    if (!body.empty() || method == "POST" || method == "PUT") {
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n";
    }
    return request + "\r\n" + body;
}

TEST_P(BadRequests, AnswerAClear4xx) {
    TestServer server;
    auto client = server.Client();
    // The account exists even in the cases that send no token, because the last check needs one to
    // read the save with.
    const std::string token = SignUp(client, "ann@example.com");
    ASSERT_FALSE(token.empty());
    const BadCase& c = GetParam();
    const std::string answer =
        RawExchange(server.port(), Raw(c.method, c.target, c.body, c.withToken ? token : ""));
    EXPECT_EQ(RawStatus(answer), c.status) << answer.substr(0, 300);
    if (c.method != "HEAD") {
        const std::size_t start = answer.find("\r\n\r\n");
        // This has to stop the test: npos + 4 wraps round to 3, and the parser would be handed the
        // middle of the status line.
        ASSERT_NE(start, std::string::npos);
        const auto json = ParseJson(answer.substr(start + 4));
        ASSERT_TRUE(json) << answer;
        EXPECT_FALSE(Text(*json, "message").empty()) << answer;
    }
    // Nothing of it reached the account's save.
    EXPECT_EQ(Text(Json(client.Get("/cloud/saved?v=70", Bearer(token))), "uSave"), "");
}

// 300 + 12 = 312 characters, well formed apart from the length.
const std::string kHugeEmail = std::string(300, 'a') + "@example.com";
const std::string kSignUp = "/auth/signup?v=70";

// The password doubles as its own confirmation, so a mismatch can't be the reason for the refusal.
std::string SignUpWith(std::string_view name, std::string_view email, std::string_view password) {
    return FormBody({{"name", name},
                     {"email", email},
                     {"password", password},
                     {"password_confirmation", password}});
}

// Rows expect 400 for content, 404 for the path and 405 for the method. Some sit close to valid
// input: 70x begins with a good number, 99999999999999999999 is all digits but exceeds 64 bits,
// and /auth/login/ differs from a real path by its last slash.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BadRequests,
    ::testing::Values(
        BadCase{"BodyBadPercent", "PUT", "/cloud/save?v=70", "ver=70&save=%zz", true, 400},
        BadCase{"BodyPercentCut", "PUT", "/cloud/save?v=70", "ver=70&save=abc%4", true, 400},
        BadCase{"BodyInvalidUtf8", "PUT", "/cloud/save?v=70", "ver=70&save=%FF%FE", true, 400},
        BadCase{"BodyRawInvalidUtf8", "POST", kSignUp, "name=\xc3&email=a@b.cn", false, 400},
        BadCase{"QueryBadPercent", "GET", "/cloud/saved?v=70&x=%g", "", true, 400},
        BadCase{"VersionNotANumber", "GET", "/cloud/saved?v=seventy", "", true, 400},
        BadCase{"VersionTrailingJunk", "GET", "/cloud/saved?v=70x", "", true, 400},
        BadCase{"VersionEmpty", "GET", "/cloud/saved?v=", "", true, 400},
        BadCase{"VersionTooBig", "GET", "/cloud/saved?v=99999999999999999999", "", true, 400},
        BadCase{"VerNotANumber", "PUT", "/cloud/save?v=70", "ver=new&save=x", true, 400},
        BadCase{"VerMissing", "PUT", "/cloud/save?v=70", "save=x", true, 400},
        BadCase{"SaveMissing", "PUT", "/cloud/save?v=70", "ver=70", true, 400},
        BadCase{"UploadEmptyBody", "PUT", "/cloud/save?v=70", "", true, 400},
        BadCase{"SignUpNoConfirmation", "POST", kSignUp,
                FormBody({{"name", ""}, {"email", "b@example.com"}, {"password", "abcdef"}}), false,
                400},
        BadCase{"SignUpNoName", "POST", kSignUp,
                FormBody({{"email", "b@example.com"},
                          {"password", "abcdef"},
                          {"password_confirmation", "abcdef"}}),
                false, 400},
        BadCase{"LoginNoPassword", "POST", "/auth/login?v=70", "email=ann%40example.com", false,
                400},
        BadCase{"LoginNoEmail", "POST", "/auth/login?v=70", "password=secret-1", false, 400},
        BadCase{"HugeEmail", "POST", kSignUp, SignUpWith("", kHugeEmail, "abcdef"), false, 400},
        BadCase{"HugeName", "POST", kSignUp,
                SignUpWith(std::string(600, 'n'), "c@example.com", "abcdef"), false, 400},
        BadCase{"HugePassword", "POST", kSignUp,
                SignUpWith("", "c@example.com", std::string(5000, 'p')), false, 400},
        BadCase{"HugeLoginEmail", "POST", "/auth/login?v=70",
                FormBody({{"email", kHugeEmail}, {"password", "abcdef"}}), false, 400},
        BadCase{"UnknownPath", "GET", "/cloud/other?v=70", "", true, 404},
        BadCase{"RootPath", "GET", "/", "", true, 404},
        BadCase{"PathWithoutSlash", "GET", "/auth/login/?v=70", "", true, 404},
        BadCase{"GetSignUp", "GET", kSignUp, "", false, 405},
        BadCase{"PutLogin", "PUT", "/auth/login?v=70", "email=a", false, 405},
        BadCase{"PostQuery", "POST", "/cloud/saved?v=70", "", true, 405},
        BadCase{"GetUpload", "GET", "/cloud/save?v=70", "", true, 405},
        BadCase{"DeleteUpload", "DELETE", "/cloud/save?v=70", "", true, 405},
        BadCase{"PatchUpload", "PATCH", "/cloud/save?v=70", "ver=1&save=x", true, 405}),
    qm::test::CaseName());

// The empty token would earn a 401 if it were looked at, so the 405 shows that the method is
// judged first. HTTP asks a 405 to list the permitted methods in Allow.
TEST(Malformed, WrongMethodNamesTheRightOne) {
    TestServer server;
    auto client = server.Client();
    const auto r = client.Get("/cloud/save?v=70", Bearer(""));
    ASSERT_EQ(StatusOf(r), 405);
    EXPECT_EQ(r->get_header_value("Allow"), "PUT");
}

TEST(Malformed, GarbledRequestLineIsA400WithAMessage) {
    TestServer server;
    // httplib answers it and then waits out its keep-alive before closing.
    const std::string answer = RawExchange(server.port(), "HELLO\r\n\r\n");
    EXPECT_EQ(RawStatus(answer), 400) << answer;
    const std::size_t start = answer.find("\r\n\r\n");
    ASSERT_NE(start, std::string::npos);
    const auto json = ParseJson(answer.substr(start + 4));
    ASSERT_TRUE(json) << answer;
    EXPECT_FALSE(Text(*json, "message").empty());
}

// The boundary and Content-Length match the body, so the request is well framed and gets its 400
// for what it carries, not for a cut or a wrong length.
TEST(Malformed, MultipartBodyIsRefused) {
    TestServer server;
    const std::string body =
        "--xx\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\na\r\n--xx--\r\n";
    const std::string request =
        "POST /auth/signup?v=70 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
        "Content-Type: multipart/form-data; boundary=xx\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    EXPECT_EQ(RawStatus(RawExchange(server.port(), request)), 400);
}

// The 15 bytes sent, ver=70&save=cut, would parse as a complete form. The declared length of 100
// is what shows that 85 are still to come, so storing them would save a truncated text.
TEST(Malformed, BodyShorterThanDeclaredIsNotStored) {
    TestServer server;
    auto client = server.Client();
    const std::string token = SignUp(client, "ann@example.com");
    const std::string request =
        "PUT /cloud/save?v=70 HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
        "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\n"
        "ver=70&save=cut";
    const int status = RawStatus(RawExchange(server.port(), request, true));
    EXPECT_TRUE(status == 400 || status == -1) << status;
    EXPECT_EQ(Text(Json(client.Get("/cloud/saved?v=70", Bearer(token))), "uSave"), "");
}

// A chunked request declares no total length, so the limit has to be applied to the bytes as they
// arrive. The two chunks hold 3012 and 3000 bytes: each fits into 4096, their sum of 6012 does
// not.
TEST(Malformed, ChunkedUploadOverTheLimitIs413) {
    ApiOptions options = TestOptions();
    options.maxBody = 4096;
    TestServer server(options);
    auto client = server.Client();
    const std::string token = SignUp(client, "ann@example.com");
    std::string chunk = "ver=70&save=" + std::string(3000, 'a');
    std::string request =
        "PUT /cloud/save?v=70 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
        "Authorization: Bearer " +
        token +
        "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 2; ++i) {
        // The size line is hexadecimal: 3012 gives bc4 and 3000 gives bb8, which with CRLF and the
        // final zero byte fit in 16.
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        request += size + chunk + "\r\n";
        // The second chunk carries on the save value, so it starts without a field name.
        chunk = std::string(3000, 'b');
    }
    request += "0\r\n\r\n";
    EXPECT_EQ(RawStatus(RawExchange(server.port(), request)), 413);
    EXPECT_EQ(Text(Json(client.Get("/cloud/saved?v=70", Bearer(token))), "uSave"), "");
}

}  // namespace
}  // namespace qm::server::test
