/*
 * Checks how market prices move and how lottery tickets pay out, with each random draw scripted
 * and its requested range recorded. NewPrice is tested alone first, for the number of steps and
 * the pull toward the price band; UpgradeTurn then adds the waiting days and the price history.
 * GoodsRefresh runs a whole city day, covering both the goods and the ticket countdowns. The goods
 * and the tickets use the same random source, so the order of draws matters, and the ticket tests
 * switch trading off to keep the script for themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

// Scripted draws; when the script runs out, the low end of the range asked.
struct DrawLog : test::ScriptedRandom {
    DrawLog() { drawWhenEmpty = false; }
};

using Ranges = std::vector<std::pair<int, int>>;
using FloatRanges = std::vector<std::pair<float, float>>;

// The emoji is U+1F39F U+FE0F (admission tickets).
const std::string kTitle30 = "三零\U0001F39F\uFE0F奖券开奖";
const std::string kTitle308 = "飞天\U0001F39F\uFE0F奖券开奖";

class Market : public ::testing::Test {
protected:
    void SetUp() override {
        // GoodsRefresh takes no config argument, so the city is given the same table that the
        // tests pass straight to NewPrice.
        city._configDict = world.excel.Const;
        draws.Forget();
    }
    // Buying and selling start at the same price; a change then sets the selling price to a drawn
    // share of the new one.
    MarketPrice Good(float price, float step, float min) {
        MarketPrice good;
        good.canTrade = true;
        good.nowPrice = good.nowSellPrice = price;
        good.step = step;
        good.min = min;
        return good;
    }

    test::TestWorld world;
    DrawLog draws;
    CoreServices services{world.excel, draws, world.dialogs, world.host};
    SaveData city{services};
};

struct DrawCase {
    const char* name;
    int a;
    int b;  // drawn only for a of 12 or less
    int steps;
};

class MarketPriceDraw : public Market, public ::testing::WithParamInterface<DrawCase> {};

// The band runs from min to ten times min. Seven steps of 0.5 from 5 reach 1.5 or 8.5, so the band
// never corrects the result and the drawn steps show unchanged.
TEST_P(MarketPriceDraw, MovesByTheDrawnNumberOfSteps) {
    const DrawCase& c = GetParam();
    MarketPrice good = Good(5, 0.5f, 1);  // far enough inside [1, 10] for seven steps
    // For 12 or less the size of the move is itself drawn, from 3 to 7 steps; above that it is
    // fixed by the first draw.
    const bool many = c.a <= 12;
    draws.ints = many ? std::vector<int>{c.a, c.b} : std::vector<int>{c.a};
    draws.floats = {0.8f};
    good.NewPrice(draws, world.excel.Const);
    const float price = 5 + static_cast<float>(c.steps) * 0.5f;
    EXPECT_FLOAT_EQ(good.nowPrice, price);
    EXPECT_FLOAT_EQ(good.nowSellPrice, price * 0.8f);
    EXPECT_EQ(draws.intRanges, many ? (Ranges{{0, 99}, {3, 7}}) : (Ranges{{0, 99}}));
    EXPECT_EQ(draws.floatRanges, (FloatRanges{{0.75f, 0.95f}}));
}

// The cases sit on both ends of each span of the first draw: 91 to 99 stands still, 66 to 90 falls
// one step, 41 to 65 rises one, 27 to 40 falls two, 13 to 26 rises two, 7 to 12 falls by the
// second draw and 0 to 6 rises by it.
INSTANTIATE_TEST_SUITE_P(
    Market, MarketPriceDraw,
    ::testing::Values(DrawCase{"Still99", 99, 0, 0}, DrawCase{"Still91", 91, 0, 0},
                      DrawCase{"Down90", 90, 0, -1}, DrawCase{"Down66", 66, 0, -1},
                      DrawCase{"Up65", 65, 0, 1}, DrawCase{"Up41", 41, 0, 1},
                      DrawCase{"DownTwo40", 40, 0, -2}, DrawCase{"DownTwo27", 27, 0, -2},
                      DrawCase{"UpTwo26", 26, 0, 2}, DrawCase{"UpTwo13", 13, 0, 2},
                      DrawCase{"DownThree12", 12, 3, -3}, DrawCase{"DownSeven7", 7, 7, -7},
                      DrawCase{"UpSeven6", 6, 7, 7}, DrawCase{"UpThree0", 0, 3, 3}),
    test::CaseName());

struct BandCase {
    const char* name;
    float price;
    float step;
    float min;
    int a;
    float want;
};

class MarketBand : public Market, public ::testing::WithParamInterface<BandCase> {};

// A price outside the band after its move is nudged once by 1.5 steps, not clamped, so a distant
// one stays outside: 0.5 becomes 0.515 under a floor of 1. A price that would end below one step
// is set to three steps instead, without a further nudge: 0.015 - 0.02 is negative and becomes
// 0.03. Prices exactly on either edge are left alone.
TEST_P(MarketBand, PushesThePriceBackTowardTheBand) {
    const BandCase& c = GetParam();
    MarketPrice good = Good(c.price, c.step, c.min);
    draws.ints = {c.a};
    good.NewPrice(draws, world.excel.Const);
    EXPECT_FLOAT_EQ(good.nowPrice, c.want);
}

// Draws: 95 no change, 70 one step down, 50 one up, 30 two down, 20 two up.
INSTANTIATE_TEST_SUITE_P(
    Market, MarketBand,
    ::testing::Values(
        // 1.5 steps falling by 2 would be below one step.
        BandCase{"BelowOneStepJumpsToThree", 0.015f, 0.01f, 0.7f, 30, 3 * 0.01f},
        BandCase{"NothingJumpsToThreeSteps", 0, 0.01f, 0.7f, 95, 3 * 0.01f},
        // Wood at its upper edge of 7 rising a step ends half a step below the edge.
        BandCase{"WoodOverTheEdgeComesBack", 7, 0.01f, 0.7f, 50, 7 + 0.01f - 1.5f * 0.01f},
        BandCase{"WoodInsideTheEdgeKept", 6.9f, 0.01f, 0.7f, 20, 6.9f + 2 * 0.01f},
        BandCase{"UnderTheFloorPushedUp", 1, 0.01f, 1, 70, 1 - 0.01f + 1.5f * 0.01f},
        BandCase{"FarUnderTheFloorStaysUnder", 0.5f, 0.01f, 1, 95, 0.5f + 1.5f * 0.01f},
        BandCase{"FarOverTheCeilingStaysOver", 20, 0.01f, 1, 95, 20 - 1.5f * 0.01f},
        BandCase{"OnTheFloorKept", 1, 0.01f, 1, 95, 1},
        BandCase{"OnTheCeilingKept", 5, 0.5f, 0.5f, 95, 5}),
    test::CaseName());

// A good closed to trade skips the whole turn: it takes no draw, adds nothing to its history and
// does not touch its waiting days.
TEST_F(Market, AGoodThatCannotBeTradedNeverMoves) {
    MarketPrice good = Good(1, 0.01f, 0.7f);
    good.canTrade = false;
    good.historyPrice = {1};
    for (int day = 0; day < 10; ++day)
        good.UpgradeTurn(draws, world.excel.Const);
    EXPECT_FLOAT_EQ(good.nowPrice, 1);
    EXPECT_FLOAT_EQ(good.nowSellPrice, 1);
    EXPECT_EQ(good.gap, 0);
    EXPECT_EQ(good.historyPrice, (std::vector<float>{1}));
    EXPECT_TRUE(draws.intRanges.empty());
    EXPECT_TRUE(draws.floatRanges.empty());
}

// A change happens when gap is 0 and sets it to 2; the other days count it down. Day 1 changes,
// days 2 and 3 bring it to 1 and 0, and day 4 changes again.
TEST_F(Market, ChangesOnTheFirstDayThenEveryThird) {
    MarketPrice good;
    good.InitData(true, 1, 0.01f, 0.7f);
    std::vector<int> changeDays;
    std::vector<int> gaps;
    for (int day = 1; day <= 10; ++day) {
        // A longer history marks a change. That works for these few days, but not once old prices
        // are being dropped.
        const std::size_t before = good.historyPrice.size();
        good.UpgradeTurn(draws, world.excel.Const);
        if (good.historyPrice.size() > before) {
            changeDays.push_back(day);
            EXPECT_FLOAT_EQ(good.historyPrice.back(), good.nowPrice);
        }
        gaps.push_back(good.gap);
    }
    EXPECT_EQ(changeDays, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(gaps, (std::vector<int>{2, 1, 0, 2, 1, 0, 2, 1, 0, 2}));
}

TEST_F(Market, KeepsTheLast47PricesAfter50Changes) {
    MarketPrice good;
    good.InitData(true, 1, 0.01f, 0.7f);
    // Copying the history first keeps the comparison right whatever InitData has already put in
    // it.
    std::vector<float> prices = good.historyPrice;
    for (int change = 0; change < 50; ++change) {
        // Clearing the wait makes every call a change, so 50 calls give 50 new prices.
        good.gap = 0;
        good.UpgradeTurn(draws, world.excel.Const);
        prices.push_back(good.nowPrice);
    }
    ASSERT_EQ(good.historyPrice.size(), 47u);
    EXPECT_EQ(good.historyPrice, std::vector<float>(prices.end() - 47, prices.end()));
}

TEST_F(Market, ANewCitysPricesFirstChangeOnItsFirstDay) {
    const std::vector<std::string> keys = {"bread", "wood", "stone", "ore", "iron"};
    std::vector<MarketPrice> start;
    for (const std::string& key : keys) {
        const MarketPrice& good = city.market.find(key)->second;
        EXPECT_FLOAT_EQ(good.nowSellPrice, good.nowPrice) << key;
        EXPECT_EQ(good.gap, 0) << key;
        // Stored as a copy, because the refresh below changes the city's goods in place and the
        // old price is needed to work out the new one.
        start.push_back(good);
    }
    // One draw and one sell rate per good, taken in the market's order.
    draws.ints = {50, 70, 95, 20, 30};
    const std::vector<float> rates = {0.75f, 0.8f, 0.85f, 0.9f, 0.95f};
    draws.floats = rates;
    // These follow from the draws above: 50 rises one step, 70 falls one, 95 stands still, 20
    // rises two and 30 falls two. All are over 12, so no good takes a second number and shifts the
    // script for the next.
    const int steps[] = {1, -1, 0, 2, -2};
    city.GoodsRefresh();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const MarketPrice& good = city.market.find(keys[i])->second;
        const float price = start[i].nowPrice + static_cast<float>(steps[i]) * start[i].step;
        EXPECT_FLOAT_EQ(good.nowPrice, price) << keys[i];
        EXPECT_FLOAT_EQ(good.nowSellPrice, price * rates[i]) << keys[i];
        EXPECT_EQ(good.gap, 2) << keys[i];
    }
}

struct PrizeCase {
    const char* name;
    bool expensive;  // the 308-coin ticket
    float r;
    int drawn;  // the prize draw, or -1 when the class has a fixed prize
    std::pair<int, int> range;
    int wantClass;
    int wantCoins;
};

class LotteryPrize : public Market, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(LotteryPrize, PaysItsClassWithoutALimit) {
    const PrizeCase& c = GetParam();
    const float money = city.resource.get("moneyMax");
    // Money starts at its storage limit, so the check further down proves that a prize is paid in
    // full beyond it.
    city.resource["money"] = money;
    draws.floats = {c.r};
    if (c.drawn >= 0) draws.ints = {c.drawn};
    const int dayEvents = world.host.dayEvents;

    if (c.expensive) {
        city.TicketOpen308();
    } else {
        city.TicketOpen30();
    }

    EXPECT_EQ(draws.floatRanges, (FloatRanges{{0, 1000}}));
    // A fixed prize must take no integer draw at all, hence the empty list.
    EXPECT_EQ(draws.intRanges, c.drawn >= 0 ? Ranges{c.range} : Ranges{});
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    const test::Popup& p = world.dialogs.popups[0];
    EXPECT_EQ(p.kind, "alert");
    EXPECT_EQ(p.title, c.expensive ? kTitle308 : kTitle30);
    const std::string cls = std::to_string(c.wantClass);
    const std::string coins = std::to_string(c.wantCoins);
    // Classes 1 and 2 get the starred message, the others the plain one.
    EXPECT_EQ(p.text, c.wantClass <= 2 ? "⭐欧皇⭐！竟然是" + cls + "等奖，获得" + coins + "金币"
                                       : "获得" + cls + "等奖一份，" + coins + "金币");
    EXPECT_FALSE(p.sure);  // no callback
    EXPECT_FLOAT_EQ(city.resource.get("money"), money + static_cast<float>(c.wantCoins));
    EXPECT_EQ(world.host.dayEvents, dayEvents + 1);
}

// A boundary value belongs to the next class: 24.99 still wins class 1 of the thirty-coin ticket
// and 25 is class 2. Its classes begin at 0, 25, 85, 205 and 445, those of the dearer ticket at 0,
// 10, 30, 230, 330 and 530. A drawn prize pays ten coins per unit, so 26 pays 260.
INSTANTIATE_TEST_SUITE_P(
    Lottery, LotteryPrize,
    ::testing::Values(PrizeCase{"Thirty0", false, 0, -1, {}, 1, 660},
                      PrizeCase{"ThirtyJustBelow25", false, 24.99f, -1, {}, 1, 660},
                      PrizeCase{"Thirty25", false, 25, 26, {26, 47}, 2, 260},
                      PrizeCase{"ThirtyJustBelow85", false, 84.99f, 47, {26, 47}, 2, 470},
                      PrizeCase{"Thirty85", false, 85, 5, {5, 17}, 3, 50},
                      PrizeCase{"ThirtyJustBelow205", false, 204.99f, 17, {5, 17}, 3, 170},
                      PrizeCase{"Thirty205", false, 205, 5, {5, 17}, 4, 50},
                      PrizeCase{"ThirtyJustBelow445", false, 444.99f, 17, {5, 17}, 4, 170},
                      PrizeCase{"Thirty445", false, 445, 1, {1, 3}, 5, 10},
                      PrizeCase{"Thirty1000", false, 1000, 3, {1, 3}, 5, 30},
                      PrizeCase{"Flying0", true, 0, -1, {}, 1, 3080},
                      PrizeCase{"FlyingJustBelow10", true, 9.99f, -1, {}, 1, 3080},
                      PrizeCase{"Flying10", true, 10, -1, {}, 2, 880},
                      PrizeCase{"FlyingJustBelow30", true, 29.99f, -1, {}, 2, 880},
                      PrizeCase{"Flying30", true, 30, 35, {35, 48}, 3, 350},
                      PrizeCase{"FlyingJustBelow230", true, 229.99f, 48, {35, 48}, 3, 480},
                      PrizeCase{"Flying230", true, 230, 17, {17, 30}, 4, 170},
                      PrizeCase{"FlyingJustBelow330", true, 329.99f, 30, {17, 30}, 4, 300},
                      PrizeCase{"Flying330", true, 330, 7, {7, 15}, 5, 70},
                      PrizeCase{"FlyingJustBelow530", true, 529.99f, 15, {7, 15}, 5, 150},
                      PrizeCase{"Flying530", true, 530, 2, {2, 6}, 6, 20},
                      PrizeCase{"Flying1000", true, 1000, 6, {2, 6}, 6, 60}),
    test::CaseName());

class Lottery : public Market {
protected:
    void SetUp() override {
        Market::SetUp();
        // The price walk draws too; here only the tickets should.
        for (auto& [key, good] : city.market)
            good.canTrade = false;
    }
};

// Each refresh takes one off a running counter, and the ticket is drawn when it reaches 0, so 20
// is drawn on step 20 and 30 on step 30. The five extra steps show that a counter at 0 stays there
// and does not draw again.
TEST_F(Lottery, DrawsThirtyDayStepsAfterThePurchase) {
    city.coolCollection30 = 30;   // bought today
    city.coolCollection308 = 20;  // bought ten days ago
    std::vector<std::pair<int, std::string>> drawn;
    for (int step = 1; step <= 35; ++step) {
        // Popups pile up over the whole run, so those of this step are the ones past the old
        // count.
        const std::size_t before = world.dialogs.popups.size();
        city.GoodsRefresh();
        for (std::size_t i = before; i < world.dialogs.popups.size(); ++i)
            drawn.emplace_back(step, world.dialogs.popups[i].title);
        EXPECT_GE(city.coolCollection30, 0);
        EXPECT_GE(city.coolCollection308, 0);
    }
    EXPECT_EQ(drawn, (std::vector<std::pair<int, std::string>>{{20, kTitle308}, {30, kTitle30}}));
    EXPECT_EQ(city.coolCollection30, 0);
    EXPECT_EQ(city.coolCollection308, 0);
}

TEST_F(Lottery, BothOnOneDayShowTheThirtyCoinDrawFirst) {
    city.coolCollection30 = 1;
    city.coolCollection308 = 1;
    // The thirty-coin ticket uses up the first number of each list: 500 is past 445, class 5, and
    // 2 pays 20. The other gets 600, past 530, class 6, and 3 pays 30.
    draws.floats = {500, 600};  // classes 5 and 6
    draws.ints = {2, 3};
    const float money = city.resource.get("money");
    const int dayEvents = world.host.dayEvents;
    city.GoodsRefresh();
    ASSERT_EQ(world.dialogs.popups.size(), 2u);
    EXPECT_EQ(world.dialogs.popups[0].title, kTitle30);
    EXPECT_EQ(world.dialogs.popups[0].text, "获得5等奖一份，20金币");
    EXPECT_EQ(world.dialogs.popups[1].title, kTitle308);
    EXPECT_EQ(world.dialogs.popups[1].text, "获得6等奖一份，30金币");
    EXPECT_FLOAT_EQ(city.resource.get("money"), money + 20 + 30);
    EXPECT_EQ(world.host.dayEvents, dayEvents + 2);
}

}  // namespace
}  // namespace qm
