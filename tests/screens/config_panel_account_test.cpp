// The settings panel's account requests against a scripted server on a loopback port:
// sign-up, login, the upload and the cloud load, the sign-up's guard, and failures that
// change nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "screens/config_panel.h"
#include "screens/settings_world.h"
#include "support/case_name.h"
#include "support/fake_server.h"
#include "ui/http.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using test::FakeServer;
using test::PrintTo;

// Fixture for the requests: a test scripts an answer for a path, opens the panel with siteURL
// pointing at the scripted server, fills the fields, presses a control and lets RunUntil wait for
// the outcome. What was sent is then read from the server, and what changed from the settings, the
// labels and the log.
class Account : public test::SettingsWorld {
protected:
    // The game goes first: its open connections would hold the server's stop.
    void TearDown() override {
        // Members of this class are destroyed before those of its base, so without this reset the
        // server would stop while the world still lived. The world goes before the driver because
        // a game world is built on one.
        world.reset();
        driver.reset();
    }
    // The scene with the panel open, talking to the scripted server.
    void OpenAt(const std::string& scene) {
        Start(scene);
        // Set after Start, which provides the world these settings belong to, and before the panel
        // opens.
        Config().siteURL = server.url();
        world->backend.timeoutSeconds = 5;
        Open();
    }
    // The panel must be open on its sign page. Each click gives the field the focus that the
    // typing after it needs.
    void Fill(const std::string& email, const std::string& password) {
        d().Click("ConfigEmail");
        d().Type(email);
        d().Click("ConfigPassword");
        d().Type(password);
    }
    // The sign-up control is hidden until the switch is clicked. The switch toggles, so a second
    // call on the same open page would go back to login.
    void PressSignUp() {
        d().Click("ConfigConvertSign");  // the page opens on login
        d().Click("ConfigSignUp");
    }
    // Counts what has reached the server so far, so a test waits for the outcome before it expects
    // a number.
    std::size_t Sent() const { return server.received().size(); }
    // No line of the developer log holds the text.
    bool Logged(const std::string& secret) const {
        for (const auto& [level, text] : log.lines) {
            if (text.find(secret) != std::string::npos) return true;
        }
        // Reached only when no line contains the text; a test that guards a secret therefore
        // expects false.
        return false;
    }

    FakeServer server;
};

// One answer to the same sign-up and what must come of it. nameText is the whole label, built from
// username and id: 佚名 and 7 give "昵称：佚名 (ID: 7)".
struct SignUpCase {
    const char* name;
    const char* answer;
    const char* nameText;
    const char* username;
    int id;
};

// The request sends the name 佚名 in both cases, so the second shows that the name in the answer
// wins over the one sent. Both carry the same token, which lets the test compare with a literal.
const SignUpCase kSignUpCases[] = {
    {"Anonymous", R"({"id":7,"name":"佚名","api_token":"tok-7"})", "昵称：佚名 (ID: 7)", "佚名", 7},
    {"TheServersName", R"({"id":8,"name":"山中人","api_token":"tok-7"})", "昵称：山中人 (ID: 8)",
     "山中人", 8},
};

class SignUpAnswer : public Account, public ::testing::WithParamInterface<SignUpCase> {};

TEST_P(SignUpAnswer, FillsTheLabelsAndTheSettings) {
    const SignUpCase& c = GetParam();
    server.Answer("/auth/signup", FakeServer::With(200, c.answer));
    OpenAt("Main");
    Config().point = 55;  // an earlier account's points do not carry over
    Fill("li bai@tang.cn", "moon light");
    PressSignUp();
    // No one is logged in at the start, so a token that is no longer empty means the answer has
    // been taken in.
    RunUntil([&] { return !Config().userToken.empty(); });

    ASSERT_EQ(Sent(), 1u);
    const FakeServer::Received sent = server.received()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/auth/signup?v=70");
    // The blank typed into the email is gone, while the one in the password is kept. The password
    // goes out twice, though it is typed once.
    EXPECT_EQ(sent.body, ui::EncodeForm({{"name", "佚名"},
                                         {"email", "libai@tang.cn"},
                                         {"password", "moon light"},
                                         {"password_confirmation", "moon light"}}));
    EXPECT_EQ(Config().userToken, "tok-7");
    EXPECT_EQ(Config().username, c.username);
    EXPECT_EQ(Config().userID, c.id);
    // The answer has no points and 55 was set before, so the zero can only come from the sign-up
    // itself.
    EXPECT_EQ(Config().point, 0);
    EXPECT_EQ(d().Text("ConfigName"), c.nameText);
    EXPECT_EQ(d().Text("ConfigPoint"), "碎星：0");
    EXPECT_TRUE(Shown("ConfigUserPanel"));
    EXPECT_FALSE(Shown("ConfigSignPanel"));
    EXPECT_FALSE(Panel().inAsync);
    EXPECT_EQ(AlertTitle(), "");

    // The settings are written with a delay, so the file is read only after that delay has passed.
    PassDeferredSave();
    Result<ConfigData> stored = ReadSettingsFile(world->data->settingsFile());
    ASSERT_TRUE(stored) << stored.message();
    EXPECT_EQ(stored->userToken, "tok-7");
    EXPECT_EQ(stored->userID, c.id);
    EXPECT_FALSE(Logged("moon light"));
    EXPECT_FALSE(Logged("tok-7"));
}

INSTANTIATE_TEST_SUITE_P(Answers, SignUpAnswer, ::testing::ValuesIn(kSignUpCases),
                         test::CaseName{});

TEST_F(Account, SignUpPressedTwiceQuicklySendsOneRequest) {
    server.Answer("/auth/signup",
                  FakeServer::With(200, R"({"id":7,"name":"佚名","api_token":"t"})", 0.3));
    OpenAt("Main");
    Fill("a@b.cn", "secret");
    PressSignUp();
    // The first request must still be open here, or the second press would not test the guard.
    EXPECT_TRUE(Panel().inAsync);
    // Goes straight to the handler, past any state of the control, so only inAsync can hold this
    // request back.
    Panel().OnClickRequest("sign-up");
    d().Frame();
    RunUntil([&] { return !Panel().inAsync; });
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(Config().userToken, "t");
    // Once it is over the guard is down again.
    Panel().OnClickRequest("sign-up");
    // The press raises inAsync before it returns, so this wait cannot end before the second
    // request is over.
    RunUntil([&] { return !Panel().inAsync; });
    EXPECT_EQ(Sent(), 2u);
}

TEST_F(Account, LoginNamesTheIdPlainlyUntilTheNextOpening) {
    // uSave is JSON held as a string inside the answer: one parse leaves the text {"money":1},
    // which is stored as it is in cloudSave, with 65 as its version.
    server.Answer(
        "/auth/login",
        FakeServer::With(200, R"({"user":{"id":9,"point":31,"name":"老王","api_token":"tk"},
                                  "extra":{"ver":65,"name":"","uSave":"{\"money\":1}"}})"));
    OpenAt("City");
    Fill("wang@shan.cn", "pass word");
    Panel().inAsync = true;  // a sign-up under way: the first to finish clears it
    // Login goes ahead with the guard up; only a sign-up is held back by it.
    d().Click("ConfigLogin");
    RunUntil([&] { return !Config().userToken.empty(); });

    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(server.received()[0].target, "/auth/login?v=70");
    // Form encoding turns @ into %40 and a blank into a plus sign. A service field goes along with
    // the two typed ones.
    EXPECT_EQ(server.received()[0].body, "email=wang%40shan.cn&password=pass+word&service=2");
    EXPECT_EQ(Config().userToken, "tk");
    EXPECT_EQ(Config().username, "老王");
    EXPECT_EQ(Config().userID, 9);
    EXPECT_EQ(Config().point, 31);
    EXPECT_EQ(Config().cloudSave, R"({"money":1})");
    EXPECT_EQ(Config().cloudSaveVer, 65);
    // The login writes the label without "ID: ", while opening the panel builds it with that
    // prefix. Both forms are expected, so the two places must not be merged unnoticed.
    EXPECT_EQ(d().Text("ConfigName"), "昵称：老王 (9)");
    EXPECT_EQ(d().Text("ConfigPoint"), "碎星：31");
    EXPECT_TRUE(Shown("ConfigUserPanel"));
    EXPECT_FALSE(Shown("ConfigSignPanel"));
    EXPECT_FALSE(Panel().inAsync);
    EXPECT_FALSE(Logged("pass word"));

    d().Click("ConfigClose");
    Open();
    EXPECT_EQ(d().Text("ConfigName"), "昵称：老王 (ID: 9)");
    PassDeferredSave();
    Result<ConfigData> stored = ReadSettingsFile(world->data->settingsFile());
    ASSERT_TRUE(stored) << stored.message();
    EXPECT_EQ(stored->userToken, "tk");
    EXPECT_EQ(stored->cloudSave, R"({"money":1})");
}

struct UploadCase {
    const char* name;
    const char* body;
    const char* info;
};

// Every answer has status 200, so the body alone decides. "1\n" and "1 " would pass if the body
// were trimmed or read as a number; the comparison has to be with the exact text.
const UploadCase kUploadCases[] = {
    {"ExactlyOne", "1", "存档上传成功"},    {"OneAndALineBreak", "1\n", "存档上传失败"},
    {"OneAndABlank", "1 ", "存档上传失败"}, {"Zero", "0", "存档上传失败"},
    {"Nothing", "", "存档上传失败"},
};

class Upload : public Account, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(Upload, OnlyABodyOfExactlyOneIsASuccess) {
    const UploadCase& c = GetParam();
    server.Answer("/cloud/save", FakeServer::With(200, c.body));
    // OpenAt is not used here, because the login has to come between the start and the opening for
    // the panel to show the upload control.
    Start("City");
    LogIn("旅人", 3, 0);
    Config().siteURL = server.url();
    Open();
    // Changed after the panel opened: the upload has to take the city as it is at the click, not
    // as it was at the opening.
    world->data->Save.resource["money"] = 4321;
    // Raised by hand to show that the end of an upload lowers it too.
    Panel().inAsync = true;
    d().Click("ConfigUpload");
    RunUntil([&] { return !AlertTitle().empty(); });

    ASSERT_EQ(Sent(), 1u);
    const FakeServer::Received sent = server.received()[0];
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.target, "/cloud/save?v=70");
    EXPECT_EQ(sent.Header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(sent.body,
              ui::EncodeForm({{"ver", "70"}, {"save", CityText(world->data->Save, false)}}));
    d().Shot(std::string("config-upload-") + c.name);
    EXPECT_EQ(AlertTitle(), "提醒");
    EXPECT_EQ(AlertInfo(), c.info);
    EXPECT_FALSE(Panel().inAsync);
}

INSTANTIATE_TEST_SUITE_P(Answers, Upload, ::testing::ValuesIn(kUploadCases), test::CaseName{});

// On the title the city in memory is not the player's: the city file is what goes up.
TEST_F(Account, AnUploadFromTheTitleSendsTheCityFile) {
    server.Answer("/cloud/save", FakeServer::With(200, "1"));
    Start("Main");
    // A separate city, so that its 8765 is in the file but not in the city the title holds in
    // memory.
    SaveData city(world->data->services());
    city.resource["money"] = 8765;
    ASSERT_TRUE(WriteCityFile(world->data->cityFile(), city, false));
    LogIn("旅人", 3, 0);
    Config().siteURL = server.url();
    Open();
    d().Click("ConfigUpload");
    RunUntil([&] { return !AlertTitle().empty(); });
    EXPECT_EQ(AlertInfo(), "存档上传成功");
    ASSERT_EQ(Sent(), 1u);
    // Comparing with the city in memory works because the upload reads the file into it first; the
    // check of 8765 below confirms that the file's city is there.
    EXPECT_EQ(server.received()[0].body,
              ui::EncodeForm({{"ver", "70"}, {"save", CityText(world->data->Save, false)}}));
    EXPECT_FLOAT_EQ(world->data->Save.resource.get("money"), 8765);
}

// No answer is scripted, since the upload must stop at reading the file. The guard is lowered on
// this early way out as well, and the file keeps its bytes.
TEST_F(Account, AnUploadFromTheTitleWithAnUnreadableCityFileSendsNothing) {
    Start("Main");
    ASSERT_TRUE(WriteFileAtomic(world->data->cityFile(), "not a city", FileAccess::Shared));
    LogIn("旅人", 3, 0);
    Config().siteURL = server.url();
    Open();
    Panel().inAsync = true;
    d().Click("ConfigUpload");
    d().Frame(3);
    EXPECT_EQ(AlertTitle(), "存档无法使用");
    EXPECT_EQ(Sent(), 0u);
    EXPECT_FALSE(Panel().inAsync);
    Result<std::string> kept = ReadFileBytes(world->data->cityFile());
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, "not a city");
}

TEST_F(Account, TheCloudLoadAsksForTheCloudSave) {
    server.Answer("/cloud/saved", FakeServer::With(200, R"({"ver":70,"name":"旅人","uSave":""})"));
    Start("City");
    LogIn("旅人", 3, 0);
    Config().siteURL = server.url();
    Open();
    // The load control is shown in the city only, hence the scene chosen above.
    d().Click("ConfigLoad");
    RunUntil([&] { return !AlertTitle().empty(); });
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(server.received()[0].target, "/cloud/saved?v=70");
    EXPECT_EQ(AlertTitle(), "不能载入哟");
    EXPECT_EQ(AlertInfo(), "您还没有存档。");
}

TEST_F(Account, ASceneChangeEndsARequestUnderWay) {
    server.Answer(
        "/auth/login",
        FakeServer::With(200, R"({"user":{"id":9,"name":"老王","api_token":"tk"}})", 0.3));
    OpenAt("City");
    Fill("wang@shan.cn", "pw");
    d().Click("ConfigLogin");
    world->Open("Main");
    // Waiting for the request shows that one really went out; the 30 frames after it give its
    // answer time to arrive, and the token must still be empty.
    RunUntil([&] { return Sent() == 1; });
    d().Frame(30);
    EXPECT_EQ(Config().userToken, "");
}

// One failing request: the name given to OnClickRequest, the path and answer scripted for it, and
// the single message expected.
struct FailureCase {
    const char* name;
    const char* action;
    const char* path;
    int status;  // 0: nothing listens
    const char* body;
    const char* alert;   // the gate's alert, or none
    const char* remind;  // the gate's reminder, or none
};

// Each row expects either an alert or a reminder, never both. A 403 passes on the server's own
// message as a reminder; the others raise an alert. A 200 whose body is no JSON, or is JSON but a
// list, counts as a server error.
const FailureCase kFailureCases[] = {
    {"SignUpRefused", "sign-up", "/auth/signup", 403, R"({"message":"这个邮箱已经注册过了"})", "",
     "这个邮箱已经注册过了"},
    {"SignUpServerError", "sign-up", "/auth/signup", 500, "boom", "服务器炸啦！", ""},
    {"SignUpUnreadableAnswer", "sign-up", "/auth/signup", 200, "[1,2]", "服务器炸啦！", ""},
    {"LoginWrongPassword", "login", "/auth/login", 403, R"({"message":"邮箱或密码不对"})", "",
     "邮箱或密码不对"},
    {"LoginNoServer", "login", "/auth/login", 0, "", "服务器炸啦！", ""},
    {"LoginUnreadableAnswer", "login", "/auth/login", 200, "not json", "服务器炸啦！", ""},
    {"LoginTooOld", "login", "/auth/login", 426, "", "该升级啦！", ""},
    {"UploadServerError", "upload-save", "/cloud/save", 502, "down", "服务器炸啦！", ""},
};

class Failure : public Account, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failure, ChangesNothingButTheGuard) {
    const FailureCase& c = GetParam();
    server.Answer(c.path, FakeServer::With(c.status, c.body));
    const bool upload = std::string(c.action) == "upload-save";
    Start("City");
    if (upload) LogIn("旅人", 3, 4);
    // With status 0 the address is a port where nothing listens, so the scripted answer is never
    // asked for.
    Config().siteURL = c.status
                           ? server.url()
                           : "http://127.0.0.1:" + std::to_string(FakeServer::ClosedPort()) + "/";
    world->backend.timeoutSeconds = 5;
    Open();
    if (!upload) Fill("a@b.cn", "pw");
    // Taken after the login and the change of siteURL, so any difference later comes from the
    // request.
    const std::string before = SettingsText(Config(), false);
    const std::string name = Panel().nameText->text;
    // A sign-up under way meanwhile: the first routine to finish clears the guard.
    Panel().inAsync = std::string(c.action) != "sign-up";
    // Sign-up rows start with the guard down, because a raised one would turn them away. Login and
    // upload run with it raised and have to lower it.
    Panel().OnClickRequest(c.action);
    RunUntil([&] { return !AlertTitle().empty() || !Remind().empty(); });
    // A few more frames, so that a late change or a second message would show in the checks.
    d().Frame(3);

    EXPECT_EQ(AlertTitle(), c.alert);
    EXPECT_EQ(Remind(), c.remind);
    EXPECT_FALSE(Panel().inAsync);
    EXPECT_EQ(SettingsText(Config(), false), before);
    EXPECT_EQ(Shown("ConfigUserPanel"), upload);
    EXPECT_EQ(Shown("ConfigSignPanel"), !upload);
    EXPECT_EQ(Panel().nameText->text, name);
}

INSTANTIATE_TEST_SUITE_P(Answers, Failure, ::testing::ValuesIn(kFailureCases), test::CaseName{});

}  // namespace
}  // namespace qm
