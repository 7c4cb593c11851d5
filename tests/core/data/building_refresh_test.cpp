/*
 * Checks the totals a city derives from its buildings: housing, soldier places, storage limits and
 * two rates. Each test changes building counts or soldiers directly, calls BuildingRefresh and
 * reads the results. The totals are worked out afresh on every call, so they may fall as well as
 * rise, and stocks already held are not touched.
 */
#include <gtest/gtest.h>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

class BuildingRefresh : public ::testing::Test {
protected:
    // Must be declared before city, which is constructed from its services.
    test::TestWorld world;
    SaveData city{world.services};
};

TEST_F(BuildingRefresh, DropsTheFractionOfEachTypesPlaces) {
    constexpr int kSecond = kDwellings.first + 1, kThird = kDwellings.first + 2;
    world.excel.building[kSecond].effect[kMainEffect] = 2.5f;
    world.excel.building[kThird].effect[kMainEffect] = 2.5f;
    // The count multiplies before the fraction is dropped: 2 times 2.5 gives 5, where cutting each
    // building to 2 first would give 4.
    city.building[kSecond] = 2;  // 5 places
    city.building[kThird] = 1;   // 2.5, of which 2 count
    city.BuildingRefresh();
    EXPECT_EQ(city.shelter, 6 + 4 + 5 + 2);
}

TEST_F(BuildingRefresh, GivesTheSameTotalsWhenRepeated) {
    city.building[kFoodStores.first] = 3;
    city.building[kGarrisons.first] = 1;
    city.armyInactive[0] = 7;
    city.BuildingRefresh();
    // A full copy of the city serves as the baseline. If the second refresh added to the old
    // totals instead of replacing them, the values below would differ from it.
    const SaveData once = city;
    city.BuildingRefresh();
    EXPECT_EQ(city.shelter, once.shelter);
    EXPECT_EQ(city.armyShelter, once.armyShelter);
    EXPECT_EQ(city.resource, once.resource);
    EXPECT_EQ(city.vagrantBuilding, once.vagrantBuilding);
}

TEST_F(BuildingRefresh, CountsFreeSoldierPlacesWhichMayBeNegative) {
    city.armyInactive[0] = 20;
    city.armyActive[1] = 10;
    city.BuildingRefresh();
    // Idle and active soldiers both take a place: 16 less 20 and 10 leaves -14, and the shortfall
    // is kept rather than raised to 0.
    EXPECT_EQ(city.armyShelter, 16 - 30);
    city.building[kGarrisons.first] = 1;  // 8 places
    city.building[kGarrisons.last] = 2;
    city.BuildingRefresh();
    // One garrison adds 8 places and the two of the last type add 16, which brings -14 up to 10.
    EXPECT_EQ(city.armyShelter, 16 - 30 + 8 + 16);
}

TEST_F(BuildingRefresh, LowersALimitAtOnceButLeavesTheStock) {
    city.building[kFoodStores.first] = 1;
    city.BuildingRefresh();
    // More than the 110 that remains once the store is gone, so cutting the stock to the new limit
    // would show.
    city.resource["bread"] = 150;
    city.building[kFoodStores.first] = 0;  // the last food store is demolished
    city.BuildingRefresh();
    EXPECT_FLOAT_EQ(city.resource.get("breadMax"), 110);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), 150);
}

// One row of the table below: how many buildings of a type to add, and the value expected under
// the given key.
struct LimitCase {
    const char* name;
    int type;
    int count;
    const char* key;  // a resource limit, or "abortionAid" / "vagrantBuilding"
    float expected;
};

class BuildingLimits : public BuildingRefresh, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BuildingLimits, FollowTheirBuildings) {
    const LimitCase& c = GetParam();
    // Adds to the count the city starts with instead of replacing it, so expected is the starting
    // value plus the share of the added buildings.
    city.building[static_cast<std::size_t>(c.type)] += c.count;
    city.BuildingRefresh();
    const std::string key = c.key;
    // Two of the keys name fields of the city and not entries of resource, so they are picked out
    // before the lookup.
    const float got = key == "abortionAid"       ? city.abortionAid
                      : key == "vagrantBuilding" ? city.vagrantBuilding
                                                 : city.resource.get(key);
    EXPECT_FLOAT_EQ(got, c.expected);
    // Limits the buildings do not govern never move.
    EXPECT_FLOAT_EQ(city.resource.get("steelMax"), 90);
    EXPECT_FLOAT_EQ(city.resource.get("porcelainMax"), 80);
    EXPECT_FLOAT_EQ(city.resource.get("pointMax"), 195000);
}

// Expected values are written as starting limit plus gain: three food stores give 110 + 3 * 50 =
// 260. The dwelling row shows that homes can raise the bread limit too.
INSTANTIATE_TEST_SUITE_P(
    Types, BuildingLimits,
    ::testing::Values(LimitCase{"DwellingFoodStorage", kDwellings.last, 2, "breadMax",
                                110 + 2 * 50},
                      LimitCase{"FoodStore", kFoodStores.last, 3, "breadMax", 110 + 3 * 50},
                      LimitCase{"Treasury", kTreasury, 2, "moneyMax", 99999 + 10000},
                      LimitCase{"WoodStore", kWoodStores.first + 1, 1, "woodMax", 90 + 40},
                      LimitCase{"StoneStore", kStoneStores.last, 2, "stoneMax", 90 + 80},
                      LimitCase{"OreStore", kOreStores.first, 1, "oreMax", 90 + 40},
                      LimitCase{"IronStore", kIronStore, 1, "ironMax", 90 + 30},
                      LimitCase{"LeatherStore", kLeatherStore, 2, "skinMax", 90 + 60},
                      LimitCase{"ChildCare", kChildCare.last, 3, "abortionAid", 1.5f},
                      LimitCase{"Inns", kTradeAndLodging.first + 1, 3, "vagrantBuilding", 1.5f}),
    test::CaseName());

}  // namespace
}  // namespace qm
