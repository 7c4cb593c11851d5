#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/recording.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using Json = nlohmann::ordered_json;

class BattleTool : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string encode =
            "save encode " + Fixture("battle_city.json") + " " + dir / "city.data";
        ASSERT_EQ(test::RunTool(encode).code, 0);
    }
    static std::string Fixture(const std::string& name) {
        return std::string(QM_FIXTURES_DIR) + "/" + name;
    }
    test::ToolRun Battle(const std::string& args) {
        return test::RunTool("battle --save " + dir / "city.data" + " --content " +
                             Fixture("tables_min.json") + " " + args);
    }
    Json Decoded(const std::string& file) {
        return Json::parse(test::RunTool("save decode " + dir / file).out);
    }

    test::ScratchDir dir{"battle-tool"};
};

TEST_F(BattleTool, ASeededBattleGivesItsStoredResult) {
    const test::ToolRun run = Battle("--seed 1");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, test::ReadFixture("battle_city.seed1.txt"));
    EXPECT_EQ(Battle("--seed 1").out, run.out);
}

TEST_F(BattleTool, AVictoryIsSettledInTheCityWritten) {
    const test::ToolRun run = Battle("--seed 1 --out " + dir / "after.data");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find("outcome: victory"), std::string::npos);
    const Json city = Decoded("after.data");
    EXPECT_EQ(city["adventure"]["adventureID"], -1);
    EXPECT_EQ(city["adventure"]["lockID"], 1);
    EXPECT_EQ(city["fightWin"], 1);
    int home = 0;
    for (const auto& n : city["armyInactive"])
        home += n.get<int>();
    EXPECT_GT(home, 0);
    for (const auto& n : city["armyActive"])
        EXPECT_EQ(n, 0);
    for (const auto& cell : city["armyTeam"]["adventure"]["list"])
        EXPECT_EQ(cell["id"], -1);
}

TEST_F(BattleTool, FleeingLosesTheArmyButNotTheLeader) {
    const test::ToolRun run = Battle("--seed 3 --flee-at-frame 30 --out " + dir / "fled.data");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("outcome: fled"), std::string::npos);
    EXPECT_NE(run.out.find("frames: 31 "), std::string::npos);
    const Json city = Decoded("fled.data");
    EXPECT_EQ(city["armyTeam"]["adventure"]["heroSlot"], 0);
    EXPECT_EQ(city["Hero"]["heroes"]["0"]["job"], 1);
    for (const auto& n : city["armyInactive"])
        EXPECT_EQ(n, 0);
}

TEST_F(BattleTool, TheVideoAndTheSpeedChangeTheBattle) {
    const test::ToolRun plain = Battle("--seed 2");
    const test::ToolRun fast = Battle("--seed 2 --speed 2 --video-multiplier");
    ASSERT_EQ(fast.code, 0) << fast.err;
    EXPECT_NE(fast.out.find(" x "), std::string::npos);  // the multiplied cards
    EXPECT_EQ(plain.out.find(" x "), std::string::npos);
    auto frames = [](const std::string& out) {
        return std::stol(out.substr(out.find("frames: ") + 8));
    };
    EXPECT_LT(frames(fast.out), frames(plain.out));
}

TEST_F(BattleTool, RefusesACityWithNoArrivedExpedition) {
    Json city = Json::parse(test::ReadFixture("battle_city.json"));
    city["adventure"]["nowDistance"] = 3;
    dir.Write("marching.json", city.dump());
    ASSERT_EQ(test::RunTool("save encode " + dir / "marching.json" + " " + dir / "city.data").code,
              0);
    test::ToolRun run = Battle("");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("has marched 3 of its 5 days"), std::string::npos) << run.err;

    city["adventure"]["adventureID"] = -1;
    dir.Write("home.json", city.dump());
    ASSERT_EQ(test::RunTool("save encode " + dir / "home.json" + " " + dir / "city.data").code, 0);
    run = Battle("");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no expedition is under way"), std::string::npos) << run.err;
    EXPECT_EQ(Battle("--speed 3").code, 2);
}

}  // namespace
}  // namespace qm
