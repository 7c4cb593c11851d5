// The real game, headless, playing a script through the settings panel against a scripted
// server on a loopback port: a login on the title, an upload, and what reaches the files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/io/save_text.h"
#include "support/fake_server.h"
#include "support/game_dump.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using test::FakeServer;

class SettingsSession : public ::testing::Test {
protected:
    test::ToolRun Play(const std::string& script) {
        dir.Write("script.txt", script);
        return test::RunProgram(
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
            "--seed 7 --server " + server.url() + " --data-dir " + (dir / "data") + " --drive " +
                (dir / "script.txt"));
    }

    FakeServer server;
    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(SettingsSession, ALoginOnTheTitleThenAnUploadOfTheCityFile) {
    server.Answer(
        "/auth/login",
        FakeServer::With(200, R"({"user":{"id":9,"point":31,"name":"老王","api_token":"tk"},
                                  "extra":{"ver":65,"uSave":""}})"));
    server.Answer("/cloud/save", FakeServer::With(200, "1"));
    const test::ToolRun run = Play(
        "frames 2\nclick \"设置\"\nclick-node ConfigEmail\n"
        "type \"wang@shan.cn\"\nclick-node ConfigPassword\n"
        "type \"pass word\"\nclick-node ConfigLogin\nwait \"碎星：31\"\n"
        "dump " +
        (dir / "login.json") +
        "\nclick-node ConfigUpload\nwait \"存档上传成功\"\n"
        "dump " +
        (dir / "upload.json") + "\nquit\n");
    ASSERT_EQ(run.code, 0) << run.err;

    const nlohmann::json login = test::ReadJson(dir / "login.json");
    EXPECT_EQ(test::Text(login, {"ConfigName"}), "昵称：老王 (9)");
    EXPECT_EQ(test::Text(login, {"ConfigPoint"}), "碎星：31");
    const nlohmann::json upload = test::ReadJson(dir / "upload.json");
    EXPECT_EQ(test::Text(upload, {"Alert", "Title"}), "提醒");
    EXPECT_EQ(test::Text(upload, {"Alert", "Info"}), "存档上传成功");

    const std::vector<FakeServer::Received> sent = server.received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, "email=wang%40shan.cn&password=pass+word&service=2");
    EXPECT_EQ(sent[1].method, "PUT");
    EXPECT_EQ(sent[1].Header("Authorization"), "Bearer tk");
    // What went up is the city file's, which the title wrote when there was none, as
    // compact JSON.
    const nlohmann::json city = test::SavedCity(dir / "data/save.data");
    ASSERT_TRUE(city.is_object());
    EXPECT_TRUE(sent[1].body.starts_with("ver=70&save=%7B%22lifetime%22%3A")) << sent[1].body;
    EXPECT_NE(sent[1].body.find("%22resource%22%3A%7B%22money%22%3A" +
                                city["resource"]["money"].dump() + "%2C"),
              std::string::npos);

    // The deferred settings save is written on the way out.
    Result<ConfigData> settings = ReadSettingsFile(dir / "data/config.data");
    ASSERT_TRUE(settings) << settings.message();
    EXPECT_EQ(settings->userToken, "tk");
    EXPECT_EQ(settings->username, "老王");
    EXPECT_EQ(settings->userID, 9);
    EXPECT_EQ(run.err.find("pass word"), std::string::npos);
    EXPECT_EQ(run.out.find("pass word"), std::string::npos);
}

}  // namespace
}  // namespace qm
