// The shipped tables' balance, measured through the tool on several seeds: how a city grows
// under the simple autoplay strategy and left alone, and which armies win which battles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/tool_runner.h"

namespace qm {
namespace {

struct Day {
    int index = 0;  // days since the start
    int month = 0;
    float residents = 0;
    float money = 0;
};

// The daily report rows of a simulation on the shipped tables.
std::vector<Day> Simulate(const std::string& args) {
    const test::ToolRun run = test::RunTool("simulate --new --report day --format json " + args);
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<Day> days;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        const nlohmann::json row = nlohmann::json::parse(line);
        if (row.at("type") != "report") continue;
        const std::string date = row.at("date");  // year-month-day
        Day day;
        day.index = static_cast<int>(days.size());
        day.month = std::stoi(date.substr(date.find('-') + 1, 2));
        day.residents = row.at("residents");
        day.money = row.at("money");
        days.push_back(day);
    }
    return days;
}

constexpr int kYear = 360;
const int kSeeds[] = {1, 2, 3, 4};

TEST(Balance, AnAutoplayedCityGrowsThroughItsFirstYears) {
    for (int seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Day> days = Simulate("--autoplay --days " + std::to_string(5 * kYear) +
                                               " --seed " + std::to_string(seed));
        ASSERT_EQ(days.size(), static_cast<std::size_t>(5 * kYear + 1));

        int firstAt30 = -1, firstAt100 = -1, zeroRun = 0, longestZeroRun = 0;
        float fewestInFirstWinter = 1e9f;
        for (const Day& day : days) {
            const bool winter = day.month == 11 || day.month == 12 || day.month == 1;
            if (winter && day.index < kYear) {
                fewestInFirstWinter = std::min(fewestInFirstWinter, day.residents);
            }
            if (firstAt30 < 0 && day.residents >= 30) firstAt30 = day.index;
            if (firstAt100 < 0 && day.residents >= 100) firstAt100 = day.index;
            zeroRun = day.money < 0.01f ? zeroRun + 1 : 0;
            longestZeroRun = std::max(longestZeroRun, zeroRun);
        }
        EXPECT_GE(fewestInFirstWinter, 5.0f);
        EXPECT_GE(firstAt30, 0);
        EXPECT_LE(firstAt30, 2 * kYear);
        EXPECT_GE(firstAt100, 0);
        EXPECT_LE(firstAt100, 5 * kYear);
        EXPECT_LT(longestZeroRun, 30);
    }
}

TEST(Balance, AnUntouchedCityNeitherDiesOutNorBoomsInItsFirstYear) {
    for (int seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Day> days =
            Simulate("--days " + std::to_string(kYear) + " --seed " + std::to_string(seed));
        ASSERT_EQ(days.size(), static_cast<std::size_t>(kYear + 1));
        for (const Day& day : days) {
            ASSERT_GE(day.residents, 3.0f) << "day " << day.index;
            ASSERT_LE(day.residents, 30.0f) << "day " << day.index;
        }
    }
}

TEST(Balance, AutoplayReplaysBySeed) {
    const std::string args = "simulate --new --autoplay --days 400 --seed 5";
    const test::ToolRun a = test::RunTool(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("++ build"), std::string::npos);
    EXPECT_EQ(test::RunTool(args).out, a.out);
    EXPECT_NE(test::RunTool("simulate --new --autoplay --days 400 --seed 6").out, a.out);
}

// Victories out of ten seeds.
int Wins(int target, const std::string& squads, const std::string& leader) {
    const test::ToolRun run =
        test::RunTool("battle --runs 10 --speed 2 --target " + std::to_string(target) +
                      " --squads " + squads + " --leader " + leader);
    EXPECT_EQ(run.code, 0) << run.err;
    int won = -1;
    std::sscanf(run.out.c_str(), "won %d of", &won);
    return won;
}

TEST(Balance, TheFirstTargetFallsToTwoSquadsOfMilitiaButNotToOne) {
    EXPECT_GE(Wins(0, "1:2", "16:0"), 6);
    for (int target = 0; target < 10; ++target) {
        EXPECT_LE(Wins(target, "1:1", "16:0"), 1) << "target " << target;
    }
}

TEST(Balance, EachLaterTargetNeedsAStrongerArmyOrHero) {
    // An army, its leader, and the farthest target it is meant to win.
    struct Rung {
        const char* squads;
        const char* leader;
        int reaches;
    };
    const Rung ladder[] = {
        {"1:2", "16:0", 0},               // militia
        {"1:4,2:2", "11:2", 1},           // and slingers
        {"1:4,6:2", "11:3", 2},           // archers instead
        {"3:2,1:4,6:2", "11:3", 3},       // and spearmen
        {"3:3,1:3,6:4", "11:4", 4},       //
        {"3:3,1:3,6:4", "1:8", 6},        // the same army under a great hero
        {"5:5,4:5,7:5", "6:9", 8},        // shields, swords and crossbows
        {"5:5,9:5,7:5,10:5", "6:12", 9},  // and heavy horse and guards
    };
    for (const Rung& rung : ladder) {
        SCOPED_TRACE(std::string(rung.squads) + " under " + rung.leader);
        for (int target = 0; target <= rung.reaches; ++target) {
            EXPECT_GE(Wins(target, rung.squads, rung.leader), 6) << "target " << target;
        }
        if (rung.reaches + 1 < 10) {
            EXPECT_LE(Wins(rung.reaches + 1, rung.squads, rung.leader), 4)
                << "target " << rung.reaches + 1;
        }
    }
}

// Steel and porcelain come only as spoils: a won battle at the targets that deal them turns
// a card of each and brings it home.
TEST(Balance, TheLateTargetsBringSteelAndPorcelainHome) {
    struct Spoil {
        int target;
        const char* squads;
        const char* leader;
        const char* key;
    };
    const Spoil spoils[] = {
        {7, "5:5,4:5,7:5", "6:9", "steel"},
        {9, "5:5,9:5,7:5,10:5", "6:12", "porcelain"},
    };
    const test::ScratchDir dir{"late-spoils"};
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.key);
        const std::string out = dir / (std::string(s.key) + ".data");
        const test::ToolRun run =
            test::RunTool("battle --seed 1 --target " + std::to_string(s.target) + " --squads " +
                          s.squads + " --leader " + s.leader + " --out " + out);
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_NE(run.out.find("outcome: victory"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string(": ") + s.key + " "), std::string::npos) << run.out;
        const nlohmann::json city = nlohmann::json::parse(test::RunTool("save decode " + out).out);
        EXPECT_GE(city["resource"][s.key].get<float>(), 1.0f);
    }
}

}  // namespace
}  // namespace qm
