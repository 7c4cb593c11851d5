/*
 * Checks the prize roll and its payment, first with scripted random numbers and then with many
 * seeded ones. Each scripted case feeds its draws to the roll, compares the prize, the ranges
 * asked for and the message, and pays the gold into a city. The seeded test looks at the spread
 * over 5000 rolls instead.
 */
#include "core/actions/ad_money.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

struct PrizeCase {
    const char* name;
    // The thanks prize has a fixed sum, so its cases script a single number.
    std::vector<int> draws;  // the roll, then the gold where the prize draws it
    const char* prize;
    int gold;
    // The bounds of each draw in order, both ends included: 999 is a valid result of {500, 999}.
    std::vector<std::pair<int, int>> ranges;
    const char* remind;
};

// The rolls sit on both edges of each band: 0 is the grand prize, 1 to 4 the lucky star, 5 to 14
// good luck and 15 to 99 thanks.
const PrizeCase kPrizeCases[] = {
    {"GrandAtZero",
     {0, 999},
     "超级大",
     999,
     {{0, 99}, {500, 999}},
     "小钱钱到手，拿到了超级大奖，共计 999"},
    {"LuckyStarFromOne",
     {1, 250},
     "幸运星",
     250,
     {{0, 99}, {250, 499}},
     "小钱钱到手，拿到了幸运星奖，共计 250"},
    {"LuckyStarUpToFour",
     {4, 499},
     "幸运星",
     499,
     {{0, 99}, {250, 499}},
     "小钱钱到手，拿到了幸运星奖，共计 499"},
    {"GoodLuckFromFive",
     {5, 150},
     "好运",
     150,
     {{0, 99}, {150, 249}},
     "小钱钱到手，拿到了好运奖，共计 150"},
    {"GoodLuckUpToFourteen",
     {14, 249},
     "好运",
     249,
     {{0, 99}, {150, 249}},
     "小钱钱到手，拿到了好运奖，共计 249"},
    {"ThanksFromFifteen", {15}, "感谢", 120, {{0, 99}}, "小钱钱到手，拿到了感谢奖，共计 120"},
    {"ThanksAtTheTop", {99}, "感谢", 120, {{0, 99}}, "小钱钱到手，拿到了感谢奖，共计 120"},
};

class ADMoney : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(ADMoney, RollsThePrizeOfTheTableAndPaysItIntoTheCity) {
    const PrizeCase& c = GetParam();
    test::TestWorld world;
    world.random.ints = c.draws;
    const actions::ADMoneyPrize prize = actions::RollADMoney(world.random);
    EXPECT_EQ(prize.name, c.prize);
    EXPECT_EQ(prize.gold, c.gold);
    // Comparing the whole list also catches a draw too many, such as one for the fixed sum.
    EXPECT_EQ(world.random.intRanges, c.ranges);
    EXPECT_EQ(prize.Remind(), c.remind);

    SaveData city(world.services);
    city.resource["money"] = 10.5f;
    city.resource["moneyMax"] = 0;  // the bonus is not held to the store's limit
    actions::PayADMoney(city, prize);
    EXPECT_FLOAT_EQ(city.resource.get("money"), 10.5f + static_cast<float>(c.gold));
}

INSTANTIATE_TEST_SUITE_P(Prizes, ADMoney, ::testing::ValuesIn(kPrizeCases), test::CaseName{});

// Over many unscripted rolls every prize comes up, each inside its own gold range.
TEST(ADMoneyRolls, StayInsideTheirRanges) {
    // A fixed seed repeats the same rolls in each run, so the counts below do not vary.
    Random random(11);
    int grand = 0;
    int thanks = 0;
    for (int i = 0; i < 5000; ++i) {
        const actions::ADMoneyPrize prize = actions::RollADMoney(random);
        if (prize.name == "超级大") {
            ++grand;
            EXPECT_GE(prize.gold, 500);
            EXPECT_LE(prize.gold, 999);
        } else if (prize.name == "幸运星") {
            EXPECT_GE(prize.gold, 250);
            EXPECT_LE(prize.gold, 499);
        } else if (prize.name == "好运") {
            EXPECT_GE(prize.gold, 150);
            EXPECT_LE(prize.gold, 249);
        } else {
            // Whatever is not one of the three names above must be the thanks prize; an unknown
            // name fails here.
            ++thanks;
            EXPECT_EQ(prize.name, "感谢");
            EXPECT_EQ(prize.gold, 120);
        }
    }
    // One roll in a hundred wins it, so about 50 are expected.
    EXPECT_GT(grand, 0);
    // 85 % of 5000, give or take well over three standard deviations.
    EXPECT_NEAR(thanks, 4250, 150);
}

}  // namespace
}  // namespace qm
