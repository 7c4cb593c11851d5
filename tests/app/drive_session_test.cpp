#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/io/files.h"
#include "support/game_dump.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

// The real game, headless, playing a script on the route-search test board.
class DriveSession : public ::testing::Test {
protected:
    // scene empty: the game's own first scene.
    test::ToolRun Play(const std::string& script, const std::string& scene = "Faker") {
        dir.Write("script.txt", script);
        return test::RunProgram(
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
            (scene.empty() ? std::string() : "--scene " + scene + " ") + "--seed 7 --data-dir " +
                (dir / "data") + " --drive " + (dir / "script.txt"));
    }
    nlohmann::json Tree(const std::string& file) {
        Result<std::string> text = ReadFileBytes(dir / file);
        EXPECT_TRUE(text) << text.message();
        return nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
    }
    static const nlohmann::json* Named(const nlohmann::json& node, const std::string& name) {
        return test::Named(node, name);
    }

    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(DriveSession, ClicksASearchThroughThenDumpsAndPicturesTheScreen) {
    const test::ToolRun run = Play(
        "# the example search: a start, an end two cells on, then two expansions\n"
        "click-node Cell0\n"
        "click-node Cell2\n"
        "click-node Cell2\n"
        "click \"开始寻路\"\n"
        "click \"下一步\"\n"
        "click \"下一步\"\n"
        "dump " +
        (dir / "tree.json") + "\nshot " + (dir / "board.png") + "\n");
    ASSERT_EQ(run.code, 0) << run.err;

    Result<std::string> text = ReadFileBytes(dir / "tree.json");
    ASSERT_TRUE(text) << text.message();
    const nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(tree.is_discarded());
    EXPECT_EQ(tree["name"], "Canvas");
    const nlohmann::json* status = Named(tree, "Status");
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)["text"], "寻路已结束");
    const nlohmann::json* find = Named(tree, "Find");
    ASSERT_TRUE(find);
    EXPECT_EQ((*find)["kind"], "Button");
    EXPECT_EQ((*find)["shown"], true);
    EXPECT_EQ((*find)["children"][0]["text"], "开始寻路");
    EXPECT_GT((*find)["rect"]["w"], 100);
    const nlohmann::json* start = Named(tree, "Cell0");
    ASSERT_TRUE(start);
    EXPECT_EQ((*Named(*start, "F"))["text"], "20");  // the start's score: 0 + 20 to the end

    Result<std::string> png = ReadFileBytes(dir / "board.png");
    ASSERT_TRUE(png) << png.message();
    ASSERT_GT(png->size(), 24u);
    EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>((*png)[i]); };
    EXPECT_EQ((at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19)), 1280);  // the header's width
    EXPECT_EQ((at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23)), 720);
}

TEST_F(DriveSession, AStepThatCannotBeDoneEndsTheRunNamingItsLine) {
    const test::ToolRun run = Play("click-node Cell0\n\nclick \"没有这个\"\nquit\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("drive: line 3: click \"没有这个\": nothing reads \"没有这个\"\n"),
              std::string::npos)
        << run.err;

    const test::ToolRun wrong = Play("frames 2\nclik \"开始寻路\"\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("drive: line 2: clik \"开始寻路\": no step named clik"),
              std::string::npos)
        << wrong.err;
}

TEST_F(DriveSession, EscapeIsTheGamesBackKey) {
    // A second back press within a second quits, before the frames are done.
    const test::ToolRun run = Play("key Escape\nkey Escape\nframes 30\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("drive: line 3: frames 30: the game quit before this step was done"),
              std::string::npos)
        << run.err;
    const test::ToolRun apart = Play("key Escape\nframes 90\nkey Escape\nframes 2\nquit\n");
    EXPECT_EQ(apart.code, 0) << apart.err;
}

// Without --scene the game opens on the title, whose credits lead back to it.
TEST_F(DriveSession, TheGameStartsOnTheTitle) {
    const test::ToolRun run = Play("dump " + (dir / "title.json") +
                                       "\nclick \"制作人员\"\nframes 80\nclick \"返 回\"\n"
                                       "frames 2\ndump " +
                                       (dir / "again.json") + "\n",
                                   "");
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* file : {"title.json", "again.json"}) {
        const nlohmann::json tree = Tree(file);
        const nlohmann::json* version = Named(tree, "miniVer");
        ASSERT_TRUE(version) << file;
        EXPECT_EQ((*version)["text"], "70");
    }
}

// --scene Fight opens a battle on the data folder's city, here a test one at target 0; a
// flight ends it and the defeat leads home.
TEST_F(DriveSession, TheBattleSceneOpensOnItsOwn) {
    const test::ToolRun run = Play(
        "frames 30\nclick \"逃离战场\"\nclick \"确 定\"\nframes 2\ndump " + (dir / "defeat.json") +
            "\nclick-node Close\nframes 3\ndump " + (dir / "city.json") + "\n",
        "Fight");
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json defeat = Tree("defeat.json");
    const nlohmann::json* alert = Named(defeat, "Alert");
    ASSERT_TRUE(alert);
    const nlohmann::json* title = Named(*alert, "Title");
    ASSERT_TRUE(title);
    EXPECT_EQ((*title)["text"], "战败...");
    EXPECT_TRUE(Named(defeat, "FightBoard"));
    EXPECT_FALSE(Named(Tree("city.json"), "FightBoard"));  // back in the city
}

// The made-up battle never reaches the city file, even when the game quits during it: no
// march, no squads on the board.
TEST_F(DriveSession, TheTestBattleIsNeverSaved) {
    const test::ToolRun run = Play("frames 30\nquit\n", "Fight");
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json city = test::SavedCity(dir / "data/save.data");
    ASSERT_TRUE(city.is_object());
    EXPECT_EQ(city["adventure"]["adventureID"], -1);
    for (const auto& cell : city["armyTeam"]["adventure"]["list"])
        EXPECT_EQ(cell["id"], -1);
}

// The game's command line: a wrong option is refused with 2 before anything opens.
TEST_F(DriveSession, AWrongServerAddressIsRefused) {
    const test::ToolRun run =
        test::RunProgram(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
                         "--server ftp://example.test/ --data-dir " + (dir / "data"));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("must start with http:// or https://"), std::string::npos) << run.err;
}

// The store's client token is refused unless it is 40 letters and digits, without being echoed.
TEST_F(DriveSession, AMalformedStoreTokenIsRefusedWithoutShowingIt) {
    const test::ToolRun run =
        test::RunProgram(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
                         "--store-client-token secret-but-short --data-dir " + (dir / "data"));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("40 letters and digits"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("secret-but-short"), std::string::npos) << run.err;
}

// The ad service's settings are refused unless they have their number of digits.
TEST_F(DriveSession, MalformedAdSettingsAreRefused) {
    struct Case {
        const char* options;
        const char* message;
    };
    for (const Case& c : {Case{"--ad-app-id 123456", "the ad app id must be 7 digits"},
                          Case{"--ad-app-id 12345x7", "the ad app id must be 7 digits"},
                          Case{"--ad-slot-code 1234567890", "the ad slot code must be 9 digits"}}) {
        SCOPED_TRACE(c.options);
        const test::ToolRun run = test::RunProgram(
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
            std::string(c.options) + " --data-dir " + (dir / "data"));
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace qm
