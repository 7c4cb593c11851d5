#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/actions/adventure.h"
#include "core/actions/army.h"
#include "core/actions/building.h"
#include "core/battle/fight.h"
#include "support/battle_world.h"
#include "support/json_numbers.h"

// Every number of the table file, one at a time, at the ends of its range: the tables are
// refused naming that field, or a city's days, its buttons and a battle run on them. The
// sanitizer build turns any overflow on the way into an abort.
namespace qm {
namespace {

using Json = nlohmann::ordered_json;

using Leaf = test::NumberLeaf;

// A city on these tables: its days, each building and troop type, a battle's first seconds.
void Play(const GlobalExcel& tables) {
    test::TestWorld w;
    w.excel = tables;
    SaveData city(w.services);
    city.resource["money"] = 5000;
    city.human = 40;
    for (int day = 0; day < 3; ++day)
        city.NewDay();
    for (std::size_t type = 0; type < tables.building.size(); ++type)
        static_cast<void>(actions::Build(city, static_cast<int>(type)));
    for (std::size_t type = 0; type < tables.army.size(); ++type) {
        city.armyInactive[type] = 100;
        static_cast<void>(actions::Employ(city, static_cast<int>(type), 2));
        static_cast<void>(actions::PlaceSquad(city, static_cast<int>(type), static_cast<int>(type),
                                              tables.army[type].title));
    }
    city.BuildingRefresh();
    city.NewDay();
    static_cast<void>(actions::TeamStrength(city));

    if (tables.hero.size() < 4 || tables.adventure.empty()) return;
    Hero leader;
    leader.Reset(3, 0, w.excel.hero[3], w.services);
    city.Hero.heroes.insert_or_assign(0, leader);
    actions::ChooseLeader(city, 0);
    city.adventure.SetStart(0, w.excel, city.time);
    test::RecordingBattleHost host;
    battle::BattleView view;
    ConfigData config;
    battle::Fight fight{city, config, host, view};
    fight.Start();
    for (int frame = 0; frame < 120 && !fight.isGameOver; ++frame)
        fight.Update(1.0f / 10);
}

// One case per table, so the sanitizer build runs them side by side.
class ExtremeTables : public ::testing::TestWithParam<const char*> {};

TEST_P(ExtremeTables, EveryNumberAtItsEndsIsRefusedByNameOrRuns) {
    const Json base = Json::parse(test::ReadFixture("tables_min.json"));
    const std::string table = GetParam();
    ASSERT_TRUE(base.contains(table));
    std::vector<Leaf> leaves;
    test::CollectNumbers(base[table], table, Json::json_pointer() / table, leaves);
    ASSERT_FALSE(leaves.empty());
    const test::LogCapture quiet;

    // The float ends behave as the infinities do here, and -1 as the int minimum.
    const std::vector<Json> wholes = {INT_MAX, INT_MIN};
    const std::vector<Json> amounts = {"NaN", "Infinity", "-Infinity"};
    int loaded = 0;
    int refused = 0;
    for (const Leaf& leaf : leaves) {
        for (const Json& extreme : leaf.whole ? wholes : amounts) {
            Json edited = base;
            edited[leaf.pointer] = extreme;
            const std::string where = leaf.path + " = " + extreme.dump();
            Random random(1);
            Result<GlobalExcel> tables = LoadTables(edited.dump(), random);
            if (!tables) {
                ++refused;
                EXPECT_NE(tables.message().find(leaf.path), std::string::npos)
                    << where << ": " << tables.message();
                continue;
            }
            ++loaded;
            SCOPED_TRACE(where);
            Play(*tables);
        }
    }
    // Each table has both: its index or a count it must keep is refused, the rest runs.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, ExtremeTables,
                         ::testing::Values("Const", "building", "army", "enemy", "hero",
                                           "adventure"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace qm
