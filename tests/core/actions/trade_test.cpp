/*
 * Checks the market trades, their price and quantity texts, and the lottery tickets against a city
 * whose stores and prices are set by hand. The Trading constructor prices wood at 2.5 to buy and 2
 * to sell, and a trade or ticket case then overwrites what it varies before its one call. The
 * result carries the text for the player, so the tests compare that answer and the city's stores
 * afterwards. The host's count of day events tells a completed trade (one) from a refused one
 * (none).
 */
#include "core/actions/trade.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using actions::TicketResult;
using actions::TradeResult;

class Trading : public ::testing::Test {
protected:
    Trading() {
        world.host.dayEvents = 0;  // the new city's own
        MarketPrice& wood = city.market["wood"];
        wood.canTrade = true;
        wood.nowPrice = 2.5f;
        wood.nowSellPrice = 2;
        city.resource["wood"] = 80;
        city.resource["woodMax"] = 90;
        city.resource["money"] = 100;
    }
    // world comes before city because city is built from world.services, and members are
    // constructed in the order of their declaration.
    test::TestWorld world;
    SaveData city{world.services};
};

struct UnitsCase {
    const char* name;
    float slider;
    int units;
};

class TradeUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(TradeUnits, MapTheSliderToOneToAHundred) {
    EXPECT_EQ(actions::TradeUnits(GetParam().slider), GetParam().units);
}

// The result stays within 1 to 100: an empty slider still trades 1 unit, and a value of 7 counts
// as full.
INSTANTIATE_TEST_SUITE_P(Trade, TradeUnits,
                         ::testing::Values(UnitsCase{"Empty", 0, 1}, UnitsCase{"Full", 1, 100},
                                           UnitsCase{"Half", 0.5f, 50},
                                           UnitsCase{"JustBelowTheSecondUnit", 0.01f, 1},
                                           UnitsCase{"OutsideTheSlider", 7, 100}),
                         test::CaseName());

struct BuyCase {
    const char* name;
    bool canTrade;
    float stock;
    float money;
    int units;
    bool done;
    std::string text;
    float stockAfter;
    float moneyAfter;
};

class TradeBuy : public Trading, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(TradeBuy, AnswersInTheQuantityLabel) {
    const BuyCase& c = GetParam();
    city.market["wood"].canTrade = c.canTrade;
    city.resource["wood"] = c.stock;
    city.resource["money"] = c.money;
    const TradeResult result = actions::Buy(city, "wood", c.units, "阿明");
    EXPECT_EQ(result.done, c.done);
    EXPECT_EQ(result.text, c.text);
    EXPECT_FLOAT_EQ(city.resource["wood"], c.stockAfter);
    EXPECT_FLOAT_EQ(city.resource["money"], c.moneyAfter);
    EXPECT_EQ(world.host.dayEvents, c.done ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Trade, TradeBuy,
    ::testing::Values(
        BuyCase{"ExactlyTheFreeRoom", true, 80, 100, 10, true, "交易成功，每次交易 10 个", 90, 75},
        BuyCase{"OneMoreThanTheRoom", true, 80, 100, 11, false, "老大，咱们仓库装不下这么多", 80,
                100},
        BuyCase{"ExactlyTheMoney", true, 0, 10, 4, true, "交易成功，每次交易 4 个", 4, 0},
        BuyCase{"JustShortOfMoney", true, 0, 9.99f, 4, false, "(悄声)老大，咱们买不起啊", 0, 9.99f},
        BuyCase{"RoomBeforeMoney", true, 90, 0, 1, false, "老大，咱们仓库装不下这么多", 90, 0},
        BuyCase{"SoldOut", false, 0, 100, 1, false, "阿明阁下，市场上没货了。", 0, 100}),
    test::CaseName());

struct SellCase {
    const char* name;
    bool canTrade;
    float stock;
    int units;
    bool done;
    std::string text;
    float stockAfter;
    // The gain over the starting money, unlike BuyCase::moneyAfter, which is the whole balance.
    float moneyAfter;
};

class TradeSell : public Trading, public ::testing::WithParamInterface<SellCase> {};

TEST_P(TradeSell, AnswersInTheQuantityLabel) {
    const SellCase& c = GetParam();
    city.market["wood"].canTrade = c.canTrade;
    city.resource["wood"] = c.stock;
    city.resource["money"] = city.resource["moneyMax"];  // selling may pass the limit
    const float money = city.resource["money"];
    const TradeResult result = actions::Sell(city, "wood", c.units, "阿明");
    EXPECT_EQ(result.done, c.done);
    EXPECT_EQ(result.text, c.text);
    EXPECT_FLOAT_EQ(city.resource["wood"], c.stockAfter);
    EXPECT_FLOAT_EQ(city.resource["money"], money + c.moneyAfter);
    EXPECT_EQ(world.host.dayEvents, c.done ? 1 : 0);
}

// Selling all 6 in stock is allowed and brings 6 × 2 = 12, while 7 is refused outright and leaves
// the 6 in place.
INSTANTIATE_TEST_SUITE_P(Trade, TradeSell,
                         ::testing::Values(SellCase{"ExactlyTheStock", true, 6, 6, true,
                                                    "交易成功，每次交易 6 个", 0, 12},
                                           SellCase{"MoreThanTheStock", true, 6, 7, false,
                                                    "老大，咱们存货不够了", 6, 0},
                                           SellCase{"NoLongerBought", false, 6, 1, false,
                                                    "我们已经不再收购该商品", 6, 0}),
                         test::CaseName());

// Covers goods with no market entry and quantities below one. A sale of -5, if let through, would
// add wood and take money, so the stores must stay as the constructor set them.
TEST_F(Trading, TradeRefusesGoodsTheMarketLacksAndEmptyQuantities) {
    test::LogCapture log;
    EXPECT_EQ(actions::Buy(city, "gold", 1, "阿明").text, "阿明阁下，市场上没货了。");
    EXPECT_EQ(actions::Sell(city, "gold", 1, "阿明").text, "我们已经不再收购该商品");
    EXPECT_FALSE(actions::Buy(city, "wood", 0, "阿明").done);
    EXPECT_FALSE(actions::Sell(city, "wood", -5, "阿明").done);
    // Asking for unknown goods must not create a store entry for them.
    EXPECT_FALSE(city.resource.contains("gold"));
    EXPECT_FLOAT_EQ(city.resource["wood"], 80);
    EXPECT_FLOAT_EQ(city.resource["money"], 100);
    EXPECT_EQ(world.host.dayEvents, 0);
    EXPECT_TRUE(log.Contains(log::Level::Warning, "gold"));
}

TEST_F(Trading, TradePriceLabels) {
    city.market["wood"].nowPrice = 1.005f;  // halves away from zero on the short text
    city.market["wood"].nowSellPrice = 0.875f;
    // As a float, 1.005 is stored slightly below its decimal value, so rounding the binary number
    // to two places would give 1.00; working from the short text gives 1.01. 0.875 is exact and a
    // plain tie, rounded up to 0.88.
    EXPECT_EQ(actions::PriceText(city, "wood"), "1.01");
    EXPECT_EQ(actions::SellPriceText(city, "wood"), "收购价：0.88币");
    city.market["wood"].canTrade = false;
    EXPECT_EQ(actions::PriceText(city, "wood"), "-");
    EXPECT_EQ(actions::SellPriceText(city, "wood"), "-");
    EXPECT_EQ(actions::PriceText(city, "gold"), "-");
    EXPECT_EQ(actions::SoldOutText("阿明"), "阿明阁下，这东西已售罄");
    EXPECT_EQ(actions::UnitsText(37), "交易 37 个");
}

struct LabelCase {
    const char* name;
    int days30;
    int days308;
    bool locked;
    std::string lottery;
    std::string lottery308;
};

class TicketLabels : public Trading, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(TicketLabels, ShowTheButtonsOrThePendingDraw) {
    const LabelCase& c = GetParam();
    city.coolCollection30 = c.days30;
    city.coolCollection308 = c.days308;
    const actions::TicketLabels labels = actions::TicketLabelsOf(city);
    EXPECT_EQ(labels.locked, c.locked);
    EXPECT_EQ(labels.lotteryText, c.lottery);
    EXPECT_EQ(labels.lottery308Text, c.lottery308);
}

// Zero and -1 both mean that no draw is pending. While one is, the first label names the draw and
// the second the days left. The 30 draw takes precedence: with 3 and 20 days left, only the 3 is
// shown.
INSTANTIATE_TEST_SUITE_P(
    Ticket, TicketLabels,
    ::testing::Values(LabelCase{"NonePending", 0, -1, false, "三 零 彩 券", "飞 天 金 券"},
                      LabelCase{"ThirtyPending", 12, 0, true, "彩券开奖", "还有12天"},
                      LabelCase{"GoldPending", 0, 5, true, "金券开奖", "还有5天"},
                      LabelCase{"BothShowTheThirty", 3, 20, true, "彩券开奖", "还有3天"}),
    test::CaseName());

struct TicketCase {
    const char* name;
    int level;
    float money;
    int days30;
    int days308;
    TicketResult::Kind kind;
    std::string toast;
    float moneyAfter;
    int days30After;
    int days308After;
};

class TicketBuy : public Trading, public ::testing::WithParamInterface<TicketCase> {};

TEST_P(TicketBuy, PaysAndStartsTheDrawOrSaysWhyNot) {
    const TicketCase& c = GetParam();
    city.resource["money"] = c.money;
    city.coolCollection30 = c.days30;
    city.coolCollection308 = c.days308;
    const TicketResult result = actions::BuyTicket(city, c.level);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.Toast(), c.toast);
    EXPECT_FLOAT_EQ(city.resource["money"], c.moneyAfter);
    EXPECT_EQ(city.coolCollection30, c.days30After);
    EXPECT_EQ(city.coolCollection308, c.days308After);
    EXPECT_TRUE(world.dialogs.popups.empty());
}

// Level 1 costs 30 and level 2 costs 308, and either purchase starts a wait of 30 days in its own
// counter, so 400 coins leave 92 after a gold ticket. A pending gold draw does not block a 30
// ticket. PendingBeforeMoney has no coins either, which shows that the wait is checked before the
// price.
INSTANTIATE_TEST_SUITE_P(
    Ticket, TicketBuy,
    ::testing::Values(
        TicketCase{"ThirtyWith29", 1, 29, 0, 0, TicketResult::Kind::Poor, "30 金币购买一次哦！", 29,
                   0, 0},
        TicketCase{"ThirtyWith30", 1, 30, 0, 0, TicketResult::Kind::Bought, "", 0, 30, 0},
        TicketCase{"GoldWith307", 2, 307, 0, 0, TicketResult::Kind::Poor, "308 金币购买一次哦！",
                   307, 0, 0},
        TicketCase{"GoldWith308", 2, 400, 0, 0, TicketResult::Kind::Bought, "", 92, 0, 30},
        TicketCase{"ThirtyPending", 1, 100, 4, 0, TicketResult::Kind::Pending,
                   "本期奖券还未开奖哦！", 100, 4, 0},
        TicketCase{"PendingBeforeMoney", 2, 0, 0, 9, TicketResult::Kind::Pending,
                   "本期奖券还未开奖哦！", 0, 0, 9},
        TicketCase{"ThirtyWhileGoldPending", 1, 100, 0, 9, TicketResult::Kind::Bought, "", 70, 30,
                   9}),
    test::CaseName());

// An unknown level costs nothing and tells the player nothing, so the error log is its only trace
// besides the returned kind.
TEST_F(Trading, TicketOfAnUnknownLevelIsLogged) {
    test::LogCapture log;
    const TicketResult result = actions::BuyTicket(city, 3);
    EXPECT_EQ(result.kind, TicketResult::Kind::WrongLevel);
    EXPECT_EQ(result.Toast(), "");
    EXPECT_FLOAT_EQ(city.resource["money"], 100);
    EXPECT_TRUE(log.Contains(log::Level::Error, "错误奖券类型"));
}

}  // namespace
}  // namespace qm
