#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/config/building_roles.h"
#include "core/io/files.h"
#include "support/case_name.h"
#include "support/game_dump.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using nlohmann::json;
using test::Named;
using test::Text;

bool Shown(const json& tree, const std::string& name) {
    const json* node = Named(tree, name);
    return node && node->value("shown", false);
}

constexpr int kMilitia = 1;
constexpr int kOrchard = kFarms.first + 2;

// The tutorial's later tasks and a first expedition, played through the real program's widgets
// in the rich debug city (its stone comes in over a few days): the orchard, the mini granary
// and the small tavern built, a hero recruited, sixteen militia hired, two squads of them
// placed on the board under the hero, target 0 chosen; then the march, the battle at double
// speed, the cards and the way home.
class ExpeditionGame : public ::testing::Test {
protected:
    test::ToolRun Play(const std::string& name, const std::string& script) {
        dir.Write(name, script);
        return test::RunProgram(
            std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + QM_GAME_PATH,
            "--seed 3 --debug-city --data-dir " + (dir / "data") + " --drive " + (dir / name));
    }
    json Read(const std::string& file) { return test::ReadJson(dir / file); }
    json SavedCity() { return test::SavedCity(dir / "data/save.data"); }
    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The second squad is left out where a weak team is wanted.
std::string ToTheFight(bool twoSquads) {
    return "frames 5\n"
           "click \"新的城市\"\n"
           "click \"需要！\"\n"
           "click \"确 定\"\n"
           "click-node ResourceBar/Tab\n"
           "frames 60\n"
           "click \"提交任务\"\n"
           "key 3\n"
           "days 6\n"  // stone for the orchard
           "key space\n"
           "click-node BuildTab1\n"
           "click-node BuildEntry3\n"  // orchard: the debug city's other farms are at their cap
           "click \"修建\"\n"
           "click \"提交任务\"\n"
           "click-node BuildEntry5\n"
           "click \"修建\"\n"
           "click \"提交任务\"\n"
           "click-node BuildTab3\n"
           "click-node BuildEntry2\n"
           "click \"修建\"\n"
           "click \"提交任务\"\n"
           "click \"酒馆\"\n"
           "click-node BarNormalDraw\n"
           "click \"确 定\"\n"
           "click \"兵营\"\n"
           "click-node ArmyEntry1\n"
           "click-node ArmyEmploySquad\n"
           "click-node ArmyEmploySquad\n"
           "click-node ArmyEmploySquad\n"
           "click-node ArmyEmploy\n"  // the sixteenth
           "click \"提交任务\"\n"
           "click \"远征\"\n"
           "click-node ResourceBar/Tab\n"  // slid back, it covers the page's right side
           "frames 60\n"
           "click-node AdvTab2\n"
           "click-node AdvLeaderButton\n"
           "click-node AdvHeroItem0\n"
           "drag AdvArmy1Image AdvC12\n" +
           std::string(twoSquads ? "drag AdvArmy1Image AdvC7\n" : "") +
           "DUMP board.json\n"
           "click-node AdvTab0\n"
           "click-node AdvTarget0Go\n"
           "click \"提交任务\"\n"
           "DUMP started.json\n"
           "key space\n"
           "days 4\n"
           "key space\n"
           "DUMP arrived.json\n";
}

std::string Steps(std::string script, const std::string& folder) {
    for (std::size_t at = script.find("DUMP "); at != std::string::npos;
         at = script.find("DUMP ", at)) {
        script.replace(at, 5, "dump " + folder + "/");
    }
    return script;
}

std::map<std::string, double> Resources(const json& city) {
    std::map<std::string, double> out;
    for (const auto& [key, value] : city["resource"].items()) {
        if (key.find("Max") == std::string::npos) out[key] = value.get<double>();
    }
    return out;
}

TEST_F(ExpeditionGame, TutorialTasksThreeToSixThenAWonBattleBringsTheSpoilsHome) {
    const test::ToolRun first = Play("first.txt", Steps(ToTheFight(true) + "quit\n", dir / ""));
    ASSERT_EQ(first.code, 0) << first.err;

    const json board = Read("board.json");
    ASSERT_FALSE(board.is_discarded());
    EXPECT_EQ(Text(board, {"AdvArmy1Number"}), "6");  // 16 hired, two squads of 5 placed
    EXPECT_EQ(Text(board, {"AdvTeamText"}).rfind("已布阵 2 小队", 0), 0u);

    const json started = Read("started.json");
    ASSERT_FALSE(started.is_discarded());
    EXPECT_EQ(Text(started, {"TutorialPanel", "Text"}).rfind("　　恭喜你，指导结束了。", 0), 0u);
    EXPECT_TRUE(Shown(started, "AdvMarch"));
    EXPECT_FALSE(Shown(started, "AdvFight"));

    const json arrived = Read("arrived.json");
    ASSERT_FALSE(arrived.is_discarded());
    EXPECT_TRUE(Shown(arrived, "AdvFight"));
    EXPECT_EQ(Text(arrived, {"AdvFight", "Label"}), "开战！");

    const json before = SavedCity();
    ASSERT_TRUE(before.is_object());
    EXPECT_EQ(before["tutorial"], 6);
    for (const char* task : {"ResourceBar", "BuildingFood", "BuildingFoodStorage",
                             "BuildingHeroBar", "TrainMilitia", "FightTeamBoard"}) {
        EXPECT_EQ(before["tutorialKey"][task], true) << task;
    }
    EXPECT_EQ(before["building"][kOrchard], 1);
    EXPECT_EQ(before["building"][kFoodStores.first], 1);
    EXPECT_EQ(before["building"][kTavern], 1);
    EXPECT_EQ(before["heroExtract"], 1);
    EXPECT_EQ(before["armyInactive"][kMilitia], 6);
    EXPECT_EQ(before["adventure"]["adventureID"], 0);
    EXPECT_EQ(before["fightWin"], 0);

    const test::ToolRun fight = Play("fight.txt", Steps("frames 5\n"
                                                        "click \"继续游戏\"\n"
                                                        "key space\n"
                                                        "click \"远征\"\n"
                                                        "click \"开战！\"\n"
                                                        "click-node FightSpeed\n"
                                                        "frames 2400\n"
                                                        "DUMP won.json\n"
                                                        "click \"确 定\"\n"
                                                        "frames 60\n"  // past the 0.8 s
                                                        "click-node FightSpoils/Card0\n"
                                                        "click-node FightSpoils/Card1\n"
                                                        "click-node FightSpoils/Card2\n"
                                                        "frames 60\n"
                                                        "DUMP cards.json\n"
                                                        "click \"带回城中\"\n"
                                                        "frames 5\n"
                                                        "quit\n",
                                                        dir / ""));
    ASSERT_EQ(fight.code, 0) << fight.err;
    const json won = Read("won.json");
    ASSERT_FALSE(won.is_discarded());
    EXPECT_EQ(Text(won, {"Alert", "Title"}), "胜利！");
    EXPECT_EQ(Text(won, {"FightCounts"}).find("敌军 0 队") != std::string::npos, true);

    const json cards = Read("cards.json");
    ASSERT_FALSE(cards.is_discarded());
    std::vector<double> dealt;
    for (int i = 0; i < 3; ++i) {
        const std::string card = "Card" + std::to_string(i);
        EXPECT_FALSE(Shown(cards, card + "/Unknown")) << card;
        dealt.push_back(std::stod(Text(cards, {"FightSpoils", card, "Number"})));
    }

    const json after = SavedCity();
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["time"], before["time"]);  // no day passed: the growth is the spoils'
    EXPECT_EQ(after["fightWin"], 1);
    EXPECT_EQ(after["adventure"]["adventureID"], -1);
    // Survivors come home by the hit points left, the board is cleared, the leader stays.
    const int home = after["armyInactive"][kMilitia];
    EXPECT_GE(home, 6);
    EXPECT_LE(home, 16);
    for (const auto& n : after["armyActive"])
        EXPECT_EQ(n, 0);
    for (const auto& cell : after["armyTeam"]["adventure"]["list"])
        EXPECT_EQ(cell["id"], -1);
    EXPECT_EQ(after["armyTeam"]["adventure"]["heroSlot"], 0);

    // Each card pays its whole units into the stores, or as land.
    double grown = after["area"].get<double>() - before["area"].get<double>(), paid = 0;
    const std::map<std::string, double> was = Resources(before), now = Resources(after);
    for (const auto& [key, value] : now)
        grown += value - was.at(key);
    for (const double amount : dealt)
        paid += std::floor(amount);
    EXPECT_GT(paid, 0.0);
    EXPECT_NEAR(grown, paid, 0.01);
}

// A battle that ends without a win: beaten in the field (one squad is too weak for target 0)
// or fled. Either way the expedition closes, the soldiers on the board are lost, nothing is
// paid and no win is counted; only the beaten team loses its leader.
struct EndCase {
    const char* name;
    bool twoSquads;
    const char* fight;  // steps in the battle scene up to the defeat's alert
    int heroSlot;       // of the team afterwards
};

class LostExpedition : public ExpeditionGame, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LostExpedition, ClosesTheExpeditionAndPaysNothing) {
    const EndCase& c = GetParam();
    const test::ToolRun first =
        Play("first.txt", Steps(ToTheFight(c.twoSquads) + "quit\n", dir / ""));
    ASSERT_EQ(first.code, 0) << first.err;
    const json before = SavedCity();
    ASSERT_TRUE(before.is_object());
    EXPECT_EQ(before["armyInactive"][kMilitia], c.twoSquads ? 6 : 11);

    const test::ToolRun fight = Play("fight.txt", Steps(std::string("frames 5\n"
                                                                    "click \"继续游戏\"\n"
                                                                    "key space\n"
                                                                    "click \"远征\"\n"
                                                                    "click \"开战！\"\n") +
                                                            c.fight +
                                                            "DUMP lost.json\n"
                                                            "click \"确 定\"\n"
                                                            "frames 5\n"
                                                            "DUMP home.json\n"
                                                            "quit\n",
                                                        dir / ""));
    ASSERT_EQ(fight.code, 0) << fight.err;
    const json lost = Read("lost.json");
    ASSERT_FALSE(lost.is_discarded());
    EXPECT_EQ(Text(lost, {"Alert", "Title"}), "战败...");
    EXPECT_FALSE(Shown(lost, "FightSpoils"));
    const json home = Read("home.json");
    ASSERT_FALSE(home.is_discarded());
    EXPECT_TRUE(Named(home, "MenuButton4") != nullptr);  // back in the city

    const json after = SavedCity();
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["time"], before["time"]);
    EXPECT_EQ(after["fightWin"], 0);
    EXPECT_EQ(after["adventure"]["adventureID"], -1);
    EXPECT_EQ(after["adventure"]["lockID"], 0);  // target 1 stays locked
    EXPECT_EQ(after["armyInactive"], before["armyInactive"]);
    for (const auto& n : after["armyActive"])
        EXPECT_EQ(n, 0);
    for (const auto& cell : after["armyTeam"]["adventure"]["list"])
        EXPECT_EQ(cell["id"], -1);
    EXPECT_EQ(after["armyTeam"]["adventure"]["heroSlot"], c.heroSlot);
    EXPECT_EQ(after["resource"], before["resource"]);
    EXPECT_EQ(after["area"], before["area"]);
}

INSTANTIATE_TEST_SUITE_P(
    Expedition, LostExpedition,
    ::testing::Values(EndCase{"Beaten", false, "click-node FightSpeed\nframes 2400\n", -1},
                      EndCase{"Fled", true,
                              "frames 30\nclick \"逃离战场\"\nclick-node Confirm/Sure\nframes 5\n",
                              0}),
    test::CaseName());

}  // namespace
}  // namespace qm
