/*
 * Checks constructing and demolishing buildings by editing rows of a test world's building table
 * and comparing the city before and after each action. CheckBuild answers whether a building can
 * go up without touching anything, and Build gives the same answer but pays, takes the land and
 * refreshes the city's totals when it is positive. Destroy returns part of the base cost, or stops
 * at StoresFull when a store lacks room, after which Demolish carries out the confirmed choice. A
 * completed change raises one day event and a refusal raises none.
 */
#include "core/actions/building.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using actions::BuildResult;
using actions::DestroyResult;
using Keys = std::vector<std::string>;

// A wood producer takes part in no limit or housing total, so the refresh leaves the stores
// alone.
constexpr int kPlain = kWoodProducers.first;

// Every test has its own world, so the rows it edits cannot leak into another test.
class Construction : public ::testing::Test {
protected:
    Construction() {
        world.host.dayEvents = 0;  // the new city's own
        // With all costs of kPlain at zero, a case sets just the costs it needs and no other stock
        // can cause a shortage.
        for (auto& [key, amount] : Row(kPlain).cost)
            amount = 0;
    }
    // Returns a reference into the world's table, so writing through it changes what the actions
    // read. The type is not checked here and must be a valid index.
    BuildingItemFormat& Row(int type) {
        return world.excel.building[static_cast<std::size_t>(type)];
    }
    // Everything a refusal must leave as it was.
    struct Snapshot {
        OrderedMap<std::string, float> resource;
        std::array<int, kBuildingTypes> building;
        float areaIdle;
        OrderedMap<std::string, bool> marks;
        // Exact comparison is right here, because an untouched float keeps its very bits.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const {
        return {city.resource, city.building, city.areaIdle, city.tutorialKey};
    }

    // Comes before city because the city is constructed from its services.
    test::TestWorld world;
    SaveData city{world.services};
};

// built is the number already standing, so the price asked for is that of building number built +
// 1.
struct CostCase {
    const char* name;
    int built;
    long long money;
};

class BuildMoneyCost : public Construction, public ::testing::WithParamInterface<CostCase> {};

// The price is base * 1.1^owned, cut down to a whole number: 100, 110, 121, and for the tenth 100
// * 1.1^9 = 235.79, which becomes 235.
TEST_P(BuildMoneyCost, GrowsByTheRatePerBuildingOwned) {
    Row(kPlain).cost["money"] = 100;
    city.building[kPlain] = GetParam().built;
    EXPECT_EQ(actions::MoneyCost(city, kPlain), GetParam().money);
}

INSTANTIATE_TEST_SUITE_P(Build, BuildMoneyCost,
                         ::testing::Values(CostCase{"First", 0, 100}, CostCase{"Second", 1, 110},
                                           CostCase{"Third", 2, 121},
                                           CostCase{"Tenth", 9, 235}),  // 235.79 truncated
                         test::CaseName());

// 1.1^100000 is far beyond any long long, and converting such a value straight to an integer is
// undefined in C++. The price stays at the largest value instead, so it can never turn negative or
// cheap.
TEST_F(Construction, BuildMoneyCostSaturatesInsteadOfOverflowing) {
    Row(kPlain).cost["money"] = 100;
    city.building[kPlain] = 100000;
    EXPECT_EQ(actions::MoneyCost(city, kPlain), std::numeric_limits<long long>::max());
}

// Each number is written into the row of kPlain, and zero means that its part of the text is left
// out.
struct DescriptionCase {
    const char* name;
    int areaOccupy;
    int humanOccupy;
    float moneyConsume;
    int money;
    int wood;
    std::string text;
};

class BuildDescription : public Construction,
                         public ::testing::WithParamInterface<DescriptionCase> {};

// The money shown is the price of the next building and not the base: with one standing, 100 reads
// as 110 and 10 as 11.
TEST_P(BuildDescription, JoinsItsSectionsEvenWhenEmpty) {
    const DescriptionCase& c = GetParam();
    BuildingItemFormat& row = Row(kPlain);
    row.areaOccupy = c.areaOccupy;
    row.humanOccupy = c.humanOccupy;
    row.moneyConsume = c.moneyConsume;
    row.cost["money"] = c.money;
    row.cost["wood"] = c.wood;
    row.description = "一座房子。";
    city.building[kPlain] = 1;  // money at the second building's price
    EXPECT_EQ(actions::BuildingDescription(city, kPlain), c.text);
}

// Upkeep is listed only for a building that takes land: LabourOnlyHasNoUpkeep sets it to 2 and
// still gets an empty section. Empty sections keep their full stop and line break, so the text
// always has the same number of lines.
INSTANTIATE_TEST_SUITE_P(
    Build, BuildDescription,
    ::testing::Values(
        DescriptionCase{"LandLabourCostUpkeep", 2, 3, 0.1f, 100, 5,
                        "【占用】领土2块、劳力3人。\n【建筑成本】金币 x 110，木料 x 5。\n"
                        "【维护】每回合消耗0.1枚金币。\n\n【简述】\n一座房子。"},
        DescriptionCase{"LandOnly", 1, 0, 2, 0, 5,
                        "【占用】领土1块。\n【建筑成本】木料 x 5。\n【维护】每回合消耗2枚金币。\n\n"
                        "【简述】\n一座房子。"},
        DescriptionCase{"LabourOnlyHasNoUpkeep", 0, 3, 2, 10, 0,
                        "【占用】劳力3人。\n【建筑成本】金币 x 11。\n。\n\n【简述】\n一座房子。"},
        DescriptionCase{"NothingAtAll", 0, 0, 0, 0, 0,
                        "。\n【建筑成本】。\n。\n\n【简述】\n一座房子。"}),
    test::CaseName());

// limit is the most buildings of this type the city may have, and built is how many stand when the
// player asks.
struct RefusalCase {
    const char* name;
    int built;
    int limit;
    float money;
    float wood;
    float stone;
    float areaIdle;
    BuildResult::Kind kind;
    Keys missing;
    std::string title;
    std::string text;
};

class BuildRefusal : public Construction, public ::testing::WithParamInterface<RefusalCase> {};

// Every case needs 5 wood, 3 stone, 2 land and 100 money before the rise, so each row differs from
// a successful build just by the values it lowers.
TEST_P(BuildRefusal, NamesWhatStopsItAndChangesNothing) {
    const RefusalCase& c = GetParam();
    BuildingItemFormat& row = Row(kPlain);
    row.cost["money"] = 100;
    row.cost["wood"] = 5;
    row.cost["stone"] = 3;
    row.areaOccupy = 2;
    row.limit = c.limit;
    city.building[kPlain] = c.built;
    city.resource["money"] = c.money;
    city.resource["wood"] = c.wood;
    city.resource["stone"] = c.stone;
    city.areaIdle = c.areaIdle;
    const Snapshot before = Take();

    // The check alone answers the same, so the page can tell what is short beforehand.
    const BuildResult checked = actions::CheckBuild(city, kPlain);
    EXPECT_EQ(checked.kind, c.kind);
    EXPECT_EQ(checked.missing, c.missing);
    // The limit is filled in just for AtLimit, where the text quotes it, and is 0 otherwise.
    EXPECT_EQ(checked.limit, c.kind == BuildResult::Kind::AtLimit ? c.limit : 0);

    const BuildResult result = actions::Build(city, kPlain);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.missing, c.missing);
    EXPECT_EQ(result.Title(), c.title);
    EXPECT_EQ(result.Text("阿明"), c.text);
    // Covers both calls, since the snapshot was taken before CheckBuild.
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(world.host.dayEvents, 0);
    EXPECT_TRUE(world.dialogs.popups.empty());
}

// A std::string and not a literal, so that the cases can append to it with +.
const std::string kShort = "我们恐怕无法修筑该建筑，阿明阁下。以下资源：\n\n";

// Stocks are listed first and land last. Money is compared with the raised price: one building
// stands, so 109 is short of 110. Land is not rounded, so 1.5 does not pass for 2. At the limit
// nothing is listed as missing although every stock is empty, because the limit is tested first
// and more resources would not help.
INSTANTIATE_TEST_SUITE_P(
    Build, BuildRefusal,
    ::testing::Values(
        RefusalCase{"WoodAndStone", 0, 9, 100, 4, 2, 2, BuildResult::Kind::Short,
                    Keys{"wood", "stone"}, "资源不足", kShort + "木料，石材，库存不够了！"},
        RefusalCase{"WoodAndStoneThenLand", 0, 9, 100, 4, 2, 1.5f, BuildResult::Kind::Short,
                    Keys{"wood", "stone", "area"}, "资源不足",
                    kShort + "木料，石材，领地，库存不够了！"},
        RefusalCase{"LandAlone", 0, 9, 100, 5, 3, 1, BuildResult::Kind::Short, Keys{"area"},
                    "资源不足", kShort + "领地，库存不够了！"},
        RefusalCase{"MoneyAtTheRaisedPrice", 1, 9, 109, 5, 3, 2, BuildResult::Kind::Short,
                    Keys{"money"}, "资源不足", kShort + "金币，库存不够了！"},
        RefusalCase{"LimitBeforeResources", 3, 3, 0, 0, 0, 0, BuildResult::Kind::AtLimit, Keys{},
                    "达到上限", "该建筑的修建上限为 3 座"}),
    test::CaseName());

// The new city already has two dwellings, so this one is the third. The money and stone given are
// exactly the price, which shows that the comparison is inclusive.
TEST_F(Construction, BuildTakesTheStocksAndLandAndRefreshesTheTotals) {
    // A dwelling: each one adds 2 places and 10 food storage.
    BuildingItemFormat& row = Row(kDwellings.first);
    row.cost["stone"] = 3;
    city.resource["money"] = 12;  // 10 × 1.1² for the third, truncated from 12.1
    city.resource["stone"] = 3;
    // Shelter and food storage are totals derived from the buildings, so they are read first and
    // compared as differences.
    const int shelter = city.shelter;
    const float breadMax = city.resource["breadMax"];
    const Snapshot before = Take();
    EXPECT_TRUE(actions::CheckBuild(city, kDwellings.first).ok());
    EXPECT_TRUE(Take() == before);  // only a question
    EXPECT_EQ(world.host.dayEvents, 0);

    const BuildResult result = actions::Build(city, kDwellings.first);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.Title(), "");
    EXPECT_FLOAT_EQ(city.resource["money"], 0);
    EXPECT_FLOAT_EQ(city.resource["stone"], 0);
    // The city starts with 130 free land and a dwelling takes 1.
    EXPECT_FLOAT_EQ(city.areaIdle, 129);
    EXPECT_EQ(city.building[kDwellings.first], 3);
    EXPECT_EQ(city.shelter, shelter + 2);
    EXPECT_FLOAT_EQ(city.resource["breadMax"], breadMax + 10);
    EXPECT_EQ(world.host.dayEvents, 1);
}

// Money and wood are plentiful so that all four builds succeed. After each build the marks still
// to come are checked as well, because a mark set too early would skip a tutorial step.
TEST_F(Construction, BuildSetsEachTutorialMarkOnceItsBuildingsStand) {
    city.resource["money"] = 10000;
    city.resource["wood"] = 50;
    city.building[kFishery] = 0;  // a new city already has both food buildings

    ASSERT_TRUE(actions::Build(city, kFarms.first).ok());
    // The farm alone is not enough: this mark needs a farm and a fishery standing together.
    EXPECT_FALSE(city.tutorialKey["BuildingFood"]);
    ASSERT_TRUE(actions::Build(city, kFishery).ok());
    EXPECT_TRUE(city.tutorialKey["BuildingFood"]);
    EXPECT_FALSE(city.tutorialKey["BuildingFoodStorage"]);
    EXPECT_FALSE(city.tutorialKey["BuildingHeroBar"]);
    ASSERT_TRUE(actions::Build(city, kFoodStores.first).ok());
    EXPECT_TRUE(city.tutorialKey["BuildingFoodStorage"]);
    EXPECT_FALSE(city.tutorialKey["BuildingHeroBar"]);
    ASSERT_TRUE(actions::Build(city, kTavern).ok());
    EXPECT_TRUE(city.tutorialKey["BuildingHeroBar"]);
}

// Covers -1, the first index past the loaded table and the first index past the city's own array
// of counts. The two arrays need not be equally long, so a type has to fit both.
TEST_F(Construction, BuildAndDestroyRefuseTypesThatDoNotExist) {
    test::LogCapture log;
    const int outside[] = {-1, static_cast<int>(world.excel.building.size()), kBuildingTypes};
    const Snapshot before = Take();
    for (const int type : outside) {
        EXPECT_EQ(actions::CheckBuild(city, type).kind, BuildResult::Kind::Invalid) << type;
        EXPECT_EQ(actions::Build(city, type).kind, BuildResult::Kind::Invalid) << type;
        EXPECT_EQ(actions::Destroy(city, type).kind, DestroyResult::Kind::Invalid) << type;
        actions::Demolish(city, type);
        // The functions without a result kind answer with a harmless value: price 0 and an empty
        // description.
        EXPECT_EQ(actions::MoneyCost(city, type), 0) << type;
        EXPECT_EQ(actions::BuildingDescription(city, type), "") << type;
    }
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(world.host.dayEvents, 0);
    EXPECT_TRUE(log.Contains(log::Level::Error, "建筑类型 -1 不存在"));
}

// Without this refusal the count would drop to -1 and the player would be paid for a building that
// never stood.
TEST_F(Construction, DestroyRefusesWhenNoneIsBuilt) {
    city.building[kPlain] = 0;
    const Snapshot before = Take();
    const DestroyResult result = actions::Destroy(city, kPlain);
    EXPECT_EQ(result.kind, DestroyResult::Kind::NoneBuilt);
    EXPECT_EQ(result.Title(), "拆除条件未满");
    EXPECT_EQ(result.Text("阿明"),
              "阿明阁下，恕我无法拆除城里的这种建筑。\n\n我们早就把这种建筑拆光了（自豪）！");
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(world.host.dayEvents, 0);
}

// wood and money are the base costs in the table; woodBack and moneyBack are what reaches the
// stores.
struct RefundCase {
    const char* name;
    int wood;
    int money;
    float woodBack;
    float moneyBack;
};

class DestroyRefund : public Construction, public ::testing::WithParamInterface<RefundCase> {};

// The refund is base * 0.4 rounded up, for each resource by itself. With three standing, a refund
// on the raised price of 100 would be about 53 instead of 40, so building and demolishing in turn
// would pay back more than intended.
TEST_P(DestroyRefund, ReturnsFortyPercentOfTheBaseRoundedUp) {
    const RefundCase& c = GetParam();
    Row(kPlain).cost["wood"] = c.wood;
    Row(kPlain).cost["money"] = c.money;
    Row(kPlain).areaOccupy = 2;
    city.building[kPlain] = 3;  // the money refund ignores the raised price
    city.resource["wood"] = 10;
    city.resource["money"] = 10;

    const DestroyResult result = actions::Destroy(city, kPlain);
    ASSERT_EQ(result.kind, DestroyResult::Kind::Demolished);
    EXPECT_FLOAT_EQ(city.resource["wood"], 10 + c.woodBack);
    EXPECT_FLOAT_EQ(city.resource["money"], 10 + c.moneyBack);
    // The 130 free land of a new city plus the 2 this building occupied.
    EXPECT_FLOAT_EQ(city.areaIdle, 132);
    EXPECT_EQ(city.building[kPlain], 2);
    EXPECT_EQ(world.host.dayEvents, 1);
}

// 6 wood gives 2.4 and returns 3, 11 money gives 4.4 and returns 5. The exact case guards against
// rounding error: 5 * 0.4 must give 2 and not be lifted to 3.
INSTANTIATE_TEST_SUITE_P(Destroy, DestroyRefund,
                         ::testing::Values(RefundCase{"Exact", 5, 100, 2, 40},
                                           RefundCase{"RoundedUp", 6, 11, 3, 5},
                                           RefundCase{"Nothing", 0, 0, 0, 0}),
                         test::CaseName());

// Of the two dwellings in a new city one goes, and its 2 places must leave the shelter at once.
TEST_F(Construction, DestroyRefreshesTheTotals) {
    const int shelter = city.shelter;
    ASSERT_TRUE(actions::Destroy(city, kDwellings.first).ok());
    EXPECT_EQ(city.building[kDwellings.first], 1);
    EXPECT_EQ(city.shelter, shelter - 2);
}

// room is the space left in the wood store, and asks tells whether the player must confirm first.
struct RoomCase {
    const char* name;
    int wood;
    float room;
    bool asks;
};

class DestroyStoreCheck : public Construction, public ::testing::WithParamInterface<RoomCase> {};

// The free room is compared with the unrounded share, not with the refund.
TEST_P(DestroyStoreCheck, AsksWhenTheRoomIsBelowTheShare) {
    const RoomCase& c = GetParam();
    Row(kPlain).cost["wood"] = c.wood;
    city.building[kPlain] = 1;
    // Fills the store up to the wanted room, whatever its capacity is.
    city.resource["wood"] = city.resource["woodMax"] - c.room;
    const DestroyResult result = actions::Destroy(city, kPlain);
    EXPECT_EQ(result.kind,
              c.asks ? DestroyResult::Kind::StoresFull : DestroyResult::Kind::Demolished);
    EXPECT_EQ(city.building[kPlain], c.asks ? 1 : 0);
}

// 5 wood has a share of exactly 2, so room for 2 is enough and 1.5 is not. 6 wood has a share of
// 2.4: room for 2.2 asks, while 2.5 goes ahead although the rounded refund is 3.
INSTANTIATE_TEST_SUITE_P(Destroy, DestroyStoreCheck,
                         ::testing::Values(RoomCase{"RoomEqualsShare", 5, 2, false},
                                           RoomCase{"RoomBelowShare", 5, 1.5f, true},
                                           RoomCase{"RoomBelowUnroundedShare", 6, 2.2f, true},
                                           RoomCase{"RoomAboveShareBelowRefund", 6, 2.5f, false}),
                         test::CaseName());

// Plays the full sequence: Destroy reports the full stores, the player insists, Demolish does the
// work.
TEST_F(Construction, DestroyAsksWhenStoresAreFullAndDemolishesOnlyWhenConfirmed) {
    Row(kPlain).cost["wood"] = 5;
    Row(kPlain).areaOccupy = 2;
    city.building[kPlain] = 1;
    // Room for 1 against a share of 2.
    city.resource["wood"] = city.resource["woodMax"] - 1;
    // The room is -4 here, which is below even a share of 0.
    city.resource["stone"] = city.resource["stoneMax"] + 4;  // listed though it costs nothing
    const Snapshot before = Take();

    const DestroyResult result = actions::Destroy(city, kPlain);
    ASSERT_EQ(result.kind, DestroyResult::Kind::StoresFull);
    EXPECT_EQ(result.full, (Keys{"wood", "stone"}));
    EXPECT_EQ(result.Title(), "库存已满");
    EXPECT_EQ(result.Text("阿明"),
              "阿明阁下，以我精湛的技艺来拆除不需要的建筑，是可以有效回收一些资源的，但现在我们的"
              "仓库堆不下了。\n仓库将满的资源有：木料、石材");
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(world.host.dayEvents, 0);
    EXPECT_TRUE(world.dialogs.popups.empty());

    actions::Demolish(city, kPlain);  // "强拆"
    // What does not fit is lost: wood would reach max + 1 with its refund of 2 and is cut to the
    // maximum.
    EXPECT_FLOAT_EQ(city.resource["wood"], city.resource["woodMax"]);
    // The cut reaches stores the building never used, so the 4 surplus stone are gone as well.
    EXPECT_FLOAT_EQ(city.resource["stone"], city.resource["stoneMax"]);
    EXPECT_FLOAT_EQ(city.areaIdle, before.areaIdle + 2);
    EXPECT_EQ(city.building[kPlain], 0);
    EXPECT_EQ(world.host.dayEvents, 1);

    // Demolish checks the count itself, so repeating it neither refunds again nor raises another
    // day event.
    actions::Demolish(city, kPlain);  // a second confirmation finds none left
    EXPECT_EQ(city.building[kPlain], 0);
    EXPECT_EQ(world.host.dayEvents, 1);
}

}  // namespace
}  // namespace qm
