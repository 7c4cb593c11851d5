/*
 * Drives the backend client end to end: requests go to a scripted local server, and the tests look
 * at what was sent, what the response gate decided, which pop-ups opened and what became of the
 * account, the city and their files. The fixture joins client, data manager and headless
 * interface, which share one settings object. A test scripts an answer, then either passes one
 * request through Gate() or runs the refresh routine through Refresh(), and both pump interface
 * frames until the work is over. The answer has to be scripted before the request leaves, and an
 * alert closed before the next one is read.
 */
#include "managers/backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "managers/gui_manager.h"
#include "managers/popups.h"
#include "support/fake_server.h"
#include "support/plain_scene.h"
#include "support/recording.h"
#include "support/ui_driver.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::FakeServer;

// The whole alert text for a 401 met outside the title scene, compared character for character.
constexpr const char* kExpired =
    "请登录一个吧，辛苦啦！\n\n如果你感觉登录状态失效的特别快，请赶紧告诉我们。\n\n"
    "备注：“告诉我们”就能解决问题？谁说的 :)";
// The fixed tail of a server-fault alert. Tests that cannot predict the middle, such as a
// transport error's wording, check this ending instead of the whole text.
constexpr const char* kFaultAfter = "\n请截图告知程序猿哦，大概会有补偿吧——我猜的";
constexpr const char* kLoaded = "恭喜，点击“确定”就会退到主界面，即可以云存档继续游戏。";

// A JSON string of the text (the tests' texts hold no control characters).
std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Quotes and backslashes get a backslash in front, so a whole JSON document can travel as
        // one string: {"a":1} becomes "{\"a\":1}".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A cloud-save query's answer holding the text.
std::string SavedAnswer(const std::string& uSave) {
    // The city text sits inside the answer as a string, so there are two layers of JSON that can
    // fail separately. Version 65, the name and 12 points differ from what LogIn() sets, which
    // shows whether an answer was taken over.
    return R"({"ver":65,"name":"云上老王","point":12,"status":1,"uSave":)" + JsonQuoted(uSave) +
           "}";
}

std::string HeaderOf(const ui::HttpRequest& request, const std::string& name) {
    // The placeholder tells an absent header from one sent with an empty value. If a name occurs
    // twice, the last value wins.
    std::string value = "(none)";
    for (const auto& [n, v] : request.headers) {
        if (n == name) value = v;
    }
    return value;
}

// The application around the game manager: the interface's own scenes.
class SceneApp final : public AppControl {
public:
    explicit SceneApp(ui::Interface& ui) : ui_(ui) {}
    std::string_view ActiveScene() const override { return ui_.ActiveScene(); }
    void LoadScene(std::string_view name) override { ui_.LoadScene(name); }
    // Quitting does nothing here, so the test process goes on.
    void Quit() override {}

private:
    ui::Interface& ui_;
};

// The game manager, the pop-ups and the client around a headless interface, with the
// city and the settings in a folder of their own and a scripted server.
class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep runs that share the temporary directory apart;
        // removing the folder first clears leftovers of an earlier process with the same id.
        dir =
            fs::temp_directory_path() / ("qm-backend-" + std::to_string(::getpid())) / info->name();
        fs::remove_all(dir);
        // Both scenes must be known to the interface before anything loads them: SetUp opens
        // "City" itself, and closing certain alerts leads to "Main".
        for (const char* scene : {"Main", "City"}) {
            d.ui().RegisterScene(scene, [] { return std::make_unique<test::PlainScene>(); });
        }
        DataManager::Options options = DataManager::Options::InDataDir(dir);
        options.tablesText = test::ReadFixture("tables_min.json");
        options.seed = 3;
        options.serverAddress = server.url();
        // Manager and client need each other. The manager receives the client's address here,
        // while the client learns of the manager only through Attach() below, once creation has
        // succeeded.
        options.account = &backend;
        auto created = DataManager::Create(std::move(options), gui, app);
        ASSERT_TRUE(created) << created.message();
        data = std::move(created.value());
        backend.Attach(*data);
        ASSERT_TRUE(data->InitSave());
        // Shorter than the 10 s that RunUntil() waits, so a request that gets no answer ends by
        // its own timeout and still reaches the gate.
        backend.timeoutSeconds = 5;
        Open("City");
    }
    void TearDown() override {
        // The interface is shut down while the client and the manager still exist; the fixture's
        // members are destroyed only after TearDown has returned.
        d.ui().Shutdown();
        fs::remove_all(dir.parent_path());
    }

    void Open(const std::string& scene) {
        d.ui().LoadScene(scene);
        d.Frame(2);
    }
    // Frames until the condition holds, as the game would run them.
    void RunUntil(const std::function<bool()>& done) {
        // The steady clock keeps the 10 s limit independent of changes to the system time. The
        // limit turns a condition that never comes true into a test failure rather than a hang.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            d.Frame();
            // Yields between frames, so the loop does not spin at full load while an answer is on
            // its way.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is evaluated once more here, so it must be repeatable. A failed ASSERT
        // leaves only this function: the caller carries on with its next statement.
        ASSERT_TRUE(done()) << "still waiting after 10 s";
    }
    // Sends a request through the client and answers what the gate says of it.
    bool Gate(const std::shared_ptr<ui::HttpRequest>& request) {
        // Send, wait, judge: the gate reads the finished request, so it is asked after isDone().
        // Its side effects, such as pop-ups or a logout, have happened when this returns.
        backend.Send(request);
        RunUntil([&] { return request->isDone(); });
        return backend.UseHttpMiddleware(*request);
    }
    // Runs the refresh routine to its end.
    void Refresh(bool loadSave) {
        backend.RefreshUserInfo(loadSave);
        // Waits for the interface's routines as a whole, not for the refresh alone, so another
        // endless routine would make this time out. The extra frame afterwards lays out an alert
        // the refresh may have opened.
        RunUntil([&] { return d.ui().routines().running() == 0; });
        d.Frame();
    }
    std::vector<ui::Node*> Popups(const std::string& name) {
        std::vector<ui::Node*> out;
        for (const auto& c : d.ui().root()->children()) {
            // A destroyed node can still be among the root's children, so it is skipped here. The
            // pointers are borrowed from the tree and should be fetched again after a click or a
            // frame.
            if (c->name == name && !c->destroyed()) out.push_back(c.get());
        }
        return out;
    }
    // The only alert: its title and text.
    std::pair<std::string, std::string> TheAlert() {
        const auto alerts = Popups("Alert");
        // Expects exactly one alert. With none it returns two empty strings, so the caller's
        // comparison fails instead of reading a missing node; with several it reports the first.
        EXPECT_EQ(alerts.size(), 1u);
        if (alerts.empty()) return {};
        return {d.Text(*alerts[0]->Find("Title")), d.Text(*alerts[0]->Find("Info"))};
    }
    void CloseAlerts() {
        d.Frame();  // a new alert is laid out first
        // The list is fetched anew after each click, because closing an alert invalidates the
        // pointers collected before.
        for (auto alerts = Popups("Alert"); !alerts.empty(); alerts = Popups("Alert")) {
            d.Click(*alerts.back()->Find("Close"));
        }
    }
    void LogIn() {
        // Writes the account straight into the settings in memory, without a request or a save.
        // The values are distinct from those in SavedAnswer(): 7 points against 12, version 66
        // against 65.
        data->Config.userToken = "secret-token-123";
        data->Config.username = "老王";
        data->Config.point = 7;
        data->Config.userID = 42;
        data->Config.cloudSave = "cloud text";
        data->Config.cloudSaveVer = 66;
        data->Config.urlChoice = 2;
    }
    std::string CityFileText() {
        Result<std::string> text = ReadStreamFile(data->cityFile());
        // A read failure comes back as text, so a before-and-after comparison shows the reason in
        // its output instead of ending the test.
        return text ? *text : "unreadable: " + text.message();
    }
    // Members are destroyed from the last upwards: the manager goes before the scene application,
    // the client and the interface it was given, and the server outlives all of those.
    fs::path dir;
    FakeServer server;  // the last to go: the client's connections close first
    test::UiDriver d;
    GUIManager gui{d.ui()};
    BackendClient backend{d.ui(), gui};
    SceneApp app{d.ui()};
    std::unique_ptr<DataManager> data;
};

// One request and what the server must have received for it. The target includes the version
// parameter that the client adds.
struct SentCase {
    const char* name;
    const char* uri;
    const char* method;
    bool withForm;
    bool loggedIn;
    const char* target;
    const char* body;  // as received; nullptr: no form type either
};

class BackendSent : public Backend, public ::testing::WithParamInterface<SentCase> {};

TEST_P(BackendSent, RequestCarriesVersionHeadersAndTheFormOnlyForPostAndPut) {
    const SentCase& c = GetParam();
    if (c.loggedIn) LogIn();
    // Opened before the request is built, so a complaint about the form is caught wherever on the
    // way it is logged.
    test::LogCapture log;
    const ui::HttpForm form{{"email", "a@b.cn"}, {"password", "p w"}};
    auto request = backend.HttpRequest(c.uri, c.method, c.withForm ? &form : nullptr);
    EXPECT_EQ(request->timeoutSeconds, backend.timeoutSeconds);
    // No answer is scripted in this test; the server's default reply is one that the gate lets
    // through.
    EXPECT_TRUE(Gate(request)) << request->error();
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, c.method);
    EXPECT_EQ(got[0].target, c.target);
    EXPECT_EQ(got[0].Header("Accept"), "application/json");
    // A logged-out request still carries the header, with an empty token after the blank.
    const std::string bearer = c.loggedIn ? "Bearer secret-token-123" : "Bearer ";
    EXPECT_EQ(HeaderOf(*request, "Authorization"), bearer);
    // The server's parser drops the blank that ends a logged-out request's value.
    EXPECT_EQ(got[0].Header("Authorization"), c.loggedIn ? bearer : "Bearer");
    if (c.body) {
        EXPECT_EQ(got[0].body, c.body);
        EXPECT_EQ(got[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    } else {
        EXPECT_EQ(got[0].body, "");
        EXPECT_FALSE(got[0].Has("Content-Type"));
    }
    // True just for a form handed to a method that takes none, as in FormDroppedOnGet. The
    // comparison below works both ways: the error must be logged there and must be absent in the
    // other cases.
    const bool dropped = c.withForm && !c.body;
    EXPECT_EQ(log.Contains(log::Level::Error, std::string(c.method) + "方法不适合添加 Form 表单"),
              dropped);
}

// The version joins with a question mark when the address has no query yet and with an ampersand
// when it has one: cloud/saved gives ?v=70, cloud/saved?page=2 gives ?page=2&v=70.
INSTANTIATE_TEST_SUITE_P(
    Backend, BackendSent,
    ::testing::Values(
        SentCase{"GetLoggedOut", "cloud/saved", "GET", false, false, "/cloud/saved?v=70", nullptr},
        SentCase{"GetLoggedIn", "cloud/saved", "GET", false, true, "/cloud/saved?v=70", nullptr},
        SentCase{"Post", "auth/login", "POST", true, false, "/auth/login?v=70",
                 "email=a%40b.cn&password=p+w"},
        SentCase{"Put", "cloud/save", "PUT", true, true, "/cloud/save?v=70",
                 "email=a%40b.cn&password=p+w"},
        SentCase{"FormDroppedOnGet", "cloud/saved", "GET", true, true, "/cloud/saved?v=70",
                 nullptr},
        SentCase{"QueryGetsAnAmpersand", "cloud/saved?page=2", "GET", false, false,
                 "/cloud/saved?page=2&v=70", nullptr}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Backend, NeitherPasswordNorTokenNorSaveTextIsLoggedOrShown) {
    LogIn();
    server.Answer("/auth/login", FakeServer::With(401, "{}"));
    server.Answer("/cloud/save", FakeServer::With(500, "{}"));
    test::LogCapture log;
    const ui::HttpForm login{{"email", "a@b.cn"}, {"password", "hunter2-pass"}};
    const ui::HttpForm upload{{"ver", "70"}, {"save", "SAVE-TEXT-XYZ"}};
    // The upload goes first because the 401 that answers the login clears the token; in this order
    // a request with the real token takes part in the check.
    EXPECT_FALSE(Gate(backend.HttpRequest("cloud/save", "PUT", &upload)));
    EXPECT_FALSE(Gate(backend.HttpRequest("auth/login", "POST", &login)));
    // A parser's message may quote what it read last: here the save text in a cut-off answer
    // and in a cloud copy that is cut off.
    CloseAlerts();
    // Here the outer answer itself is cut off, so it counts as a server fault. The later answer is
    // well formed and just the city text inside it is cut, which leads to the other alert.
    server.Answer("/cloud/saved", FakeServer::With(200, R"({"uSave":"{\"SAVE-TEXT-XYZ)"));
    Refresh(true);
    EXPECT_EQ(TheAlert().first, "服务器炸啦！");
    CloseAlerts();
    server.Answer("/cloud/saved", FakeServer::With(200, SavedAnswer(R"({"a":"SAVE-TEXT-XYZ)")));
    Refresh(true);
    std::vector<std::string> shown{TheAlert().second};
    EXPECT_NE(shown[0].find("云存档读不出来"), std::string::npos) << shown[0];
    // Without captured lines the loop below would prove nothing about the log.
    EXPECT_FALSE(log.lines.empty());
    for (const auto& [level, line] : log.lines)
        shown.push_back(line);
    for (const std::string& line : shown) {
        for (const char* secret : {"hunter2-pass", "secret-token-123", "SAVE-TEXT-XYZ"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST_F(Backend, AnAnswerWithoutErrorPassesTheGateQuietly) {
    LogIn();
    EXPECT_TRUE(Gate(backend.HttpRequest("cloud/saved", "GET")));
    EXPECT_EQ(data->Config.userToken, "secret-token-123");
    EXPECT_TRUE(Popups("Alert").empty());
    EXPECT_TRUE(Popups("Remind").empty());
}

TEST_F(Backend, UnauthorizedOnTheTitleLogsOutSilentlyAndKeepsTheCloudCopy) {
    // The scene decides how a 401 is handled, so the title is opened before the request is made.
    Open("Main");
    LogIn();
    server.Answer("/cloud/saved", FakeServer::With(401, R"({"message":"token"})"));
    EXPECT_FALSE(Gate(backend.HttpRequest("cloud/saved", "GET")));
    const ConfigData& c = data->Config;
    EXPECT_EQ(c.userToken, "");
    EXPECT_EQ(c.username, "");
    EXPECT_EQ(c.point, 0);
    EXPECT_EQ(c.userID, 0);
    // Logging out clears the token, name, points and user number, but the cloud copy, its version
    // and the chosen server stay.
    EXPECT_EQ(c.cloudSave, "cloud text");
    EXPECT_EQ(c.cloudSaveVer, 66);
    EXPECT_EQ(c.urlChoice, 2);
    d.Frame();
    EXPECT_TRUE(Popups("Alert").empty());
    // The settings save is the deferred one: written once its delay has passed.
    fs::remove(data->settingsFile());
    // The deferred save waits two seconds: after 1.0 s there must be no file, and the next 1.1 s
    // bring the total to 2.1 s. The file was removed first, so its presence proves a new write.
    data->Update(1.0f, false);
    EXPECT_FALSE(FileExists(data->settingsFile()));
    data->Update(1.1f, false);
    Result<ConfigData> stored = ReadSettingsFile(data->settingsFile());
    ASSERT_TRUE(stored) << stored.message();
    EXPECT_EQ(stored->userToken, "");
    EXPECT_EQ(stored->cloudSave, "cloud text");
}

TEST_F(Backend, UnauthorizedElsewhereAlertsAndLeadsToTheTitle) {
    LogIn();
    server.Answer("/cloud/save", FakeServer::With(401, "{}"));
    EXPECT_FALSE(Gate(backend.HttpRequest("cloud/save", "PUT")));
    // The logout happens in the gate itself, before the alert is answered; closing the alert is
    // what loads the title.
    EXPECT_EQ(data->Config.userToken, "");
    d.Frame();
    EXPECT_EQ(TheAlert(), std::make_pair(std::string("登录状态失效"), std::string(kExpired)));
    d.Click(*Popups("Alert")[0]->Find("Close"));
    d.Frame();
    EXPECT_EQ(d.ui().ActiveScene(), "Main");
}

TEST_F(Backend, ForbiddenShowsTheServersMessageAsAReminder) {
    LogIn();
    server.Answer("/auth/login", FakeServer::With(403, R"({"message":"邮箱或密码不对"})"));
    EXPECT_FALSE(Gate(backend.HttpRequest("auth/login", "POST")));
    d.Frame();
    const auto reminds = Popups("Remind");
    ASSERT_EQ(reminds.size(), 1u);
    EXPECT_EQ(d.Text(*reminds[0]->Find("Info")), "邮箱或密码不对");
    // The cast relies on the node named "Remind" carrying a Remind panel. The rate is compared
    // because the client passes its own for this message.
    EXPECT_FLOAT_EQ(static_cast<Remind*>(reminds[0]->panel())->_rate, 1.8f);
    EXPECT_TRUE(Popups("Alert").empty());
    // Unlike a 401, a 403 leaves the login alone.
    EXPECT_EQ(data->Config.userToken, "secret-token-123");
}

TEST_F(Backend, ForbiddenWithABodyThatDoesNotReadSaysSo) {
    // Three ways to miss the message: no JSON at all, a message that is not a string, and an array
    // where an object is expected.
    for (const char* body : {"<html>403</html>", R"({"message":5})", "[]"}) {
        server.Answer("/auth/login", FakeServer::With(403, body));
        EXPECT_FALSE(Gate(backend.HttpRequest("auth/login", "POST")));
        d.Frame();
        const auto reminds = Popups("Remind");
        ASSERT_FALSE(reminds.empty()) << body;
        // Reminders of earlier rounds are not closed and may still be there, so the last one is
        // read.
        EXPECT_NE(d.Text(*reminds.back()->Find("Info")).find("说明读不出来"), std::string::npos)
            << body;
        EXPECT_TRUE(Popups("Alert").empty());
    }
}

// A status with its body, and the exact title and text the alert must show.
struct AlertCase {
    const char* name;
    int status;
    const char* body;
    const char* title;
    const char* text;
};

class BackendAlert : public Backend, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(BackendAlert, StatusesBeyondTheAccountOnesAlertWithTheirText) {
    const AlertCase& c = GetParam();
    LogIn();
    server.Answer("/cloud/saved", FakeServer::With(c.status, c.body));
    EXPECT_FALSE(Gate(backend.HttpRequest("cloud/saved", "GET")));
    d.Frame();
    EXPECT_EQ(TheAlert(), std::make_pair(std::string(c.title), std::string(c.text)));
    EXPECT_EQ(data->Config.userToken, "secret-token-123");
}

// The fault text is the status line followed directly by the body, without a separator, and then
// the fixed tail; with the empty 404 body the tail follows the status line at once. For 426 the
// body does not appear.
INSTANTIATE_TEST_SUITE_P(
    Backend, BackendAlert,
    ::testing::Values(AlertCase{"Upgrade", 426, "{}", "该升级啦！",
                                "朋友，快去TapTap下载最新版吧，你当前的版本已经不被支持了。"},
                      AlertCase{"ServerError", 500, "db down", "服务器炸啦！",
                                "很沉重的说，服务器报错了：HTTP/1.1 500 Internal Server Error"
                                "db down\n请截图告知程序猿哦，大概会有补偿吧——我猜的"},
                      AlertCase{"NotFound", 404, "", "服务器炸啦！",
                                "很沉重的说，服务器报错了：HTTP/1.1 404 Not Found"
                                "\n请截图告知程序猿哦，大概会有补偿吧——我猜的"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Backend, NoAnswerAlertsWithLibcurlsText) {
    LogIn();
    // The scripted answer takes 3 s while the client waits 0.3 s, so the first case ends in a
    // timeout.
    server.Answer("/cloud/saved", FakeServer::With(200, "{}", 3));
    backend.timeoutSeconds = 0.3f;
    struct Case {
        std::string site;
        const char* says;
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(FakeServer::ClosedPort()) + "/";
    // The second address has no listener, so connecting fails. The fragment "onnect" matches
    // whether the library's wording starts with a capital or not.
    for (const Case& c : {Case{server.url(), "timed out"}, Case{closed, "onnect"}}) {
        data->Config.siteURL = c.site;
        EXPECT_FALSE(Gate(backend.HttpRequest("cloud/saved", "GET")));
        d.Frame();
        auto [title, text] = TheAlert();
        EXPECT_EQ(title, "服务器炸啦！");
        EXPECT_TRUE(text.starts_with("很沉重的说，服务器报错了：")) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(kFaultAfter)) << text;
        EXPECT_EQ(data->Config.userToken, "secret-token-123");
        // Closed so that TheAlert() finds a single alert in the next round.
        d.Click(*Popups("Alert")[0]->Find("Close"));
    }
}

TEST_F(Backend, RefreshWithoutLoadingOnlyUpdatesTheAccountInMemory) {
    LogIn();
    // Set beforehand because a refresh that loads a city clears the flag; it must still be set at
    // the end of this one.
    data->pause = true;
    server.Answer("/cloud/saved", FakeServer::With(200, SavedAnswer("cloud city")));
    const std::string city = CityText(data->Save, false);
    const std::string file = CityFileText();
    // Removed so that any settings write would show as a new file. The 2.5 s at the end exceed the
    // two-second delay of a deferred save.
    fs::remove(data->settingsFile());
    Refresh(false);
    const ConfigData& c = data->Config;
    EXPECT_EQ(c.cloudSave, "cloud city");
    EXPECT_EQ(c.cloudSaveVer, 65);
    EXPECT_EQ(c.username, "云上老王");
    EXPECT_EQ(c.point, 12);
    // The answer holds no user number and no token, so both stay as they were.
    EXPECT_EQ(c.userID, 42);
    EXPECT_EQ(c.userToken, "secret-token-123");
    EXPECT_EQ(CityText(data->Save, false), city);
    EXPECT_EQ(CityFileText(), file);
    EXPECT_TRUE(data->pause);
    EXPECT_TRUE(Popups("Alert").empty());
    data->Update(2.5f, false);
    EXPECT_FALSE(FileExists(data->settingsFile()));  // no settings save of its own
}

TEST_F(Backend, LoadingAGoodCloudCityMakesItTheCityAndRewritesTheFile) {
    LogIn();
    data->pause = true;
    SaveData cloud(data->services());
    cloud.resource["money"] = 4242;
    // An older version number in the cloud text: after loading, the city must carry the manager's
    // current one.
    cloud.ver = 60;
    // The roster is recounted on load: the text's own count is stale.
    Troops& team = cloud.armyTeam["adventure"];
    // Fills the board up to its full number of cells, each new one numbered by its position, so
    // that index 3 below exists.
    for (auto cell = static_cast<int>(team.list.size()); cell < kTeamBoardCells; ++cell) {
        team.list.emplace_back(cell);
    }
    team.list[3].ResetValue(0, "兵", 5);
    // The text claims no active troops although five stand in cell 3. The load must recount them
    // and arrive at 5.
    cloud.armyActive.fill(0);
    server.Answer("/cloud/saved", FakeServer::With(200, SavedAnswer(CityText(cloud, false))));
    Refresh(true);
    EXPECT_FLOAT_EQ(data->Save.resource["money"], 4242);
    EXPECT_EQ(data->Save.ver, DataManager::nowVer);
    EXPECT_EQ(data->Save.armyActive[0], 5);
    // Reads the file back separately, since the manager's memory alone would not show that the
    // loaded city was written.
    Result<SaveData> stored = ReadCityFile(data->cityFile(), data->services());
    ASSERT_TRUE(stored) << stored.message();
    EXPECT_FLOAT_EQ(stored->resource["money"], 4242);
    EXPECT_FALSE(data->pause);
    EXPECT_EQ(TheAlert(), std::make_pair(std::string("载入成功"), std::string(kLoaded)));
    d.Click(*Popups("Alert")[0]->Find("Close"));
    d.Frame();
    EXPECT_EQ(d.ui().ActiveScene(), "Main");
}

// The answer is a std::string because SavedAnswer() builds it at run time; the last member is a
// fragment the alert must contain.
struct NoLoadCase {
    const char* name;
    std::string answer;
    const char* says;
};

class BackendNoLoad : public Backend, public ::testing::WithParamInterface<NoLoadCase> {};

TEST_P(BackendNoLoad, ACloudTextThatIsNotACityChangesNothing) {
    LogIn();
    data->pause = true;
    // Stored first, so memory and file agree on 77 and a change to either would be noticed.
    data->Save.resource["money"] = 77;
    ASSERT_TRUE(data->StoreSave());
    server.Answer("/cloud/saved", FakeServer::With(200, GetParam().answer));
    const std::string file = CityFileText();
    Refresh(true);
    EXPECT_FLOAT_EQ(data->Save.resource["money"], 77);
    EXPECT_EQ(CityFileText(), file);
    // The pause ends even though the load was refused. An answer that cannot be read at all leaves
    // it in place, as the test further down checks.
    EXPECT_FALSE(data->pause);
    auto [title, text] = TheAlert();
    EXPECT_EQ(title, "不能载入哟");
    EXPECT_NE(text.find(GetParam().says), std::string::npos) << text;
}

// An answer without uSave is treated like an empty one. BadTroop is valid JSON but names a troop
// type the tables do not have, and the alert repeats its number.
INSTANTIATE_TEST_SUITE_P(
    Backend, BackendNoLoad,
    ::testing::Values(NoLoadCase{"Empty", SavedAnswer(""), "您还没有存档。"},
                      NoLoadCase{"Missing", R"({"ver":65,"name":"云上老王"})", "您还没有存档。"},
                      NoLoadCase{"NotJson", SavedAnswer("{broken"), "云存档读不出来"},
                      NoLoadCase{"BadTroop",
                                 SavedAnswer(R"({"armyTeam":{"adventure":{"list":[{"index":0,)"
                                             R"("id":999,"number":1}]}}})"),
                                 "troop type 999"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Backend, AnAnswerThatDoesNotReadIsAServerFaultAndChangesNothing) {
    LogIn();
    data->pause = true;
    // No JSON, an array instead of an object, a version of the wrong type, and an empty body. In
    // each round the earlier cloud copy and name must survive.
    for (const char* body : {"not json", "[1,2]", R"({"ver":"seventy"})", ""}) {
        server.Answer("/cloud/saved", FakeServer::With(200, body));
        Refresh(true);
        auto [title, text] = TheAlert();
        EXPECT_EQ(title, "服务器炸啦！") << body;
        EXPECT_TRUE(text.ends_with(kFaultAfter)) << text;
        EXPECT_EQ(data->Config.cloudSave, "cloud text");
        EXPECT_EQ(data->Config.username, "老王");
        EXPECT_TRUE(data->pause);
        d.Click(*Popups("Alert")[0]->Find("Close"));
    }
}

TEST_F(Backend, ARefreshAskedForBeforeTheManagerIsHandedOverWaitsForIt) {
    // A second client that has no manager yet. Its routine lives in the shared interface and waits
    // there, so five frames pass without a request.
    BackendClient early(d.ui(), gui);
    early.RefreshUserInfo(false);
    d.Frame(5);
    EXPECT_TRUE(server.received().empty());
    server.Answer("/cloud/saved", FakeServer::With(200, SavedAnswer("x")));
    early.Attach(*data);
    // The local client is destroyed when the test ends, before the interface, so its routine has
    // to be finished by then.
    RunUntil([&] { return d.ui().routines().running() == 0; });
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_EQ(data->Config.cloudSave, "x");
}

}  // namespace
}  // namespace qm
