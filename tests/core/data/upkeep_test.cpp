/*
 * Checks how a city pays its upkeep: the building step takes money, the army step takes money and
 * bread, and both record what they took in the consume fields. The fixture puts known prices into
 * the tables; each test sets counts and stock, runs one or both steps, and compares the amount
 * recorded with what is left. Both steps draw on the same money, so their order decides who goes
 * short.
 */
#include <gtest/gtest.h>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

constexpr int kDwelling = kDwellings.first + 2;

class Upkeep : public ::testing::Test {
protected:
    void SetUp() override {
        // Upkeep values that add up exactly, on types the city has none of otherwise.
        city.building.fill(0);
        world.excel.building[kDwelling].moneyConsume = 2.5f;
        world.excel.building[kIncomeBuilding].moneyConsume = 10;
        world.excel.army[0].moneyConsume = 0.5f;
        world.excel.army[0].breadConsume = 0.25f;
        world.excel.army[1].moneyConsume = 2;
        world.excel.army[1].breadConsume = 1;
    }

    test::TestWorld world;
    // Built from world.services, so world must stay declared above it: members are initialised in
    // declaration order. SetUp edits the tables afterwards, and the city has to see those edits.
    SaveData city{world.services};
};

TEST_F(Upkeep, BuildingsPayTheirUpkeepTimesTheirCount) {
    city.building[kDwelling] = 2;        // 5
    city.building[kIncomeBuilding] = 3;  // 30
    city.resource["money"] = 100;
    city.BuildingConsumeRefresh();
    EXPECT_FLOAT_EQ(city.moneyBuildConsume, 35);
    EXPECT_FLOAT_EQ(city.resource.get("money"), 65);
}

TEST_F(Upkeep, SoldiersAtHomeAndOnTheExpeditionArePaidAndFed) {
    city.armyInactive[0] = 2;
    city.armyActive[0] = 4;
    city.armyInactive[1] = 3;
    city.armyActive[1] = 1;
    city.resource["money"] = 100;
    city.resource["bread"] = 100;
    city.ArmyConsumeRefresh();
    // Troops at home and away count alike: 2 + 4 of type 0 and 3 + 1 of type 1, so pay is 3 + 8 =
    // 11 and food 1.5 + 4 = 5.5.
    const float pay = 0.5f * 6 + 2 * 4;
    const float food = 0.25f * 6 + 1 * 4;
    EXPECT_FLOAT_EQ(city.moneyArmyConsume, pay);
    EXPECT_FLOAT_EQ(city.breadArmyConsume, food);
    EXPECT_FLOAT_EQ(city.resource.get("money"), 100 - pay);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), 100 - food);
}

struct ShortCase {
    const char* name;
    float money;
    int dwellings;  // of kDwelling, 2.5 upkeep each
    int archers;    // troop type 1, 2 pay each
    float wantBuildings;
    float wantArmy;
    float wantMoney;
};

// Upkeep already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class UpkeepShortMoney : public Upkeep, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(UpkeepShortMoney, PaysWhatIsHeldAndForgivesTheRest) {
    const ShortCase& c = GetParam();
    city.building[kDwelling] = c.dwellings;
    city.armyInactive[1] = c.archers;
    city.resource["money"] = c.money;
    city.resource["bread"] = 100;
    // Buildings are paid first and the army gets what is left: from 29 money, 25 goes to the
    // buildings and 4 of the 6 due to the archers.
    city.BuildingConsumeRefresh();
    city.ArmyConsumeRefresh();
    EXPECT_FLOAT_EQ(city.moneyBuildConsume, c.wantBuildings);
    EXPECT_FLOAT_EQ(city.moneyArmyConsume, c.wantArmy);
    EXPECT_FLOAT_EQ(city.resource.get("money"), c.wantMoney);
    // Nothing is taken away for the unpaid part.
    EXPECT_EQ(city.building[kDwelling], c.dwellings);
    EXPECT_EQ(city.armyInactive[1], c.archers);
}

INSTANTIATE_TEST_SUITE_P(
    Upkeep, UpkeepShortMoney,
    ::testing::Values(ShortCase{"Covered", 100, 10, 3, 25, 6, 69},
                      ShortCase{"ExactlyCovered", 31, 10, 3, 25, 6, 0},
                      // 10 money against 25: 10 paid, and nothing left for the army.
                      ShortCase{"ShortForBuildings", 10, 10, 3, 10, 0, 0},
                      ShortCase{"ShortForTheArmy", 29, 10, 3, 25, 4, 0},
                      ShortCase{"Penniless", 0, 10, 3, 0, 0, 0}),
    test::CaseName());

TEST_F(Upkeep, SoldiersEatWhatFoodThereIs) {
    city.armyInactive[1] = 5;  // 5 food
    city.resource["money"] = 100;
    city.resource["bread"] = 3;
    city.ArmyConsumeRefresh();
    EXPECT_FLOAT_EQ(city.breadArmyConsume, 3);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), 0);
    EXPECT_FLOAT_EQ(city.moneyArmyConsume, 10);  // pay does not depend on the food
}

TEST_F(Upkeep, KeepsNoDebtForTheNextDay) {
    city.building[kDwelling] = 10;  // 25 a day
    city.resource["money"] = 10;
    city.BuildingConsumeRefresh();
    ASSERT_FLOAT_EQ(city.moneyBuildConsume, 10);
    // Cleared so that the 25 below is the second call's charge alone; a carried debt would add the
    // unpaid 15 and make it 40.
    city.moneyBuildConsume = 0;  // as the next day starts
    city.resource["money"] = 100;
    city.BuildingConsumeRefresh();
    EXPECT_FLOAT_EQ(city.moneyBuildConsume, 25);
    EXPECT_FLOAT_EQ(city.resource.get("money"), 75);
}

}  // namespace
}  // namespace qm
