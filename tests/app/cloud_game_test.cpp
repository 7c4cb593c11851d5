// The real game against the real cloud-save server, both as programs on a loopback port:
// the settings panel signs up, uploads and loads the city back, and the server's refusals
// reach the player as the game tells them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/io/save_text.h"
#include "support/game_dump.h"
#include "support/server_process.h"
#include "support/tool_runner.h"

#ifdef QM_SERVER_PATH

namespace qm {
namespace {

using nlohmann::json;
using test::Text;

// The steps that sign up in the settings panel, opened with the given control.
std::string SignUp(const std::string& openWith, const std::string& email) {
    return "click-node " + openWith +
           "\n"
           "click-node ConfigConvertSign\n"
           "click-node ConfigEmail\n"
           "type \"" +
           email +
           "\"\n"
           "click-node ConfigPassword\n"
           "type \"bread and salt\"\n"
           "click-node ConfigSignUp\n";
}

class CloudGame : public ::testing::Test {
protected:
    // A server of its own on a fresh database, with the extra options given.
    std::unique_ptr<test::ServerProcess> StartServer(const std::vector<std::string>& extra = {}) {
        const std::string name = "server" + Count();
        std::vector<std::string> args{"--db", "sqlite:" + (dir / (name + ".db"))};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server =
            std::make_unique<test::ServerProcess>(QM_SERVER_PATH, args, dir / (name + ".log"));
        EXPECT_FALSE(server->url().empty()) << server->problem();
        return server;
    }
    // One run of the game on the test's data folder: scene empty for the title.
    test::ToolRun Play(const std::string& server, const std::string& scene,
                       const std::string& script) {
        const std::string name = "script" + Count() + ".txt";
        dir.Write(name, script + "quit\n");
        return test::RunProgram(
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
            "--seed 5 --server " + server + (scene.empty() ? "" : " --scene " + scene) +
                " --data-dir " + (dir / data) + " --drive " + (dir / name));
    }
    ConfigData Settings() {
        Result<ConfigData> settings = ReadSettingsFile(dir / (data + "/config.data"));
        EXPECT_TRUE(settings) << settings.message();
        return settings ? *settings : ConfigData{};
    }
    json Read(const std::string& file) { return test::ReadJson(dir / file); }
    std::string Count() { return std::to_string(++runs_); }

    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string data = "data";  // the game's data folder in dir

private:
    int runs_ = 0;
};

TEST_F(CloudGame, SignUpOnTheTitleUploadThenLoadTheCloudCityBackInTheCity) {
    auto server = StartServer();
    // A city two days old in the data folder.
    test::ToolRun run = Play(server->url(), "City", "days 2\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const json played = test::SavedCity(dir / "data/save.data");
    ASSERT_TRUE(played.is_object());

    // On the title: sign up, then upload the city file.
    run = Play(server->url(), "",
               "frames 2\n" + SignUp("OpenConfig", "Wang@Shan.cn") + "wait \"碎星：0\"\n" +
                   "dump " + (dir / "signed.json") +
                   "\n"
                   "click-node ConfigUpload\n"
                   "wait \"存档上传成功\"\n"
                   "click \"确 定\"\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const json signedUp = Read("signed.json");
    const ConfigData account = Settings();
    EXPECT_EQ(account.username, "佚名");
    EXPECT_GT(account.userID, 0);
    EXPECT_EQ(account.userToken.size(), 64u);
    EXPECT_EQ(Text(signedUp, {"ConfigName"}),
              "昵称：佚名 (ID: " + std::to_string(account.userID) + ")");
    EXPECT_EQ(Text(signedUp, {"ConfigPoint"}), "碎星：0");

    // In the city, days later (the city file moves on), the cloud copy comes back.
    run = Play(server->url(), "City",
               "days 4\n"
               "click-node HeaderConfig\n"
               "click-node ConfigLoad\n"
               "wait \"载入成功\"\n"
               "click \"确 定\"\n"
               "frames 3\n"
               "dump " +
                   (dir / "after.json") + "\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const json loaded = test::SavedCity(dir / "data/save.data");
    EXPECT_EQ(loaded["time"], played["time"]);
    EXPECT_EQ(loaded["resource"], played["resource"]);
    EXPECT_TRUE(test::Named(Read("after.json"), "OpenConfig")) << "back on the title";
    // The start's refresh and the load kept the account; the token never reached the log.
    EXPECT_EQ(Settings().userToken, account.userToken);
    EXPECT_EQ(run.err.find(account.userToken), std::string::npos);
    EXPECT_EQ(run.err.find("bread and salt"), std::string::npos);

    // Another install logs in to the same account and gets its cloud copy.
    data = "other";
    run = Play(server->url(), "",
               "frames 2\n"
               "click-node OpenConfig\n"
               "click-node ConfigEmail\n"
               "type \"wang@shan.cn\"\n"
               "click-node ConfigPassword\n"
               "type \"bread and salt\"\n"
               "click-node ConfigLogin\n"
               "wait \"碎星：0\"\n"
               "dump " +
                   (dir / "login.json") + "\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Text(Read("login.json"), {"ConfigName"}),
              "昵称：佚名 (" + std::to_string(account.userID) + ")");
    const ConfigData other = Settings();
    EXPECT_EQ(other.userID, account.userID);
    EXPECT_EQ(other.cloudSaveVer, 70);
    ASSERT_TRUE(other.cloudSave);
    EXPECT_EQ(json::parse(*other.cloudSave, nullptr, false)["time"], played["time"]);
    EXPECT_NE(other.userToken, account.userToken);  // each login has a token of its own
}

// A token the server does not know (its database is new): on the title the account is
// dropped without a word, elsewhere an alert says so and leads to the title.
TEST_F(CloudGame, AnUnknownTokenLogsOutQuietlyOnTheTitleAndWithAnAlertInTheCity) {
    auto first = StartServer();
    test::ToolRun run = Play(
        first->url(), "", "frames 2\n" + SignUp("OpenConfig", "li@si.cn") + "wait \"碎星：0\"\n");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_FALSE(Settings().userToken.empty());
    first.reset();

    auto second = StartServer();
    run = Play(second->url(), "City",
               "wait \"登录状态失效\"\n"
               "click \"确 定\"\n"
               "frames 3\n"
               "dump " +
                   (dir / "expired.json") + "\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(test::Named(Read("expired.json"), "OpenConfig")) << "led to the title";
    const ConfigData out = Settings();
    EXPECT_TRUE(out.userToken.empty());
    EXPECT_TRUE(out.username.empty());
    EXPECT_EQ(out.userID, 0);

    // Logged in again, then the token goes stale while the title is shown: no alert.
    auto third = StartServer();
    run = Play(third->url(), "",
               "frames 2\n" + SignUp("OpenConfig", "li@si.cn") + "wait \"碎星：0\"\n");
    ASSERT_EQ(run.code, 0) << run.err;
    third.reset();
    auto fourth = StartServer();
    run = Play(fourth->url(), "", "frames 300\ndump " + (dir / "title.json") + "\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(test::Named(Read("title.json"), "Alert"));
    EXPECT_TRUE(Settings().userToken.empty());
}

struct Refusal {
    const char* name;
    std::vector<std::string> serverOptions;
    bool serverRuns;    // false: nobody listens at the address
    const char* steps;  // after the panel is open on the title
    const char* shown;  // what the player reads
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class CloudRefusal : public CloudGame, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CloudRefusal, IsToldToThePlayerAndLeavesTheAccountAsItWas) {
    const Refusal& c = GetParam();
    std::unique_ptr<test::ServerProcess> server;
    std::string url = "http://127.0.0.1:9/";  // the discard port: nothing listens there
    if (c.serverRuns) {
        server = StartServer(c.serverOptions);
        url = server->url();
    }
    const test::ToolRun run = Play(
        url, "",
        std::string("frames 2\nclick-node OpenConfig\n") + c.steps + "wait \"" + c.shown + "\"\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // Nothing was stored: no settings file was needed.
    EXPECT_FALSE(std::filesystem::exists(dir / "data/config.data"));
}

INSTANTIATE_TEST_SUITE_P(
    Cloud, CloudRefusal,
    ::testing::Values(
        // A login the server refuses: its message as a fading reminder.
        Refusal{"UnknownAccount",
                {},
                true,
                "click-node ConfigEmail\ntype \"nobody@here.cn\"\nclick-node ConfigPassword\n"
                "type \"whatever1\"\nclick-node ConfigLogin\n",
                "邮箱或密码错误"},
        Refusal{"ShortPassword",
                {},
                true,
                "click-node ConfigConvertSign\nclick-node ConfigEmail\ntype \"a@b.cn\"\n"
                "click-node ConfigPassword\ntype \"abc\"\nclick-node ConfigSignUp\n",
                "密码至少需要 6 个字符"},
        // A client older than the server accepts.
        Refusal{"OldClient",
                {"--min-version", "71"},
                true,
                "click-node ConfigEmail\ntype \"a@b.cn\"\nclick-node ConfigPassword\n"
                "type \"whatever1\"\nclick-node ConfigLogin\n",
                "该升级啦！"},
        Refusal{"NobodyListens",
                {},
                false,
                "click-node ConfigEmail\ntype \"a@b.cn\"\nclick-node ConfigPassword\n"
                "type \"whatever1\"\nclick-node ConfigLogin\n",
                "服务器炸啦！"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qm

#endif
