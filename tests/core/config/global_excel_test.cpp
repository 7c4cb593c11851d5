/*
 * Checks how LoadTables turns JSON text into the game's tables, and which texts it refuses. The
 * good cases read the fixture and look at what the loader derives from it: buildings placed by
 * index, tabs by category, cost maps, hero lists by quality and the sentries' estimates. The
 * refusals start from the same fixture, break one thing in a parsed copy and look for the row and
 * field in the message. Load turns such a copy back into text, so edited tables pass through the
 * whole loader.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "core/config/global_excel.h"
#include "core/util/random.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using Json = nlohmann::ordered_json;

// Parses anew on every call, so a test may change the result without touching another test's copy.
Json FixtureJson() {
    return Json::parse(test::ReadFixture("tables_min.json"));
}

// The seed fixes the random part of loading, the sentries' estimate, so a run can be repeated.
Result<GlobalExcel> Load(const Json& doc, std::uint64_t seed = 1) {
    Random random(seed);
    return LoadTables(doc.dump(), random);
}

std::vector<int> Indexes(const std::vector<BuildingItemFormat>& rows) {
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.index);
    return out;
}

TEST(Tables, BuildingsArePlacedByIndexWhileTabsKeepFileOrder) {
    const GlobalExcel excel = test::FixtureTables();
    ASSERT_EQ(excel.building.size(), 47u);
    for (std::size_t i = 0; i < excel.building.size(); ++i) {
        EXPECT_EQ(excel.building[i].index, static_cast<int>(i));
    }
    // The file lists type 44 first, then 3, 0, 1, 2, 4, ...
    EXPECT_EQ(Indexes(excel.building0).front(), 44);
    // Type 3 comes second in the file but belongs to another tab, so 0 follows 44 here.
    EXPECT_EQ(Indexes(excel.building0)[1], 0);
    EXPECT_EQ(Indexes(excel.building3).front(), 3);
    // Type 45 has category 4: in no tab, yet it has a cost map like every row.
    for (const auto* tab :
         {&excel.building0, &excel.building1, &excel.building2, &excel.building3}) {
        for (const auto& row : *tab)
            EXPECT_NE(row.index, 45);
    }
    // That is the 47 buildings less type 45; a row put in two tabs or dropped from one would
    // change the sum.
    EXPECT_EQ(excel.building0.size() + excel.building1.size() + excel.building2.size() +
                  excel.building3.size(),
              46u);
}

TEST(Tables, CostMapsHaveTheTenKeysInOrderAndEnemiesNone) {
    const GlobalExcel excel = test::FixtureTables();
    const std::vector<std::string> keys = {"money", "bread", "wood",  "stone",     "skin",
                                           "ore",   "iron",  "steel", "porcelain", "point"};
    // A zero price still has its key, so code that walks a cost meets the same ten goods in the
    // same order for a building as for a troop.
    EXPECT_EQ(test::Keys(excel.building[45].cost), keys);  // an all-zero cost
    for (const auto& [k, v] : excel.building[45].cost)
        EXPECT_EQ(v, 0) << k;
    EXPECT_EQ(excel.building[12].cost.get("money"), 22);
    EXPECT_EQ(excel.building[12].cost.get("wood"), 2);
    EXPECT_EQ(test::Keys(excel.army[1].cost), keys);
    EXPECT_EQ(excel.army[1].cost.get("wood"), 3);
    // The tab's copy carries the same cost.
    EXPECT_EQ(excel.building0[0].cost, excel.building[44].cost);
    for (const auto& row : excel.enemy)
        EXPECT_TRUE(row.cost.empty());
}

TEST(Tables, SentriesEstimateTheEnemysHitPoints) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        Result<GlobalExcel> excel = Load(FixtureJson(), seed);
        ASSERT_TRUE(excel) << excel.message();
        // Target 0 holds enemies 0 and 2: 10 + 30 hit points, estimated at 0.8 to 1.2 times.
        const std::string& d = excel->adventure[0].description;
        const std::string prefix = "一伙山贼。\n　　我军哨兵送来情报，敌人总血量约为：";
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        ASSERT_EQ(d.rfind(prefix, 0), 0u) << d;
        // The closing mark is three bytes in UTF-8. The prefix has matched by now, so the text is
        // long enough for the subtraction.
        ASSERT_EQ(d.substr(d.size() - 3), "。");
        // stoi stops at the first byte that is not a digit, so the closing mark needs no trimming.
        const int estimate = std::stoi(d.substr(prefix.size()));
        // The sum is 40, so the bounds are 40 * 0.8 = 32 and 40 * 1.2 = 48. Four seeds give the
        // draw several chances to leave them.
        EXPECT_GE(estimate, 32);
        EXPECT_LE(estimate, 48);
        // An empty board is estimated at 0.
        EXPECT_EQ(excel->adventure[1].description,
                  "空无一人。\n　　我军哨兵送来情报，敌人总血量约为：0。");
    }
}

TEST(Tables, HeroQualityListsFollowFileOrder) {
    const GlobalExcel excel = test::FixtureTables();
    EXPECT_EQ(excel.heroQualityList[3], (std::vector<int>{3, 6}));
    EXPECT_EQ(excel.heroQualityList[0], (std::vector<int>{0}));
    Json doc = FixtureJson();
    // Hero 0 is the only one of quality 0. Moving it empties that list, which is allowed, whereas
    // an empty quality 4 is refused further down. In list 1 it stands before hero 1, as in the
    // file.
    doc["hero"][0]["quality"] = 1;
    Result<GlobalExcel> noEnemyLeader = Load(doc);
    ASSERT_TRUE(noEnemyLeader) << noEnemyLeader.message();
    EXPECT_TRUE(noEnemyLeader->heroQualityList[0].empty());
    EXPECT_EQ(noEnemyLeader->heroQualityList[1], (std::vector<int>{0, 1}));
}

// A member the file leaves out is no error by itself; the field keeps its default. Only the rules
// tested below can turn such a gap into a refusal.
TEST(Tables, UnknownMembersAreIgnoredAndMissingOnesKeepDefaults) {
    const GlobalExcel excel = test::FixtureTables();
    EXPECT_EQ(excel.army[1].sequence, 0);  // not in the file
    EXPECT_EQ(excel.Const.armyTeamCount, 5);
    EXPECT_FLOAT_EQ(excel.Const.childRate, 0.001f);
    EXPECT_EQ(excel.building[3].title, "建筑3");
    EXPECT_EQ(excel.building[34].effect, (std::vector<float>{10, 5}));
}

// change breaks a good document in place, and error is a piece of the expected message, not the
// whole of it.
struct BadTables {
    const char* name;
    std::function<void(Json&)> change;
    const char* error;
};

class TableRules : public ::testing::TestWithParam<BadTables> {};

TEST_P(TableRules, AreRefusedWithTheRowAndField) {
    Json doc = FixtureJson();
    GetParam().change(doc);
    Result<GlobalExcel> excel = Load(doc);
    // Has to stop the test when the load succeeds, since the next line reads an error message that
    // would not be there.
    ASSERT_FALSE(excel);
    EXPECT_NE(excel.message().find(GetParam().error), std::string::npos) << excel.message();
}

// Takes the row by value: callers pass an element of the very array they then append to, and the
// copy stays valid when that array grows.
Json Row(Json row, int index) {
    row["index"] = index;
    return row;
}

// Building rows may come in any order but need distinct indexes within the row count; in army,
// enemy, adventure and hero the index must equal the row's position. Several cases sit just past a
// limit: 46 buildings where 47 are needed, quality 6 after 5, board cell 25 after 24, enemy row 3
// after 2. Hero 4 is the only one of quality 4, so giving it quality 3 leaves a quality with no
// template.
INSTANTIATE_TEST_SUITE_P(
    Content, TableRules,
    ::testing::Values(
        BadTables{"RepeatedIndex", [](Json& d) { d["building"][1]["index"] = 44; },
                  "building[1].index: 44 repeats the index of building[0]"},
        BadTables{"IndexOutOfRange", [](Json& d) { d["building"][0]["index"] = 99; },
                  "building[0].index: 99 is outside 0 to 46"},
        BadTables{"NegativeIndex", [](Json& d) { d["building"][0]["index"] = -1; },
                  "building[0].index: -1 is outside 0 to 46"},
        BadTables{"TooFewBuildings", [](Json& d) { d["building"].erase(46); },
                  "building: holds 46 rows; the game needs 47 to 60"},
        BadTables{"TooManyBuildings",
                  [](Json& d) {
                      // Adds 14 rows to 47, which makes 61, one above the limit. The indexes carry
                      // on from 46, so none repeats and only the count is wrong.
                      for (int i = 47; i <= 60; ++i)
                          d["building"].push_back(Row(d["building"][10], i));
                  },
                  "building: holds 61 rows"},
        BadTables{"MissingEffectSlot",
                  [](Json& d) {
                      // Position and type differ in this list, so the row is found by its index.
                      // It keeps one of its two effect values.
                      for (auto& r : d["building"]) {
                          if (r["index"] == 34) r["effect"] = Json::array({10});
                      }
                  },
                  "effect: type 34 is a smelter (ore used, iron made) and needs 2 effect values, "
                  "but the row has 1"},
        BadTables{"MissingDwellingStorage",
                  [](Json& d) {
                      // Here the whole member goes, not just one value: an absent effect loads as
                      // a default, and the check on the dwelling has to catch that too.
                      for (auto& r : d["building"]) {
                          if (r["index"] == 0) r.erase("effect");
                      }
                  },
                  "type 0 is a dwelling"},
        BadTables{"TooManyTroopTypes",
                  [](Json& d) {
                      // Adds 19 rows to 2, which makes 21, one more than the counters allow. The
                      // indexes match the positions, so the order rule is kept.
                      for (int i = 2; i <= 20; ++i)
                          d["army"].push_back(Row(d["army"][0], i));
                  },
                  "army: holds 21 rows; a city has counters for at most 20"},
        BadTables{"ArmyOutOfOrder", [](Json& d) { d["army"][1]["index"] = 5; },
                  "army[1].index: is 5"},
        BadTables{"EnemyOutOfOrder", [](Json& d) { std::swap(d["enemy"][0], d["enemy"][1]); },
                  "enemy[0].index: is 1"},
        BadTables{"AdventureOutOfOrder", [](Json& d) { d["adventure"][0]["index"] = 1; },
                  "adventure[0].index: is 1"},
        BadTables{"HeroOutOfOrder", [](Json& d) { d["hero"][6]["index"] = 9; },
                  "hero[6].index: is 9"},
        BadTables{"QualityAboveFive", [](Json& d) { d["hero"][2]["quality"] = 6; },
                  "hero[2].quality: 6 is outside 0 to 5"},
        BadTables{"NegativeQuality", [](Json& d) { d["hero"][2]["quality"] = -1; },
                  "hero[2].quality: -1 is outside 0 to 5"},
        BadTables{"QualityWithoutTemplate", [](Json& d) { d["hero"][4]["quality"] = 3; },
                  "hero: no template has quality 4"},
        BadTables{"BoardNamesNoEnemyRow",
                  [](Json& d) { d["adventure"][0]["armyList"][0]["id"] = 3; },
                  "adventure[0].armyList[0].id: 3 is not a row of enemy (0 to 2) nor -1"},
        BadTables{"BoardNamesNegativeRow",
                  [](Json& d) { d["adventure"][0]["armyList"][2]["id"] = -2; },
                  "adventure[0].armyList[2].id: -2 is not a row of enemy"},
        BadTables{"BoardCellOffTheBoard",
                  [](Json& d) { d["adventure"][0]["armyList"][1]["index"] = 25; },
                  "adventure[0].armyList[1].index: 25 is not a cell"},
        BadTables{"DerivedTabInFile", [](Json& d) { d["building2"] = Json::array(); },
                  "building2 is derived from building and must not be in the file"},
        BadTables{"WrongType", [](Json& d) { d["building"][3]["limit"] = "ten"; },
                  "building[3].limit should be a whole number but is a string"},
        BadTables{"FractionInAnInt", [](Json& d) { d["building"][3]["limit"] = 1.5; },
                  "building[3].limit is 1.5, not a whole number"},
        BadTables{"NotAnObject", [](Json& d) { d = Json::array(); },
                  "the text is not a JSON object"},
        BadTables{"NoDayLength", [](Json& d) { d["Const"]["oneDay"] = 0; },
                  "Const.oneDay: 0 must be above 0"},
        BadTables{"NoSquadSize", [](Json& d) { d["Const"].erase("armyTeamCount"); },
                  "Const.armyTeamCount: 0 must be at least 1"}),
    test::CaseName());

TEST(Tables, MalformedJsonIsRefused) {
    Random random(1);
    // These fail in the parser, before any table rule is looked at: input that stops early, a
    // bracket closed by the wrong sign, text after the object and a misspelt literal. An array is
    // valid JSON and gets a different message, as in the NotAnObject case.
    for (const char* text : {"", "{", "{\"building\": [}", "{} x", "{\"a\": tru}"}) {
        Result<GlobalExcel> excel = LoadTables(text, random);
        ASSERT_FALSE(excel) << text;
        EXPECT_NE(excel.message().find("not valid JSON"), std::string::npos) << excel.message();
    }
}

}  // namespace
}  // namespace qm
