/*
 * Runs the HTTP client against servers on the loopback address and checks both ends: what arrives
 * at the server and what the request object reports afterwards. A request is made as a shared
 * pointer, handed to Send, driven by repeated calls of Poll until isDone holds, and then read. The
 * cases keep two kinds of failure apart: a network error, where no usable answer came, and an HTTP
 * error, where the status and the body can still be read. Form encoding is checked from a table,
 * without a connection.
 */
#include "ui/http.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/fake_server.h"

namespace qm::ui {
namespace {

using test::FakeServer;

// Polls as the frames would, until the request is done (or far too long has passed).
void Wait(Http& http, const HttpRequest& request) {
    // A steady clock, so a change of the system time can neither cut the wait short nor stretch
    // it.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < give_up) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal failure inside a helper returns from the helper alone; the calling test carries on
    // with its own checks.
    ASSERT_TRUE(request.isDone()) << request.url;
}

// The request is shared because the test reads its result after handing it to Send. X-Probe is
// there for Sent to find at the server.
std::shared_ptr<HttpRequest> Request(const std::string& method, const std::string& url) {
    auto r = std::make_shared<HttpRequest>(method, url);
    r->headers.emplace_back("X-Probe", "yes");
    return r;
}

struct SentCase {
    const char* name;
    const char* method;
    // Tells no body at all (nullopt) from a body of zero bytes, which EmptyPost sends.
    std::optional<std::string> body;
};

class Sent : public ::testing::TestWithParam<SentCase> {};

TEST_P(Sent, MethodBodyAndHeadersArriveAsGiven) {
    const SentCase& c = GetParam();
    FakeServer server;
    server.Answer("/thing", FakeServer::With(200, "answer body"));
    Http http;
    // The answer is registered by path alone, so "/thing" also serves "/thing?v=70". The server's
    // url() ends in a slash, which is why none is added here.
    auto r = Request(c.method, server.url() + "thing?v=70");
    r->body = c.body;
    http.Send(r);
    Wait(http, *r);
    EXPECT_FALSE(r->isNetworkError()) << r->error();
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "answer body");
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, c.method);
    EXPECT_EQ(got[0].target, "/thing?v=70");
    EXPECT_EQ(got[0].Header("X-Probe"), "yes");
    // Libcurl can add "Expect: 100-continue" to an upload on its own, and sends in chunks when it
    // has no length to announce. Neither may show at the server.
    EXPECT_FALSE(got[0].Has("Expect"));
    EXPECT_FALSE(got[0].Has("Transfer-Encoding"));
    // Asks whether a body was given, not whether it has content: EmptyPost comes this way too and
    // must announce a Content-Length of 0.
    if (c.body) {
        EXPECT_EQ(got[0].body, *c.body);
        EXPECT_EQ(got[0].Header("Content-Length"), std::to_string(c.body->size()));
        // No type is made up for a body that names none.
        EXPECT_FALSE(got[0].Has("Content-Type"));
    } else {
        EXPECT_EQ(got[0].body, "");
    }
}

// These bodies are already percent-encoded, so they must arrive byte for byte, with no percent
// sign escaped a second time.
INSTANTIATE_TEST_SUITE_P(Http, Sent,
                         ::testing::Values(SentCase{"Get", "GET", std::nullopt},
                                           SentCase{"Post", "POST", std::string("a=1&b=%E4%BD%A0")},
                                           SentCase{"Put", "PUT",
                                                    std::string("ver=70&save=%7B%7D")},
                                           SentCase{"EmptyPost", "POST", std::string()}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Http, ALargeFormBodyGoesOutWholeWithItsLength) {
    FakeServer server;
    Http http;
    // The letter q needs no escaping, so the expected body is a plain concatenation: 12 bytes of
    // "ver=70&save=" and 307200 of the value, 307212 in all.
    const std::string save(300 * 1024, 'q');
    auto r = Request("PUT", server.url() + "cloud/save");
    r->headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    r->body = EncodeForm({{"ver", "70"}, {"save", save}});
    http.Send(r);
    Wait(http, *r);
    // No answer was registered for this path, so the check leans on the fake server's default of
    // 200.
    EXPECT_EQ(r->responseCode(), 200) << r->error();
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, "ver=70&save=" + save);
    EXPECT_EQ(got[0].Header("Content-Length"), std::to_string(r->body->size()));
    EXPECT_EQ(got[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(got[0].Has("Expect"));
    EXPECT_FALSE(got[0].Has("Transfer-Encoding"));
}

TEST(Http, ARedirectIsNotFollowed) {
    FakeServer server;
    server.Answer("/moved", FakeServer::With(302, "gone", 0, "/target"));
    Http http;
    auto r = Request("GET", server.url() + "moved");
    http.Send(r);
    Wait(http, *r);
    EXPECT_EQ(r->responseCode(), 302);
    EXPECT_EQ(r->text(), "gone");
    const auto got = server.received();
    // A followed redirect would leave a second request here, and the text would no longer be
    // "gone".
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/moved");
}

struct StatusCase {
    const char* name;
    int status;
    const char* line;
};

class StatusError : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusError, ReadsAsTheStatusLineAndKeepsTheBody) {
    FakeServer server;
    server.Answer("/x", FakeServer::With(GetParam().status, R"({"message":"不行"})"));
    Http http;
    auto r = Request("POST", server.url() + "x");
    r->body = "a=1";
    http.Send(r);
    Wait(http, *r);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_EQ(r->responseCode(), GetParam().status);
    // Two texts stay apart: error() reads as protocol, code and reason phrase, while the message
    // the server wrote in its body is left untouched in text().
    EXPECT_EQ(r->error(), GetParam().line);
    EXPECT_EQ(r->text(), R"({"message":"不行"})");
}

INSTANTIATE_TEST_SUITE_P(
    Http, StatusError,
    ::testing::Values(StatusCase{"Unauthorized", 401, "HTTP/1.1 401 Unauthorized"},
                      StatusCase{"Forbidden", 403, "HTTP/1.1 403 Forbidden"},
                      StatusCase{"Upgrade", 426, "HTTP/1.1 426 Upgrade Required"},
                      StatusCase{"ServerError", 500, "HTTP/1.1 500 Internal Server Error"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Http, ARefusedConnectionIsANetworkErrorWithLibcurlsText) {
    Http http;
    auto r = Request("GET", "http://127.0.0.1:" + std::to_string(FakeServer::ClosedPort()) + "/");
    http.Send(r);
    Wait(http, *r);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    // The first letter is left out so that both "Connect" and "connect" match, however libcurl
    // words it.
    EXPECT_NE(r->error().find("onnect"), std::string::npos) << r->error();
}

TEST(Http, ASlowAnswerTimesOutAfterTheRequestsTimeout) {
    FakeServer server;
    server.Answer("/slow", FakeServer::With(200, "late", 3));
    Http http;
    auto r = Request("GET", server.url() + "slow");
    // Far below the answer's delay and the ten seconds in Wait, so it is the request's own limit
    // that ends it.
    r->timeoutSeconds = 0.3f;
    http.Send(r);
    Wait(http, *r);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");
}

// A certificate for 127.0.0.1 that signs itself, made for the test.
struct SelfSigned {
    // Members are initialised in the order they are declared, so key and certificate both exist
    // before the constructor's body fills them in.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SelfSigned() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so the dates give no ground for refusing it.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-issued. The
        // signature covers the fields set above, so signing has to come last.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    // A copy would free the same key and certificate a second time.
    SelfSigned(const SelfSigned&) = delete;
    SelfSigned& operator=(const SelfSigned&) = delete;
};

TEST(Http, HttpsRefusesACertificateNobodyVouchesFor) {
    SelfSigned made;
    httplib::SSLServer server(made.cert, made.key);
    // This assertion stands before the thread starts: returning from the test with a thread still
    // joinable would end the whole program.
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("answer", "text/plain");
    });
    // Binding first makes the port known before the thread begins to listen.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto r = Request("GET", "https://127.0.0.1:" + std::to_string(port) + "/");
    {
        // The client lives in a block of its own, so it is gone before the server is stopped and
        // its thread joined.
        Http http;
        http.Send(r);
        Wait(http, *r);
    }
    server.stop();
    thread.join();
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");
}

TEST(Http, AnAnswerTooLargeToKeepIsCutOff) {
    FakeServer server;
    // One byte over the limit, 16777217, against exactly 16777216 for the other: the limit itself
    // is still allowed.
    server.Answer("/huge", FakeServer::With(200, std::string((16 << 20) + 1, 'x')));
    server.Answer("/large", FakeServer::With(200, std::string(16 << 20, 'y')));
    Http http;
    auto huge = Request("GET", server.url() + "huge");
    auto large = Request("GET", server.url() + "large");
    // Both are under way together, so cutting one off must not disturb the other.
    http.Send(huge);
    http.Send(large);
    Wait(http, *huge);
    Wait(http, *large);
    EXPECT_TRUE(huge->isNetworkError());
    EXPECT_EQ(huge->error(), "the answer is larger than 16 MiB");
    EXPECT_EQ(huge->text(), "");
    EXPECT_FALSE(large->isNetworkError()) << large->error();
    EXPECT_EQ(large->text().size(), std::size_t{16} << 20);
}

TEST(Http, ABadAddressIsANetworkError) {
    Http http;
    // No address at all, a scheme that is not HTTP, and a URL without a host. The failure is
    // reported through the request, like that of a connection.
    for (const char* url : {"", "ftp://127.0.0.1/", "http://"}) {
        auto r = Request("GET", url);
        http.Send(r);
        Wait(http, *r);
        EXPECT_TRUE(r->isNetworkError()) << url;
        EXPECT_FALSE(r->error().empty()) << url;
    }
}

TEST(Http, ARequestSentTwiceWhileUnderWayGoesOnce) {
    FakeServer server;
    Http http;
    auto r = Request("POST", server.url() + "once");
    r->body = "a=1";
    http.Send(r);
    http.Send(r);
    // Checked before any Poll: the second Send must not have added a transfer.
    EXPECT_EQ(http.running(), 1u);
    Wait(http, *r);
    EXPECT_EQ(r->responseCode(), 200) << r->error();
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(Http, ADroppedRequestStillFinishes) {
    FakeServer server;
    Http http;
    auto kept = Request("GET", server.url() + "b");
    // The test keeps no pointer to this request, so the client has to keep it alive until it
    // finishes.
    http.Send(Request("POST", server.url() + "a"));
    http.Send(kept);
    Wait(http, *kept);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The wait for the kept request says nothing about the dropped one, so polling goes on until
    // none is running.
    while (http.running() > 0 && std::chrono::steady_clock::now() < give_up)
        http.Poll();
    EXPECT_EQ(http.running(), 0u);
    EXPECT_EQ(server.received().size(), 2u);
}

TEST(Http, ClosingCutsOffWhatIsUnderWay) {
    FakeServer server;
    server.Answer("/slow", FakeServer::With(200, "late", 2));
    auto r = Request("GET", server.url() + "slow");
    {
        Http http;
        http.Send(r);
        http.Poll();
    }
    // Destroying the client finishes the request with an error, so whoever still holds it and
    // watches isDone is not left waiting.
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_FALSE(r->error().empty());
}

struct FormCase {
    const char* name;
    HttpForm form;
    const char* encoded;
};

class Form : public ::testing::TestWithParam<FormCase> {};

TEST_P(Form, EncodesAsAUrlEncodedForm) {
    EXPECT_EQ(EncodeForm(GetParam().form), GetParam().encoded);
}

// A space becomes a plus, so a real plus must be written %2B. Text is escaped byte by byte: two
// Chinese characters are six bytes in UTF-8 and give six escapes. Names are escaped like values.
INSTANTIATE_TEST_SUITE_P(
    Http, Form,
    ::testing::Values(
        FormCase{"Empty", {}, ""},
        FormCase{"InOrder", {{"email", "a@b.cn"}, {"service", "2"}}, "email=a%40b.cn&service=2"},
        FormCase{"SpacesAsPlus", {{"name", "a b"}}, "name=a+b"},
        FormCase{"Utf8", {{"name", "佚名"}}, "name=%E4%BD%9A%E5%90%8D"},
        FormCase{"Reserved", {{"k&=", "+%?/\n"}}, "k%26%3D=%2B%25%3F%2F%0A"},
        FormCase{"Unreserved", {{"a", "Az09-._*"}}, "a=Az09-._*"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qm::ui
