/*
 * Checks the state a SaveData has straight after its constructor, before a day step has run, and
 * the first-start values of ConfigData. A city test builds a TestWorld, passes its services to the
 * city and reads the fields back. The expected numbers come from three sources: fixed defaults,
 * random draws for the year and the money, and the building refresh that raises limits from the
 * starting buildings. The world's seed and debug flag must therefore be settled before the city is
 * built.
 */
#include <gtest/gtest.h>

#include "core/data/config_data.h"
#include "core/data/save_data.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::Keys;

TEST(NewCity, HasTheStartingValues) {
    test::TestWorld world;
    const SaveData city(world.services);
    EXPECT_EQ(city.ver, 3);  // the tables' version until the city is written
    EXPECT_EQ(city.time.get("month"), 7);
    EXPECT_EQ(city.time.get("day"), 22);
    EXPECT_EQ(city.time.get("season"), 1);
    // Compares the key order as well as the names, so moving a key fails here just as dropping one
    // does.
    EXPECT_EQ(Keys(city.time), (std::vector<std::string>{"year", "month", "day", "season"}));
    EXPECT_FLOAT_EQ(city.human, 5);
    EXPECT_FLOAT_EQ(city.area, 130);
    EXPECT_FLOAT_EQ(city.areaIdle, 130);
    EXPECT_FLOAT_EQ(city.rebellion, 0.7f);
    EXPECT_FLOAT_EQ(city.disease, 1.7f);
    EXPECT_TRUE(city.policyVagrant);
    EXPECT_FALSE(city.policyPlannedParenthood);
    EXPECT_EQ(city.tutorial, 0);
    EXPECT_EQ(Keys(city.tutorialKey),
              (std::vector<std::string>{"ResourceBar", "BuildingFood", "BuildingFoodStorage",
                                        "BuildingHeroBar", "TrainMilitia", "FightTeamBoard"}));
    for (const auto& [k, done] : city.tutorialKey)
        EXPECT_FALSE(done) << k;

    // The whole array is compared, so types 0, 7 and 8 must hold 2, 2 and 1 while the remaining
    // types must hold zero.
    std::array<int, kBuildingTypes> buildings{};
    buildings[0] = 2;
    buildings[7] = 2;
    buildings[8] = 1;
    EXPECT_EQ(city.building, buildings);
    EXPECT_EQ(city.armyActive, (std::array<int, kTroopTypes>{}));

    EXPECT_EQ(city.adventure.adventureID, -1);
    EXPECT_EQ(city.adventure.lockID, 0);
    EXPECT_EQ(city.adventure.logs, "");
    // This has to be an ASSERT: the next line dereferences the result of find, which would be
    // invalid if the team were absent.
    ASSERT_EQ(Keys(city.armyTeam), (std::vector<std::string>{"adventure"}));
    const Troops& team = city.armyTeam.find("adventure")->second;
    EXPECT_EQ(team.index, "adventure");
    EXPECT_EQ(team.heroSlot, -1);
    // Stops the test on a wrong size, because the loop below indexes 25 entries without a bounds
    // check.
    ASSERT_EQ(team.list.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(team.list[static_cast<std::size_t>(i)].index, i);
        EXPECT_EQ(team.list[static_cast<std::size_t>(i)].id, -1);
    }
    EXPECT_TRUE(city.Hero.heroes.empty());
    EXPECT_EQ(city.Hero.heroIdMax, 0);
    EXPECT_TRUE(city.chartDataMoney.empty());
    // Built and refreshed once, then the screens were told.
    EXPECT_EQ(world.host.dayEvents, 1);
}

TEST(NewCity, ResourceMapsHaveTheirKeysInOrder) {
    test::TestWorld world;
    const SaveData city(world.services);
    EXPECT_EQ(Keys(city.resource),
              (std::vector<std::string>{
                  "money",        "moneyMax", "wood",          "woodMax", "stone",   "stoneMax",
                  "bread",        "breadMax", "lastBreadCost", "ore",     "oreMax",  "iron",
                  "ironMax",      "steel",    "steelMax",      "skin",    "skinMax", "porcelain",
                  "porcelainMax", "point",    "pointMax"}));
    EXPECT_EQ(Keys(city.resourceDefaultMax),
              (std::vector<std::string>{"shelter", "armyShelter", "money", "wood", "stone", "bread",
                                        "ore", "iron", "steel", "skin", "porcelain", "point"}));
    EXPECT_EQ(Keys(city.resourceProduct),
              (std::vector<std::string>{"money", "wood", "stone", "bread", "ore", "iron", "steel",
                                        "skin", "porcelain", "point"}));
    // Money is left out because its amount is drawn at random, and breadMax because the building
    // refresh raises it above its default. Both are checked in tests of their own.
    const std::pair<const char*, float> amounts[] = {
        {"wood", 9},     {"stone", 5},        {"bread", 15},        {"ore", 0},
        {"iron", 0},     {"steel", 0},        {"skin", 1},          {"porcelain", 0},
        {"point", 5},    {"steelMax", 90},    {"porcelainMax", 80}, {"pointMax", 195000},
        {"woodMax", 90}, {"moneyMax", 99999}, {"lastBreadCost", 0}};
    for (const auto& [key, amount] : amounts)
        EXPECT_FLOAT_EQ(city.resource.get(key), amount) << key;
    EXPECT_EQ(city.resourceDefaultMax.get("shelter"), 6);
    EXPECT_EQ(city.resourceDefaultMax.get("armyShelter"), 16);
    EXPECT_EQ(city.resourceDefaultMax.get("porcelain"), 80);
    EXPECT_EQ(city.resourceDefaultMax.get("point"), 195000);
    // The production map has its keys from the start, but its figures stay at 0 until a production
    // step writes them.
    for (const auto& [k, v] : city.resourceProduct)
        EXPECT_EQ(v, 0) << k;
}

TEST(NewCity, BuildingRefreshSetsHousingAndLimits) {
    test::TestWorld world;
    const SaveData city(world.services);
    // Two type-0 dwellings with 2 places and 10 food storage each (fixture tables).
    EXPECT_EQ(city.shelter, 6 + 4);
    EXPECT_FLOAT_EQ(city.resource.get("breadMax"), 90 + 20);
    // Equals the armyShelter default of 16, so the starting buildings add no places for soldiers,
    // unlike the 4 places added to shelter.
    EXPECT_EQ(city.armyShelter, 16);
    EXPECT_FLOAT_EQ(city.vagrantBuilding, 0);
    EXPECT_FLOAT_EQ(city.abortionAid, 0);
}

TEST(NewCity, MarketsStartAtTheirPricesWithSellEqualToBuy) {
    test::TestWorld world;
    const SaveData city(world.services);
    // The key check must pass before the loop below, which dereferences find for these five names.
    ASSERT_EQ(Keys(city.market),
              (std::vector<std::string>{"bread", "wood", "stone", "ore", "iron"}));
    struct Want {
        const char* key;
        float price, step, min;
    };
    for (const Want& w : {Want{"bread", 1, 0.01f, 0.15f}, Want{"wood", 1, 0.01f, 0.7f},
                          Want{"stone", 1.5f, 0.02f, 1.05f}, Want{"ore", 1.4f, 0.01f, 1},
                          Want{"iron", 40, 0.05f, 5.6f}}) {
        const MarketPrice& m = city.market.find(w.key)->second;
        EXPECT_TRUE(m.canTrade) << w.key;
        // Exact comparison is right for these values: they are stored as given, with no arithmetic
        // that could round them.
        EXPECT_EQ(m.nowPrice, w.price) << w.key;
        EXPECT_EQ(m.nowSellPrice, w.price) << w.key;
        EXPECT_EQ(m.step, w.step) << w.key;
        EXPECT_EQ(m.min, w.min) << w.key;
        EXPECT_EQ(m.gap, 0) << w.key;
        // The history opens with one entry, the starting price, so it is not empty on the first
        // day.
        EXPECT_EQ(m.historyPrice, (std::vector<float>{w.price})) << w.key;
    }
    // A floor of 0 means twelve steps.
    EXPECT_FLOAT_EQ(MarketPrice{}.InitData(true, 2, 0.5f, 0).min, 6);
}

// Tries 400 seeds, with a new world and city for each. The bounds checks prove that no draw leaves
// the range, and the two arrays prove that both end values really occur, so a range that is one
// short at either end fails.
TEST(NewCity, DrawsYearAndMoneyWithinTheirRanges) {
    bool seenYear[40] = {};
    bool seenMoney[65] = {};
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        test::TestWorld world(seed);
        const SaveData city(world.services);
        const int year = city.time.get("year");
        const float money = city.resource.get("money");
        // These bounds are ASSERTs because the values index the arrays below: a year of at most 39
        // fits in 40 entries, and money of at most 64 fits in 65.
        ASSERT_GE(year, 13);
        ASSERT_LE(year, 39);
        ASSERT_GE(money, 55);
        ASSERT_LE(money, 64);
        // Money is a float but must be a whole number, so 57.5 would fail here.
        ASSERT_EQ(money, static_cast<int>(money));
        seenYear[year] = seenMoney[static_cast<int>(money)] = true;
    }
    EXPECT_TRUE(seenYear[13] && seenYear[39]);
    EXPECT_TRUE(seenMoney[55] && seenMoney[64]);
}

TEST(NewCity, DebugCityIsRichAndCrowded) {
    test::TestWorld world(3, /*debug=*/true);
    // Uses the same seed as the debug world, so both cities draw the same money and the factor of
    // 1000 can be checked exactly. A drawn 60 has to become 60000.
    test::TestWorld plain(3);
    const SaveData city(world.services);
    const SaveData normal(plain.services);
    EXPECT_FLOAT_EQ(city.resource.get("money"), normal.resource.get("money") * 1000);
    EXPECT_FLOAT_EQ(city.human, 500);
    // These are the types a normal city starts with, at 2, 2 and 1. Debug mode gives them one
    // common count; the two loops below cover types a normal city does not have at all.
    for (int type : {0, 7, 8})
        EXPECT_EQ(city.building[static_cast<std::size_t>(type)], 2000);
    for (int type : {9, 38})
        EXPECT_EQ(city.building[static_cast<std::size_t>(type)], 1000);
    for (int type : {16, 20, 23, 26})
        EXPECT_EQ(city.building[static_cast<std::size_t>(type)], 20);
    // The limits follow the buildings: 2000 dwellings of 2 places and 10 storage.
    EXPECT_EQ(city.shelter, 6 + 4000);
    EXPECT_FLOAT_EQ(city.resource.get("breadMax"), 90 + 20000);
    EXPECT_FLOAT_EQ(city.resource.get("skinMax"), 90 + 30000);
}

// Reads the static name table without building a city. It covers keys from outside the resource
// map too, such as area and human, so it cannot be swapped for a list of resource keys.
TEST(NewCity, DisplayNamesCoverTheKeysInOrder) {
    EXPECT_EQ(Keys(SaveData::ENGLISH_TO_TEXT),
              (std::vector<std::string>{"armyShelter", "money", "bread", "wood", "stone", "skin",
                                        "ore", "iron", "steel", "porcelain", "dragon", "point",
                                        "area", "human"}));
    EXPECT_EQ(SaveData::ENGLISH_TO_TEXT.get("bread"), "食物");
    EXPECT_EQ(SaveData::ENGLISH_TO_TEXT.get("point"), "古钱币");
}

TEST(NewSettings, HaveFirstStartValues) {
    ConfigData config;
    EXPECT_FLOAT_EQ(config.music, 0.6f);
    EXPECT_FLOAT_EQ(config.sound, 0.6f);
    EXPECT_FALSE(config.siteURL);
    EXPECT_FALSE(config.cloudSave);
    EXPECT_TRUE(config.firstHeroBar && config.firstAdventure && config.firstHero &&
                config.firstHeroFiveStar);
    // Changes one setting and one account field, then resets. Music must return to 0.6 while the
    // username survives, so ResetData must not be replaced by assigning a fresh ConfigData.
    config.music = 0.1f;
    config.username = "小明";
    config.ResetData();
    EXPECT_FLOAT_EQ(config.music, 0.6f);
    EXPECT_EQ(config.username, "小明");
}

}  // namespace
}  // namespace qm
