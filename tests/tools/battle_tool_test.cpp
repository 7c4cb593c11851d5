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

// Battles built from flags rather than from a city.
class ScenarioBattle : public ::testing::Test {
protected:
    test::ToolRun Battle(const std::string& args) {
        return test::RunTool("battle --content " + std::string(QM_FIXTURES_DIR) +
                             "/tables_min.json " + args);
    }
    test::ScratchDir dir{"scenario-battle"};
};

TEST_F(ScenarioBattle, PlacesTheSquadsFrontRowsFirstUnderTheLevelledLeader) {
    const test::ToolRun run =
        Battle("--target 0 --squads 1:2,0:4 --leader 1:3 --seed 1 --out " + dir / "after.data");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "army: cell 0 弓手×5 cell 1 弓手×5 cell 2 民兵×5 cell 3 民兵×5 cell 4 民兵×5 "
              "cell 5 民兵×5; led by 英雄1 (template 1, level 3)");
    EXPECT_NE(run.out.find("outcome: victory"), std::string::npos);
    // The levelling is set-up, not news: only the battle's own experience toast is shown.
    EXPECT_EQ(run.out.find("经验已获得"), run.out.rfind("经验已获得"));
    const Json city = Json::parse(test::RunTool("save decode " + dir / "after.data").out);
    EXPECT_EQ(city["fightWin"], 1);
    int home = 0;  // the survivors are idle again
    for (const auto& n : city["armyInactive"])
        home += n.get<int>();
    EXPECT_GT(home, 0);
}

TEST_F(ScenarioBattle, ManyRunsPrintAWinRateThatReplays) {
    const test::ToolRun run = Battle("--target 0 --squads 1:2 --leader 1:0 --runs 6 --seed 4");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("won ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" of 6 battles"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("outcome:"), std::string::npos);
    EXPECT_EQ(Battle("--target 0 --squads 1:2 --leader 1:0 --runs 6 --seed 4").out, run.out);
}

TEST_F(ScenarioBattle, RefusesWhatTheTablesOrTheBoardCannotHold) {
    struct Case {
        const char* args;
        const char* error;
    };
    for (const Case& c : {
             Case{"--target 2 --squads 1:1",
                  "there is no expedition target 2 (the tables have 0 "
                  "to 1)"},
             Case{"--target 0 --squads 2:1", "there is no troop type 2"},
             Case{"--target 0 --squads 1:20,0:6", "a team board holds at most 25 squads"},
             Case{"--target 0 --squads 1:1 --leader 7:0", "there is no hero template 7"},
             Case{"--target 0", "the army has no squad"},
         }) {
        const test::ToolRun run = Battle(c.args);
        EXPECT_EQ(run.code, 1) << c.args;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.args << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.args;
    }
}

}  // namespace
}  // namespace qm
