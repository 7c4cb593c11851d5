/*
 * Runs SaveData::BuildingProduct, the daily step that turns buildings into goods, and checks what
 * reaches the store. The fixture starts without buildings; a test sets counts with Build, outputs
 * through EffectOf and limits in the resource map, then runs the step once. Output shows up in
 * three places: the store, which is cut at its limit, and resourceProduct and a figure per
 * producer, which keep the full amount. Order counts as well, since smelters use the ore held
 * before the day's mining is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

// The types of a role, then any single types after them.
std::vector<int> Types(TypeRange types, std::initializer_list<int> more = {}) {
    std::vector<int> list(types.begin(), types.end());
    list.insert(list.end(), more);
    return list;
}

class Production : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes the buildings a new city starts with, so output can come just from what a test
        // builds.
        city.building.fill(0);
        // Yesterday's figures: today's step must replace every one of them.
        city.fishProduct = city.farmProduct = city.woodProduct = city.stoneProduct =
            city.oreProduct = city.ironProduct = 99;
    }
    void Build(int type, int count) { city.building[static_cast<std::size_t>(type)] = count; }
    // Returns a reference into the world's table, so assigning to it changes what a building
    // yields. The city was built earlier, yet it follows the change because the step reads the
    // table when it runs.
    std::vector<float>& EffectOf(int type) {
        return world.excel.building[static_cast<std::size_t>(type)].effect;
    }

    // world must be declared before city, whose initialiser uses its services.
    test::TestWorld world;
    SaveData city{world.services};
};

// Uses a plain TEST because the fixture would wipe the starting buildings, and here those two
// fisheries are what is being checked.
TEST(ProductionNewCity, FeedsFromTheFisheriesOnlyInSummer) {
    test::TestWorld world;
    SaveData city(world.services);
    // The results below hold for summer, so the test stops at once if a new city begins in another
    // season.
    ASSERT_EQ(city.time.get("season"), 1);
    const float bread = city.resource.get("bread");
    const float fishery = world.excel.building[kFishery].effect[kMainEffect];
    city.BuildingProduct();
    EXPECT_FLOAT_EQ(city.fishProduct, 2 * fishery);
    EXPECT_FLOAT_EQ(city.farmProduct, 0);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), bread + 2 * fishery);
    EXPECT_FLOAT_EQ(city.resourceProduct.get("bread"), 2 * fishery);
}

struct SeasonCase {
    const char* name;
    int season;
    bool fisheryWorks;  // otherwise the farms do
};

class ProductionSeason : public Production, public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(ProductionSeason, FisheryOutsideAutumnFarmsOnlyInAutumn) {
    const SeasonCase& c = GetParam();
    city.time["season"] = c.season;
    EffectOf(kFishery) = {3};
    Build(kFishery, 2);
    // Distinct outputs per farm type, so a farm type left out or counted twice shows.
    float output = 1;
    for (const int type : kFarms) {
        EffectOf(type) = {output};
        output *= 2;
        Build(type, 1);
    }
    // An empty store with a high limit makes the bread held afterwards equal to the day's output,
    // with nothing cut off.
    city.resource["bread"] = 0;
    city.resource["breadMax"] = 1000;

    city.BuildingProduct();

    const float fish = c.fisheryWorks ? 2 * 3.0f : 0;
    const float farm = c.fisheryWorks ? 0 : 1 + 2 + 4 + 8;
    EXPECT_FLOAT_EQ(city.fishProduct, fish);
    EXPECT_FLOAT_EQ(city.farmProduct, farm);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), fish + farm);
    EXPECT_FLOAT_EQ(city.resourceProduct.get("bread"), fish + farm);
}

// The two fisheries give 2 * 3 = 6 in seasons 0, 1 and 3. In season 2 they rest and the four farm
// types give 1 + 2 + 4 + 8 = 15. The two never add up to 21.
INSTANTIATE_TEST_SUITE_P(Production, ProductionSeason,
                         ::testing::Values(SeasonCase{"Spring", 0, true},
                                           SeasonCase{"Summer", 1, true},
                                           SeasonCase{"Autumn", 2, false},
                                           SeasonCase{"Winter", 3, true}),
                         test::CaseName());

struct ProducerCase {
    const char* name;
    int season;
    // Names the good in resource and resourceProduct; with "Max" appended it names the limit, as
    // in "wood" and "woodMax".
    std::string key;
    std::vector<int> types;
    float SaveData::*field;  // the day's figure the step writes besides resourceProduct
};

// Each producing type gets its own power of two, so the total names the types that worked.
class ProductionProducers : public Production, public ::testing::WithParamInterface<ProducerCase> {
protected:
    // Builds one of each listed type and returns the expected sum. Three types yield 1 + 2 + 4 =
    // 7, and a result of 5 would mean the second type did not work.
    float BuildAll() {
        const ProducerCase& c = GetParam();
        city.time["season"] = c.season;
        float total = 0;
        float output = 1;
        for (int type : c.types) {
            EffectOf(type) = {output, 0};
            Build(type, 1);
            total += output;
            output *= 2;
        }
        // SetUp does not preset moneyGot as it does the other figures, so it is zeroed here for
        // the Income row, which expects it to equal the total.
        city.moneyGot = 0;
        return total;
    }
};

TEST_P(ProductionProducers, AddTheirOutputToTheStore) {
    const ProducerCase& c = GetParam();
    const float total = BuildAll();
    city.resource[c.key] = 3;
    city.resource[c.key + "Max"] = 1000;
    city.BuildingProduct();
    EXPECT_FLOAT_EQ(city.resource.get(c.key), 3 + total);
    EXPECT_FLOAT_EQ(city.resourceProduct.get(c.key), total);
    EXPECT_FLOAT_EQ(city.*c.field, total);
}

TEST_P(ProductionProducers, StopAtTheLimitButRecordTheWholeOutput) {
    const ProducerCase& c = GetParam();
    const float total = BuildAll();
    // There is room for just 1 more. Four farm types make 15, so the store gains 1 while
    // resourceProduct and the figure still record 15.
    city.resource[c.key + "Max"] = 50;
    city.resource[c.key] = 49;
    city.BuildingProduct();
    EXPECT_FLOAT_EQ(city.resource.get(c.key), 50);
    EXPECT_FLOAT_EQ(city.resourceProduct.get(c.key), total);
    EXPECT_FLOAT_EQ(city.*c.field, total);
}

// The bread rows must name a season in which their producer works: 0 for the fishery, 2 for the
// farms. In the wrong season the total would be 0.
INSTANTIATE_TEST_SUITE_P(
    Production, ProductionProducers,
    ::testing::Values(
        ProducerCase{"Fishery", 0, "bread", {kFishery}, &SaveData::fishProduct},
        ProducerCase{"Farms", 2, "bread", Types(kFarms), &SaveData::farmProduct},
        ProducerCase{"Wood", 1, "wood", Types(kWoodProducers), &SaveData::woodProduct},
        ProducerCase{"Stone", 3, "stone", Types(kStoneProducers), &SaveData::stoneProduct},
        ProducerCase{"Ore", 0, "ore", Types(kOreProducers), &SaveData::oreProduct},
        // The treasury stores money and makes none.
        ProducerCase{"Income", 2, "money", Types(kTradeAndLodging, {kIncomeBuilding}),
                     &SaveData::moneyGot}),
    test::CaseName());

// None of these buildings may add to the store or to moneyGot. Counts above zero are needed, since
// a type that wrongly earned money would stay hidden at 0.
TEST_F(Production, TreasuryAndGarrisonsEarnNothing) {
    Build(kTreasury, 3);
    Build(kGarrisons.first, 2);
    Build(45, 1);  // a type without a role
    city.moneyGot = 0;
    const float money = city.resource.get("money");
    city.BuildingProduct();
    EXPECT_FLOAT_EQ(city.resource.get("money"), money);
    EXPECT_FLOAT_EQ(city.moneyGot, 0);
}

struct SmeltCase {
    const char* name;
    float ore;
    float iron;
    std::array<int, 3> smelters;  // of each smelter type; each needs 10 ore for 5 iron
    int mines;                    // of the first ore producer, 0.5 ore each
    float wantIronProduct;
    float wantOre;
};

class ProductionSmelting : public Production, public ::testing::WithParamInterface<SmeltCase> {};

TEST_P(ProductionSmelting, UsesTheOreHeldAtTheStartOfTheDay) {
    const SmeltCase& c = GetParam();
    // Walks the case's array in step with kSmelters. The array holds three counts, so a further
    // smelter type needs a larger array here as well.
    std::size_t i = 0;
    for (const int type : kSmelters) {
        // The expected numbers below rest on these table values, 10 ore in and 5 iron out, so a
        // changed fixture stops the test instead of giving puzzling results.
        ASSERT_EQ(EffectOf(type), (std::vector<float>{10, 5}));
        Build(type, c.smelters[i++]);
    }
    Build(kOreProducers.first, c.mines);
    city.resource["ore"] = c.ore;
    city.resource["oreMax"] = 1000;
    city.resource["iron"] = c.iron;
    city.resource["ironMax"] = 90;

    city.BuildingProduct();

    EXPECT_FLOAT_EQ(city.ironProduct, c.wantIronProduct);
    EXPECT_FLOAT_EQ(city.resourceProduct.get("iron"), c.wantIronProduct);
    // Iron is cut after smelting: 89 + 15 = 104 is stored as 90. Iron already above the limit is
    // cut too, so 95 becomes 90 with nothing smelted.
    EXPECT_FLOAT_EQ(city.resource.get("iron"), std::min(c.iron + c.wantIronProduct, 90.0f));
    EXPECT_FLOAT_EQ(city.resource.get("ore"), c.wantOre);
}

// Smelter types take ore in turn. With 14 ore the first uses 10 for 5 iron, the second gets 4 of
// the 10 it needs and makes 0.4 * 5 = 2, and the third gets nothing, which makes 7 iron in total.
// A type with no buildings is passed over and the next one still works: 25 ore and two of the
// second type give 10 iron and leave 5 ore.
INSTANTIATE_TEST_SUITE_P(
    Production, ProductionSmelting,
    ::testing::Values(SmeltCase{"EnoughOreForAll", 40, 0, {1, 1, 2}, 0, 5 + 5 + 10, 0},
                      // 4 of the 10 ore needed: 0.4 of the output, and nothing left for the
                      // second type.
                      SmeltCase{"PartialOreThenNothing", 4, 0, {1, 1, 0}, 0, 0.4f * 5, 0},
                      SmeltCase{"PartialOreOnTheSecondType", 14, 0, {1, 1, 1}, 0, 5 + 0.4f * 5, 0},
                      SmeltCase{"MissingTypeSkipped", 25, 0, {0, 2, 0}, 0, 10, 5},
                      SmeltCase{"LastTypeAlone", 12, 0, {0, 0, 1}, 0, 5, 2},
                      SmeltCase{"NoOre", 0, 0, {1, 1, 1}, 0, 0, 0},
                      SmeltCase{"IronAtItsLimitUsesNoOre", 40, 90, {1, 1, 1}, 0, 0, 40},
                      SmeltCase{"IronAboveItsLimitUsesNoOre", 40, 95, {1, 1, 1}, 0, 0, 40},
                      // Just below the limit every type works; the store is cut afterwards.
                      SmeltCase{"IronBelowItsLimitAllWork", 40, 89, {1, 1, 1}, 0, 15, 10},
                      // Ore mined today comes after the smelters.
                      SmeltCase{"TodaysOreWaitsForTomorrow", 0, 0, {1, 0, 0}, 4, 0, 4 * 0.5f}),
    test::CaseName());

TEST_F(Production, CutsFoodAboveALoweredLimitWithoutProducing) {
    city.time["season"] = 2;
    Build(kFishery, 2);  // the fishery rests in autumn, and no farm is built
    // Stands for a limit that dropped below the stock. The cut from 150 to 110 must happen even on
    // a day without output, and must not be recorded as production.
    city.resource["breadMax"] = 110;
    city.resource["bread"] = 150;
    city.BuildingProduct();
    EXPECT_FLOAT_EQ(city.resource.get("bread"), 110);
    EXPECT_FLOAT_EQ(city.resourceProduct.get("bread"), 0);
}

// Nothing is built, so any change comes from the cut alone. Seven goods drop from 30 to 20. Steel,
// porcelain and point stay at 30 although their limits are also 20, because this step does not
// handle them.
TEST_F(Production, CutsEveryStoreButLeavesTheUnproducedGoods) {
    for (const char* key : {"bread", "iron", "wood", "stone", "skin", "ore", "money", "steel",
                            "porcelain", "point"}) {
        const std::string k = key;
        city.resource[k + "Max"] = 20;
        city.resource[k] = 30;
    }
    city.BuildingProduct();
    for (const char* key : {"bread", "iron", "wood", "stone", "skin", "ore", "money"})
        EXPECT_FLOAT_EQ(city.resource.get(key), 20) << key;
    for (const char* key : {"steel", "porcelain", "point"})
        EXPECT_FLOAT_EQ(city.resource.get(key), 30) << key;
}

}  // namespace
}  // namespace qm
