/*
 * Runs a real server for each test and talks to it over HTTP as the game would: sign up, log in,
 * upload a save and read it back. Sign-up and login each answer with a token, and the later
 * requests carry it to say whose save is meant. The tests pin the exact fields of each answer,
 * that accounts stay separate, and how large an upload may be.
 */
#include <gtest/gtest.h>

#include <regex>

#include "server_fixture.h"

namespace qm::server::test {
namespace {

// Used with regex_match, which must cover the whole string: exactly 64 lower-case hex digits and
// nothing around them.
const std::regex kTokenShape("[0-9a-f]{64}");

// Lists the keys in the order they were sent, so comparing the result checks the fields' order as
// well as that none is missing or added.
std::vector<std::string> Keys(const JsonValue& json) {
    std::vector<std::string> keys;
    for (const auto& member : json.members)
        keys.push_back(member.key);
    return keys;
}

// Shared by the "extra" part of a login and by the answer of /cloud/saved, which must have the
// same shape.
const std::vector<std::string> kExtraFields = {
    "ver", "name", "point", "status", "signing", "heroCold", "renameCold", "uSave", "updatedTime"};

TEST(Endpoints, SignUpLoginUploadAndQuery) {
    TestServer server;
    auto client = server.Client();

    // An empty name and an untidy e-mail on purpose: the name is replaced by a default, and the
    // address must still match at login in another spelling.
    const auto signup = client.Post("/auth/signup?v=70", Bearer(""),
                                    FormBody({{"name", ""},
                                              {"email", " Ann@Example.COM "},
                                              {"password", "secret-1"},
                                              {"password_confirmation", "secret-1"}}),
                                    kForm);
    ASSERT_EQ(StatusOf(signup), 200) << signup->body;
    const JsonValue registered = Json(signup);
    EXPECT_EQ(Keys(registered), (std::vector<std::string>{"id", "name", "api_token"}));
    EXPECT_EQ(Text(registered, "name"), "佚名");
    EXPECT_TRUE(std::regex_match(Text(registered, "api_token"), kTokenShape));

    // The e-mail was trimmed and lower-cased at sign-up and is again at login.
    const auto login = Login(client, "ANN@example.com");
    ASSERT_EQ(StatusOf(login), 200) << login->body;
    const JsonValue account = Json(login);
    EXPECT_EQ(Keys(account), (std::vector<std::string>{"user", "extra"}));
    const JsonValue& user = *account.Find("user");
    EXPECT_EQ(Keys(user), (std::vector<std::string>{"id", "point", "name", "api_token"}));
    // The same id shows that the login found the account just made, although the e-mail was typed
    // in different case.
    EXPECT_EQ(Number(user, "id"), Number(registered, "id"));
    EXPECT_EQ(Number(user, "point"), "0");
    EXPECT_EQ(Text(user, "name"), "佚名");
    const std::string token = Text(user, "api_token");
    EXPECT_TRUE(std::regex_match(token, kTokenShape));
    // Login hands out a new token. The one from sign-up goes on working, as the first upload below
    // shows.
    EXPECT_NE(token, Text(registered, "api_token"));
    const JsonValue& extra = *account.Find("extra");
    EXPECT_EQ(Keys(extra), kExtraFields);
    EXPECT_EQ(Number(extra, "ver"), "0");
    // Before the first upload the save and its time are empty strings, and the version is 0; the
    // fields themselves are still sent.
    EXPECT_EQ(Text(extra, "uSave"), "");
    EXPECT_EQ(Text(extra, "updatedTime"), "");

    // The last upload wins, whichever of the account's tokens sent it.
    for (const auto& [sender, save, ver] :
         {std::tuple{Text(registered, "api_token"), "{\"first\":1}", "69"},
          std::tuple{token, "{\"second\":\"二\"}", "70"}}) {
        // The first pass uses the sign-up token with version 69, the second the login token with
        // version 70. Both write to one record, so only the second save remains.
        const auto put = Upload(client, sender, save, ver);
        ASSERT_EQ(StatusOf(put), 200);
        EXPECT_EQ(put->body, "1");
        EXPECT_EQ(put->get_header_value("Content-Type"), "text/plain");
    }

    const auto saved = client.Get("/cloud/saved?v=70", Bearer(token));
    ASSERT_EQ(StatusOf(saved), 200) << saved->body;
    const JsonValue record = Json(saved);
    EXPECT_EQ(Keys(record), kExtraFields);
    EXPECT_EQ(Number(record, "ver"), "70");
    EXPECT_EQ(Text(record, "uSave"), "{\"second\":\"二\"}");
    EXPECT_EQ(Text(record, "name"), "佚名");
    EXPECT_TRUE(std::regex_match(Text(record, "updatedTime"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));

    // A later login brings the stored save along, so a client gets it without a separate query.
    const JsonValue again = Json(Login(client, "ann@example.com"));
    ASSERT_NE(again.Find("extra"), nullptr);
    EXPECT_EQ(Text(*again.Find("extra"), "uSave"), "{\"second\":\"二\"}");
    EXPECT_EQ(Number(*again.Find("extra"), "ver"), "70");
}

TEST(Endpoints, ANameGivenAtSignUpIsKept) {
    TestServer server;
    auto client = server.Client();
    const auto signup = client.Post("/auth/signup?v=70", Bearer(""),
                                    FormBody({{"name", "小明"},
                                              {"email", "ming@example.com"},
                                              {"password", "secret-1"},
                                              {"password_confirmation", "secret-1"}}),
                                    kForm);
    ASSERT_EQ(StatusOf(signup), 200);
    EXPECT_EQ(Text(Json(signup), "name"), "小明");
    // Asks again with the token, to see that the name was stored and not merely echoed in the
    // sign-up answer.
    const auto saved = client.Get("/cloud/saved?v=70", Bearer(Text(Json(signup), "api_token")));
    EXPECT_EQ(Text(Json(saved), "name"), "小明");
}

TEST(Endpoints, AccountsKeepTheirOwnSaves) {
    TestServer server;
    auto client = server.Client();
    const std::string ann = SignUp(client, "ann@example.com");
    const std::string bob = SignUp(client, "bob@example.com");
    ASSERT_EQ(StatusOf(Upload(client, ann, "ann's city")), 200);
    // Bob is asked first and must get an empty save, although Ann's has just been stored.
    EXPECT_EQ(Text(Json(client.Get("/cloud/saved?v=70", Bearer(bob))), "uSave"), "");
    EXPECT_EQ(Text(Json(client.Get("/cloud/saved?v=70", Bearer(ann))), "uSave"), "ann's city");
}

// A debug city's save is a few hundred KB once URL-encoded, far past httplib's own form limit.
class LargeUpload : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LargeUpload, ArrivesWhole) {
    TestServer server;
    auto client = server.Client();
    const std::string token = SignUp(client, "big@example.com");
    // Sized by its URL-encoded form, which is what has to get through.
    const std::string piece = "{\"name\":\"城\",\"n\":12345},";
    std::string save;
    // The division rounds down, so the encoded save falls short of the nominal size by less than
    // one piece.
    for (std::size_t i = 0; i < GetParam() / Encode(piece).size(); ++i)
        save += piece;
    const auto put = Upload(client, token, save);
    // The result is empty if the connection failed, so the message tests it before reading the
    // body.
    ASSERT_EQ(StatusOf(put), 200) << (put ? put->body : "no answer");
    EXPECT_EQ(put->body, "1");
    // Compares the full text, which would also catch a save that was accepted but cut short.
    EXPECT_EQ(Text(Json(client.Get("/cloud/saved?v=70", Bearer(token))), "uSave"), save);
}

// Named by size in thousands of bytes, for example 450'000 becomes "450KB".
INSTANTIATE_TEST_SUITE_P(Endpoints, LargeUpload,
                         ::testing::Values(std::size_t{300'000}, std::size_t{450'000},
                                           std::size_t{600'000}),
                         [](const auto& p) { return std::to_string(p.param / 1000) + "KB"; });

TEST(Endpoints, BodyLimitIsInclusive) {
    ApiOptions options = TestOptions();
    // A small limit lets the test hit the boundary exactly with a short body.
    options.maxBody = 10'000;
    TestServer server(options);
    auto client = server.Client();
    const std::string token = SignUp(client, "limit@example.com");
    const std::string head = "ver=70&save=";
    // The limit counts the whole body, field names included: the head takes 12 bytes, so 9,988
    // letters fill it to exactly 10,000.
    const std::string fits = head + std::string(options.maxBody - head.size(), 'a');
    ASSERT_EQ(StatusOf(client.Put("/cloud/save?v=70", Bearer(token), fits, kForm)), 200);

    // One byte more, 10,001 in all, is refused, and the message must name the limit.
    const auto over = client.Put("/cloud/save?v=70", Bearer(token), fits + "b", kForm);
    ASSERT_EQ(StatusOf(over), 413);
    EXPECT_NE(MessageOf(over).find("10000"), std::string::npos) << MessageOf(over);
    // The refused upload changed nothing.
    auto fresh = server.Client();
    // The refused body differs from the stored one only by its final "b", so an exact comparison
    // is needed to tell them apart.
    EXPECT_EQ(Text(Json(fresh.Get("/cloud/saved?v=70", Bearer(token))), "uSave"),
              fits.substr(head.size()));
}

TEST(Endpoints, DefaultBodyLimitIsOneMebibyte) {
    TestServer server;
    auto client = server.Client();
    const std::string token = SignUp(client, "mib@example.com");
    // The value alone is exactly 1,048,576 bytes; the 12 bytes before it push the body over the
    // limit.
    const std::string body = "ver=70&save=" + std::string(1048576, 'a');
    const auto over = client.Put("/cloud/save?v=70", Bearer(token), body, kForm);
    EXPECT_EQ(StatusOf(over), 413);
}

}  // namespace
}  // namespace qm::server::test
