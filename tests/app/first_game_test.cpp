#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/io/files.h"
#include "support/game_dump.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using nlohmann::json;
using test::Text;

// A first game as a player plays it, in the real program: a new city with the tutorial, the
// resource bar slid out, two tasks handed in, a fishing bay and a wheat field built, days
// passed; then the program starts again on the same data folder and the title loads the city.
class FirstGame : public ::testing::Test {
protected:
    test::ToolRun Play(const std::string& name, const std::string& script) {
        dir.Write(name, script);
        return test::RunProgram(
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
            "--seed 3 --data-dir " + (dir / "data") + " --drive " + (dir / name));
    }
    json Read(const std::string& file) { return test::ReadJson(dir / file); }
    json SavedCity() { return test::SavedCity(dir / "data/save.data"); }
    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// What the player sees of the city: header, tutorial text, idle land, the first two entries
// of the farming tab (fishing bay, wheat field).
std::vector<std::string> Seen(const json& tree) {
    return {Text(tree, {"HeaderDate"}),
            Text(tree, {"HeaderPeople", "Value"}),
            Text(tree, {"HeaderFood", "Value"}),
            Text(tree, {"HeaderMoney", "Value"}),
            Text(tree, {"BuildArea", "Value"}),
            Text(tree, {"TutorialPanel", "Text"}),
            Text(tree, {"BuildEntry0", "Number"}),
            Text(tree, {"BuildEntry1", "Number"})};
}

TEST_F(FirstGame, TwoTasksTwoBuildingsDaysThenTheSameCityAfterARestart) {
    const std::string dump1 = dir / "first.json";
    const test::ToolRun first = Play("first.txt",
                                     "frames 5\n"
                                     "click \"新的城市\"\n"
                                     "click \"需要！\"\n"
                                     "click \"确 定\"\n"
                                     "click \"提交任务\"\n"  // nothing done yet: the alert
                                     "click \"确 定\"\n"
                                     "click-node ResourceBar/Tab\n"
                                     "frames 60\n"
                                     "click \"提交任务\"\n"
                                     "click-node BuildTab1\n"
                                     "click-node BuildEntry0\n"
                                     "click \"修建\"\n"
                                     "click-node BuildEntry1\n"
                                     "click \"修建\"\n"
                                     "click \"提交任务\"\n"
                                     "key 3\n"  // 4x, so the days pass quickly
                                     "days 4\n"
                                     "key space\n"
                                     "dump " +
                                         dump1 +
                                         "\n"
                                         "quit\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const json played = Read("first.json");
    ASSERT_FALSE(played.is_discarded());
    EXPECT_EQ(Text(played, {"TutorialPanel", "Text"}).rfind("　　建设任务给了我们100粮食。", 0),
              0u);
    EXPECT_EQ(Text(played, {"BuildEntry0", "Title"}), "渔湾");
    EXPECT_EQ(Text(played, {"BuildEntry1", "Title"}), "小麦田");

    const json city = SavedCity();
    ASSERT_TRUE(city.is_object());
    EXPECT_EQ(city["tutorial"], 2);
    EXPECT_EQ(city["tutorialKey"]["ResourceBar"], true);
    EXPECT_EQ(city["tutorialKey"]["BuildingFood"], true);
    const int bays = city["building"][7], fields = city["building"][8];
    EXPECT_EQ(Text(played, {"BuildEntry0", "Number"}), "已建 " + std::to_string(bays));
    EXPECT_EQ(Text(played, {"BuildEntry1", "Number"}), "已建 " + std::to_string(fields));

    const std::string dump2 = dir / "again.json";
    const test::ToolRun again = Play("again.txt",
                                     "frames 5\n"
                                     "click \"继续游戏\"\n"
                                     "key space\n"
                                     "click-node BuildTab1\n"
                                     "dump " +
                                         dump2 +
                                         "\n"
                                         "quit\n");
    ASSERT_EQ(again.code, 0) << again.err;
    const json loaded = Read("again.json");
    ASSERT_FALSE(loaded.is_discarded());
    EXPECT_EQ(Seen(loaded), Seen(played));
}

}  // namespace
}  // namespace qm
