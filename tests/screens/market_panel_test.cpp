/*
 * Checks the market page: choosing a good, setting a quantity, trading, lottery tickets, the
 * shopkeeper's lines, the price chart and the layout. Most tests change the save through Page,
 * mount the page with Open, act by node name, and compare the labels with the save. A change made
 * in the save behind the page's back appears after the day event, which Redraw raises, or after a
 * click that refreshes the labels. The shopkeeper runs on a timer of his own, moved by frames or
 * by direct calls to Update. The last test puts the page into the real city screen.
 */
#include "screens/market_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/util/format.h"
#include "screens/city_screen.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/layout_problems.h"
#include "support/recording.h"
#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using test::PrintTo;

// The market page alone on an empty scene, with the whole game around it.
struct Page {
    // The user name is set before the page is mounted, because some answers address the player by
    // it.
    explicit Page(float scale = 1) : d(scale), world(d) {
        d.OpenEmptyScene();
        world.data->Config.username = "阿明";
    }
    // Mounts the page once the city is set up.
    Market& Open() {
        page = &ui::Mount<Market>(*d.ui().root(), "Market", *world.context);
        // One frame runs here, so the page's timer has already lost 1/60 s when a test first reads
        // it.
        d.Frame();
        return *page;
    }
    SaveData& city() { return world.data->Save; }
    // A reference into the save, so assigning to it changes the city directly, with no day event
    // raised.
    float& money() { return city().resource["money"]; }
    // The day's redraw, as a day that passes or a trade elsewhere gives it.
    void Redraw() {
        world.data->RaiseDayEvent();
        d.Frame();
    }
    // Tells the chosen tile by its fill colour alone, so it relies on the theme giving chosen
    // tiles a fill that no other tile has. The name has to be that of a button.
    bool Chosen(const std::string& name) {
        return d.Get(name).As<ui::Button>()->style.fill ==
               d.ui().theme().button(ui::Theme::ButtonLook::TileChosen).fill;
    }
    // A toast fades by itself in about ten seconds; the next step needs it gone now.
    void DismissToast() {
        if (d.Has("Remind")) d.Get("Remind").Destroy();
        d.Frame();
    }
    std::string Problems() { return test::LayoutProblems(*d.ui().root()); }

    // The world is built on the driver and has to follow it here; it is then also destroyed before
    // it. The page pointer is null until Open and must not be used once the page's node is
    // destroyed.
    test::UiDriver d;
    test::GameWorld world;
    Market* page = nullptr;
};

// Greetings and words are separate lists: a greeting stands when the page opens, a word replaces
// it when the timer runs out.
bool IsGreeting(const std::string& text) {
    return std::find(Market::kGreetings.begin(), Market::kGreetings.end(), text) !=
           Market::kGreetings.end();
}

bool IsWord(const std::string& text) {
    return std::find(Market::_shopkeeperWord.begin(), Market::_shopkeeperWord.end(), text) !=
           Market::_shopkeeperWord.end();
}

// ---- Starting

TEST(MarketPage, StartsOnBreadWithOneUnitAGreetingAndTheTicketsOpen) {
    Page p;
    MarketPrice& bread = p.city().market["bread"];
    // As a float this lies just under 1.255, so plain two-decimal printing would give 1.25. The
    // label has to say 1.26 all the same.
    bread.nowPrice = 1.255f;
    bread.nowSellPrice = 0.8f;
    // Counted before mounting, so the difference is the page's own listener.
    const std::size_t listeners = p.world.data->dayListeners();
    Market& page = p.Open();
    EXPECT_EQ(p.world.data->dayListeners(), listeners + 1);

    // One button a good, in the market's order, named after its key.
    std::vector<std::string> names;
    for (const ui::Node* button : page.goods())
        names.push_back(button->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bread", "Wood", "Stone", "Ore", "Iron"}));
    EXPECT_EQ(p.d.Text("Stone/Name"), "石材");

    EXPECT_EQ(p.d.Text("MarketCount"), "1 个");  // not yet the slider's label
    EXPECT_EQ(page._shoppingUnit, 1);
    EXPECT_EQ(page._choiceKey, "bread");
    EXPECT_EQ(page._chartNow, "bread");
    EXPECT_TRUE(p.Chosen("Bread"));
    EXPECT_FALSE(p.Chosen("Wood"));
    EXPECT_EQ(p.d.Text("MarketPrice"), "1.26");  // halves away from zero
    EXPECT_EQ(p.d.Text("MarketSellPrice"), "收购价：0.80币");
    EXPECT_TRUE(p.d.Get("MarketBuy").ShownInTree());
    EXPECT_TRUE(p.d.Get("MarketSell").ShownInTree());

    EXPECT_TRUE(IsGreeting(p.d.Text("MarketShopkeeperWord"))) << p.d.Text("MarketShopkeeperWord");
    EXPECT_GE(page._timer, Market::kGreetingMin - 1.0f / 60);  // one frame has run
    EXPECT_LE(page._timer, Market::kGreetingMax);

    EXPECT_FALSE(p.d.Has("MarketTicketLock"));
    EXPECT_EQ(p.d.Text("MarketLottery30"), "三 零 彩 券");
    EXPECT_EQ(p.d.Text("MarketLottery308"), "飞 天 金 券");
}

// The greeting is drawn at mounting, so each seed needs a new world and no frame has to run. The
// seeds are fixed, which makes the result the same in every run; the loop ends as soon as both
// were seen.
TEST(MarketPage, BothGreetingsComeUp) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 12 && seen.size() < 2; ++seed) {
        test::UiDriver d;
        test::GameWorld world(d, seed);
        d.OpenEmptyScene();
        ui::Mount<Market>(*d.ui().root(), "Market", *world.context);
        seen.insert(d.Text("MarketShopkeeperWord"));
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(MarketPage, RedrawsOnTheDayEventUnderItsKeyWhileItLives) {
    Page p;
    Market& page = p.Open();
    p.city().market["bread"].nowPrice = 3;
    p.city().coolCollection308 = 4;
    p.Redraw();
    EXPECT_EQ(p.d.Text("MarketPrice"), "3.00");
    EXPECT_TRUE(p.d.Has("MarketTicketLock"));
    EXPECT_EQ(p.d.Text("MarketLottery308"), "还有4天");
    {
        // The capture lives in this block only, so the error found is the one from registering
        // "Market" a second time. That proves the page holds this key.
        test::LogCapture log;
        p.world.data->RegisterDayEvent(
            "Market", [] {}, std::make_shared<int>(0));
        EXPECT_TRUE(log.Contains(log::Level::Error, "事件重复注册！"));
    }
    const std::size_t listeners = p.world.data->dayListeners();
    // The page has to take its listener along when it goes; otherwise the next day event would
    // call into a destroyed page.
    page.node().Destroy();
    EXPECT_EQ(p.world.data->dayListeners(), listeners - 1);
    p.Redraw();  // no longer called
}

// ---- Choosing a good

TEST(MarketPage, ChoosingAGoodMovesTheHighlightAndItsPrices) {
    Page p;
    MarketPrice& iron = p.city().market["iron"];
    iron.nowPrice = 41.5f;
    iron.nowSellPrice = 30.125f;
    Market& page = p.Open();
    p.d.Click("Iron");
    EXPECT_EQ(page._choiceKey, "iron");
    EXPECT_EQ(page._chartNow, "iron");
    EXPECT_TRUE(p.Chosen("Iron"));
    EXPECT_FALSE(p.Chosen("Bread"));
    EXPECT_EQ(page.shopItem, &p.d.Get("Iron"));
    EXPECT_EQ(p.d.Text("MarketPrice"), "41.50");
    // 30.125 is exact in binary, a true half: rounding to even would give 30.12, rounding away
    // from zero gives 30.13.
    EXPECT_EQ(p.d.Text("MarketSellPrice"), "收购价：30.13币");
    EXPECT_EQ(p.d.Text("MarketCount"), "交易 1 个");

    // The arrows walk the goods, round from the ends.
    p.d.Key(SDLK_RIGHT);
    EXPECT_EQ(page._choiceKey, "bread");
    // Iron is the last good, so one step right came round to bread. From there the first step left
    // returns to iron and the second reaches ore.
    p.d.Key(SDLK_LEFT);
    p.d.Key(SDLK_LEFT);
    EXPECT_EQ(page._choiceKey, "ore");
    EXPECT_TRUE(p.Chosen("Ore"));
    EXPECT_FALSE(p.Chosen("Iron"));
}

TEST(MarketPage, AGoodThatCannotBeTradedHidesTheTradeButtonsUntilAnotherIsChosen) {
    Page p;
    p.city().market["stone"].canTrade = false;
    Market& page = p.Open();
    // Wood is chosen first so that the chart's good differs from the starting one. The check on
    // "wood" below then proves that it stayed, not that it fell back to bread.
    p.d.Click("Wood");
    p.d.Click("Stone");
    EXPECT_EQ(p.d.Text("MarketCount"), "阿明阁下，这东西已售罄");
    EXPECT_EQ(p.d.Text("MarketPrice"), "-");
    EXPECT_EQ(p.d.Text("MarketSellPrice"), "-");
    EXPECT_FALSE(p.d.Has("MarketBuy"));
    EXPECT_FALSE(p.d.Has("MarketSell"));
    EXPECT_TRUE(p.Chosen("Stone"));
    EXPECT_EQ(page._chartNow, "wood");  // the chart stays on the last good it can show
    EXPECT_EQ(p.d.Text("MarketChartTitle"), "木料价格走势");

    p.d.Click("Ore");
    EXPECT_TRUE(p.d.Has("MarketBuy"));
    EXPECT_TRUE(p.d.Has("MarketSell"));
    EXPECT_EQ(p.d.Text("MarketCount"), "交易 1 个");
    EXPECT_EQ(page._chartNow, "ore");
}

// ---- The quantity

struct QuantityCase {
    // slider is the position from 0 to 1, units the count it has to give. The left end gives 1 and
    // not 0, so a trade is never for nothing.
    const char* name;
    float slider;
    int units;
};

class MarketQuantity : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(MarketQuantity, TheSliderSetsTheUnitsAndTheirLabel) {
    const QuantityCase& c = GetParam();
    Page p;
    Market& page = p.Open();
    // The count is 1 from the start, so without this detour the left-end case would pass even if
    // the slider did nothing.
    page.shopCount->SetValue(0.7f, true);  // from elsewhere, as a drag to the end comes
    page.shopCount->SetValue(c.slider, true);
    p.d.Frame();
    EXPECT_EQ(page._shoppingUnit, c.units);
    EXPECT_EQ(p.d.Text("MarketCount"), Format("交易 {0} 个", c.units));
}

INSTANTIATE_TEST_SUITE_P(Market, MarketQuantity,
                         ::testing::Values(QuantityCase{"AtTheLeftEnd", 0, 1},
                                           QuantityCase{"AtTheRightEnd", 1, 100},
                                           QuantityCase{"Halfway", 0.5f, 50}),
                         test::CaseName());

TEST(MarketPage, APressOnTheSliderTradesThatManyAndTheAnswersStayInTheLabel) {
    Page p;
    // The figures are chosen to meet both limits at once: 50 units at 2 cost all 100 coins, and 10
    // + 50 fills the store to its 60.
    p.city().market["wood"].nowPrice = 2;
    p.city().market["wood"].nowSellPrice = 1.5f;
    p.city().resource["wood"] = 10;
    p.city().resource["woodMax"] = 60;
    p.money() = 100;
    Market& page = p.Open();
    p.d.Click("Wood");
    EXPECT_EQ(p.d.Text("MarketStock"), "库存 10 / 60　金币 100");
    p.d.Click("MarketQuantity");  // its middle
    EXPECT_EQ(page._shoppingUnit, 50);
    EXPECT_EQ(p.d.Text("MarketCount"), "交易 50 个");

    // Exactly the free room and exactly the money: both run out.
    int redraws = 0;
    // The listener is registered with an owner, which is kept in a local so that it lives as long
    // as the test counts redraws.
    const auto owner = std::make_shared<int>(0);
    p.world.data->RegisterDayEvent(
        "Watcher", [&redraws] { ++redraws; }, owner);
    p.d.Click("MarketBuy");
    EXPECT_EQ(p.d.Text("MarketCount"), "交易成功，每次交易 50 个");
    EXPECT_FLOAT_EQ(p.city().resource["wood"], 60);
    EXPECT_FLOAT_EQ(p.money(), 0);
    EXPECT_EQ(p.d.Text("MarketStock"), "库存 60 / 60　金币 0");
    EXPECT_EQ(redraws, 1);  // every open screen redraws at once

    // Refusals change nothing and raise no pop-up.
    p.d.Click("MarketBuy");
    // Now both the room and the money are gone, and the answer names the store: room is checked
    // before money.
    EXPECT_EQ(p.d.Text("MarketCount"), "老大，咱们仓库装不下这么多");
    p.city().resource["wood"] = 10;
    // With 10 in stock another 50 would fit again, so this time the empty purse is the reason.
    p.d.Click("MarketBuy");
    EXPECT_EQ(p.d.Text("MarketCount"), "(悄声)老大，咱们买不起啊");
    // Selling needs the whole 50 in stock. With 10 it is refused outright, not cut down to what is
    // there.
    p.d.Click("MarketSell");
    EXPECT_EQ(p.d.Text("MarketCount"), "老大，咱们存货不够了");
    EXPECT_FLOAT_EQ(p.city().resource["wood"], 10);
    EXPECT_FLOAT_EQ(p.money(), 0);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(p.d.Has("Alert"));
    EXPECT_FALSE(p.d.Has("Remind"));

    // 55 less 50 leaves 5, and 50 at the selling price of 1.5 brings 75.
    p.city().resource["wood"] = 55;
    p.d.Click("MarketSell");
    EXPECT_EQ(p.d.Text("MarketCount"), "交易成功，每次交易 50 个");
    EXPECT_FLOAT_EQ(p.city().resource["wood"], 5);
    EXPECT_FLOAT_EQ(p.money(), 75);
    EXPECT_EQ(redraws, 2);
}

TEST(MarketPage, ATradeOfAGoodThatStoppedTradingIsRefusedInTheLabel) {
    Page p;
    // Enough stock for the single unit on offer, so a refused sale can only come from canTrade.
    p.city().resource["bread"] = 50;
    p.Open();
    // The page keeps its buttons until the good is chosen again.
    p.city().market["bread"].canTrade = false;
    const float money = p.money();
    // The visible button is no permission: the trade looks at canTrade itself at the moment of the
    // click.
    p.d.Click("MarketBuy");
    EXPECT_EQ(p.d.Text("MarketCount"), "阿明阁下，市场上没货了。");
    p.d.Click("MarketSell");
    EXPECT_EQ(p.d.Text("MarketCount"), "我们已经不再收购该商品");
    EXPECT_FLOAT_EQ(p.city().resource["bread"], 50);
    EXPECT_FLOAT_EQ(p.money(), money);
}

// ---- Tickets

struct LockCase {
    const char* name;
    int days30;
    int days308;
    bool locked;
    const char* first;
    const char* second;
};

class MarketTicketLabels : public ::testing::TestWithParam<LockCase> {};

TEST_P(MarketTicketLabels, ShowTheButtonsOrThePendingDrawUnderTheLock) {
    const LockCase& c = GetParam();
    Page p;
    p.Open();
    p.city().coolCollection30 = c.days30;
    p.city().coolCollection308 = c.days308;
    p.Redraw();
    EXPECT_EQ(p.d.Has("MarketTicketLock"), c.locked);
    EXPECT_EQ(p.d.Text("MarketLottery30"), c.first);
    EXPECT_EQ(p.d.Text("MarketLottery308"), c.second);
}

// The last row fixes the precedence: with 3 and 20 days pending, the countdown belongs to the 30
// ticket, not to the longer wait.
INSTANTIATE_TEST_SUITE_P(
    Market, MarketTicketLabels,
    ::testing::Values(LockCase{"NonePending", 0, -1, false, "三 零 彩 券", "飞 天 金 券"},
                      LockCase{"ThirtyPending", 12, 0, true, "彩券开奖", "还有12天"},
                      LockCase{"GoldPending", 0, 7, true, "金券开奖", "还有7天"},
                      LockCase{"BothShowTheThirty", 3, 20, true, "彩券开奖", "还有3天"}),
    test::CaseName());

TEST(MarketPage, ATicketIsRefusedWithAToastOnlyForItsOwnDrawOrTooLittleMoney) {
    Page p;
    p.Open();
    // One coin short of the price; the next step has exactly 30 and has to succeed, leaving 0.
    p.money() = 29;
    p.d.Click("MarketLottery30");
    EXPECT_EQ(p.d.Text("Remind"), "30 金币购买一次哦！");
    EXPECT_FLOAT_EQ(p.money(), 29);
    EXPECT_FALSE(p.d.Has("MarketTicketLock"));
    EXPECT_EQ(p.city().coolCollection30, 0);
    // Cleared so that the next check for "Remind" can only see a new toast.
    p.DismissToast();

    p.money() = 30;
    p.d.Click("MarketLottery30");
    EXPECT_FALSE(p.d.Has("Remind"));
    EXPECT_FLOAT_EQ(p.money(), 0);
    EXPECT_EQ(p.city().coolCollection30, 30);
    EXPECT_TRUE(p.d.Has("MarketTicketLock"));
    EXPECT_EQ(p.d.Text("MarketLottery30"), "彩券开奖");
    EXPECT_EQ(p.d.Text("MarketLottery308"), "还有30天");

    // Enough for either ticket, so the refusal that follows is about the pending draw and not
    // about money.
    p.money() = 400;
    p.d.Click("MarketLottery30");
    EXPECT_EQ(p.d.Text("Remind"), "本期奖券还未开奖哦！");
    EXPECT_FLOAT_EQ(p.money(), 400);
    p.DismissToast();
    // The lock does not stop the other ticket.
    p.d.Click("MarketLottery308");
    EXPECT_FALSE(p.d.Has("Remind"));
    EXPECT_FLOAT_EQ(p.money(), 400 - 308);
    EXPECT_EQ(p.city().coolCollection308, 30);
    EXPECT_EQ(p.d.Text("MarketLottery30"), "彩券开奖");
    // Only 92 coins are left, so this ticket is both pending and too dear. The toast names the
    // pending draw, which means that it is checked first.
    p.d.Click("MarketLottery308");
    EXPECT_EQ(p.d.Text("Remind"), "本期奖券还未开奖哦！");
    EXPECT_FLOAT_EQ(p.money(), 400 - 308);
}

TEST(MarketPage, AnUnknownTicketIsLoggedAndChangesNothing) {
    Page p;
    Market& page = p.Open();
    const float money = p.money();
    test::LogCapture log;
    // Called directly with a number that is neither ticket. It has to end in a log entry, with no
    // money taken, no toast and no lock.
    page.OnClickWork(3);
    p.d.Frame();
    EXPECT_TRUE(log.Contains(log::Level::Error, "错误奖券类型"));
    EXPECT_FLOAT_EQ(p.money(), money);
    EXPECT_FALSE(p.d.Has("Remind"));
    EXPECT_FALSE(p.d.Has("MarketTicketLock"));
}

// ---- The shopkeeper

TEST(MarketPage, TheShopkeeperSpeaksWhenHisTimerRunsOutEvenWithTheClockStopped) {
    Page p;
    Market& page = p.Open();
    // pause stops the passing of days only; the shopkeeper's timer goes by frame time.
    p.world.data->pause = true;
    const std::string greeting = p.d.Text("MarketShopkeeperWord");
    page._timer = 0.5f;
    p.d.Frame(29);  // 29/60 s
    EXPECT_EQ(p.d.Text("MarketShopkeeperWord"), greeting);
    // 31/60 s in total is past the half second, whatever rounding the repeated subtraction
    // gathers.
    p.d.Frame(2);
    EXPECT_TRUE(IsWord(p.d.Text("MarketShopkeeperWord"))) << p.d.Text("MarketShopkeeperWord");
    EXPECT_GE(page._timer, Market::kWordMin);
    EXPECT_LE(page._timer, Market::kWordMax);
}

TEST(MarketPage, TheShopkeeperDrawsEveryLineAndEveryWaitFromItsRange) {
    Page p;
    Market& page = p.Open();
    // No greeting waits longer than kGreetingMax, so a single step of that length ends it whatever
    // was drawn.
    page.Update(Market::kGreetingMax);  // past the greeting
    std::set<std::string> said;
    // Each starts at the opposite end of the range, so the first wait drawn replaces both.
    float shortest = Market::kWordMax;
    float longest = Market::kWordMin;
    for (int i = 0; i < 400; ++i) {
        // A step of the longest wait always runs the timer out, so each turn draws one new line
        // and one new wait, with no frames needed.
        page.Update(Market::kWordMax);
        said.insert(page.shopkeeperText->text);
        shortest = std::min(shortest, page._timer);
        longest = std::max(longest, page._timer);
    }
    EXPECT_EQ(said.size(), Market::_shopkeeperWord.size());
    EXPECT_TRUE(std::all_of(said.begin(), said.end(), IsWord));
    EXPECT_GE(shortest, Market::kWordMin);
    EXPECT_LE(longest, Market::kWordMax);
    EXPECT_LT(shortest, Market::kWordMin + 0.5f);  // the whole range, not a part of it
    EXPECT_GT(longest, Market::kWordMax - 0.5f);
}

TEST(MarketPage, TheShopkeeperWaitsWhileThePageIsHidden) {
    Page p;
    Market& page = p.Open();
    const std::string greeting = p.d.Text("MarketShopkeeperWord");
    const float timer = page._timer;
    page.node().visible = false;
    // 13 seconds of frames, of which the hidden page must count none.
    p.d.Frame(60 * 13);
    EXPECT_FLOAT_EQ(page._timer, timer);
    page.node().visible = true;
    p.d.Frame();
    // After one visible frame the timer moves on from where it stood, and the greeting is still
    // there.
    EXPECT_EQ(page.shopkeeperText->text, greeting);
    EXPECT_LT(page._timer, timer);
}

// ---- The chart

TEST(MarketPage, TheChartShowsTheChosenGoodsHistoryWithItsSellBand) {
    Page p;
    const DictConst& rates = p.world.data->excel.Const;
    // The band needs real height: with equal rates a swapped upper and lower edge would go
    // unnoticed.
    ASSERT_GT(rates.sellPriceMaxRate, rates.sellPriceMinRate);
    p.city().market["bread"].historyPrice = {1, 2, 4};
    p.city().market["iron"].historyPrice = {40, 38};
    Market& page = p.Open();
    // Reads the series afresh on each call, as the page replaces them. The band comes first, then
    // the buying prices. Each price gives one point of the band: a price of 4 reaches from 4 times
    // the lowest rate to 4 times the highest. A failed ASSERT leaves only this lambda.
    auto expect = [&](const std::vector<float>& history) {
        const std::vector<ui::Chart::Series>& series = page.chart->series;
        ASSERT_EQ(series.size(), 2u);
        const ui::Chart::Series& band = series[0];
        const ui::Chart::Series& buy = series[1];
        EXPECT_EQ(band.kind, ui::Chart::Series::Kind::Band);
        EXPECT_EQ(buy.kind, ui::Chart::Series::Kind::Line);
        EXPECT_EQ(buy.values, history);
        ASSERT_EQ(band.values.size(), history.size());
        ASSERT_EQ(band.lower.size(), history.size());
        for (std::size_t i = 0; i < history.size(); ++i) {
            EXPECT_FLOAT_EQ(band.values[i], history[i] * rates.sellPriceMaxRate);
            EXPECT_FLOAT_EQ(band.lower[i], history[i] * rates.sellPriceMinRate);
        }
    };
    expect({1, 2, 4});
    EXPECT_EQ(p.d.Text("MarketChartTitle"), "食物价格走势");
    EXPECT_FALSE(page.chart->yFromZero);
    EXPECT_EQ(page.chart->unit, "币");
    // Drawn: the axis takes in the band's floor and the highest price.
    const ui::chart::Axis& y = page.chart->plot().y;
    // The lowest point is the band's floor at the first price, 1 times the lowest rate. An axis
    // fitted to the buying line alone could cut it off.
    EXPECT_LE(y.min, 1 * rates.sellPriceMinRate);
    EXPECT_GE(y.max, 4);

    p.d.Click("Iron");
    expect({40, 38});
    EXPECT_EQ(p.d.Text("MarketChartTitle"), "铁锭价格走势");

    // A day's price step appends to the history; the chart follows on the day's redraw.
    p.city().market["iron"].historyPrice.push_back(41);
    p.Redraw();
    expect({40, 38, 41});

    // A price that has not changed yet draws no line, and says why.
    p.city().market["ore"].historyPrice = {1.4f};
    // One recorded price is a single point, so the chart empties its series and shows the text
    // instead.
    p.d.Click("Ore");
    EXPECT_TRUE(page.chart->series.empty());
    EXPECT_EQ(page.chart->emptyText, "价格还未变动过，走势在变动后画出");
    EXPECT_EQ(page.chart->plot().count, 0);
    // Going back to a good with a history has to bring the series back after the empty state.
    p.d.Click("Iron");
    expect({40, 38, 41});
}

// ---- Layout

class MarketLayout : public ::testing::TestWithParam<float> {};

// The page in its states and with each of its toasts, at its longest texts.
TEST_P(MarketLayout, FitsWithNothingCutOrOverlapping) {
    const float scale = GetParam();
    const std::string at = scale > 1 ? "-200" : "-100";
    Page p(scale);
    // Replaces the short name that Page sets, before Open, so the answers that quote it are
    // measured at their longest.
    p.world.data->Config.username = "一位名字相当长的城主大人";
    // Large figures, and a full history of prices that swing.
    for (auto& [key, price] : p.city().market) {
        price.nowPrice = 12345.67f;
        price.nowSellPrice = 9876.54f;
        price.historyPrice.clear();
        // 47 prices jump about between 12000 and 12880 in steps of 40: the first three are 12000,
        // 12560 and 12200. The line swings widely, yet is the same in every run.
        for (int i = 0; i < 47; ++i)
            price.historyPrice.push_back(12000 + static_cast<float>((i * 37) % 23) * 40);
    }
    p.money() = 1234567;
    p.city().resource["bread"] = 99999;
    p.city().resource["breadMax"] = 99999;
    Market& page = p.Open();
    // Every line the shopkeeper can say fits his box.
    std::vector<std::string_view> lines(Market::_shopkeeperWord.begin(),
                                        Market::_shopkeeperWord.end());
    lines.insert(lines.end(), Market::kGreetings.begin(), Market::kGreetings.end());
    for (const std::string_view line : lines) {
        // The text is put straight into the label, which tries every line without waiting for the
        // timer to draw it.
        page.shopkeeperText->text = std::string(line);
        p.d.Frame();
        EXPECT_EQ(p.Problems(), "") << line;
    }
    // A fixed line, so the picture does not depend on a random draw.
    page.shopkeeperText->text = std::string(Market::_shopkeeperWord[9]);
    p.d.Frame();
    p.d.Shot("market" + at);
    EXPECT_EQ(p.Problems(), "");

    // The right end gives 100 units, and with no bread left the sale is refused, so the layout is
    // checked with the refusal in the label.
    page.shopCount->SetValue(1, true);
    p.city().resource["bread"] = 0;
    p.d.Click("MarketSell");
    p.city().coolCollection30 = 30;
    p.Redraw();
    p.d.Shot("market-locked" + at);
    EXPECT_EQ(p.Problems(), "") << "locked";

    p.d.Click("MarketLottery30");
    p.d.Frame(10);
    p.d.Shot("market-toast-pending" + at);
    EXPECT_EQ(p.Problems(), "") << "pending";
    p.DismissToast();

    // The 308 ticket is used because the 30 ticket is pending and would bring up the other toast
    // again.
    p.money() = 0;
    p.d.Click("MarketLottery308");
    p.d.Frame(10);
    p.d.Shot("market-toast-poor" + at);
    EXPECT_EQ(p.Problems(), "") << "poor";
    p.DismissToast();

    p.city().market["stone"].canTrade = false;
    p.d.Click("Stone");
    p.d.Shot("market-sold-out" + at);
    EXPECT_EQ(p.Problems(), "") << "sold out";
}

// The names may hold no dot, so the scale becomes At100 or At200.
INSTANTIATE_TEST_SUITE_P(Market, MarketLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& i) { return i.param > 1 ? "At200" : "At100"; });

// The page among the city's own: its names are its own and it fits with the bar and header.
TEST(MarketPage, FitsInTheCityWithNamesNoOtherNodeTakes) {
    test::UiDriver d;
    test::GameWorld world(d);
    world.Open("City");
    d.ClickText("兵营");  // every page made so far takes part
    d.ClickText("市场");
    d.Frame(2);
    ui::Node& page = d.Get("Market");
    ASSERT_NE(page.PanelAs<Market>(), nullptr);
    // Names outside the page may repeat among themselves; only a clash with one of the page's own
    // names matters.
    std::multiset<std::string> outside;
    std::vector<const ui::Node*> todo{d.ui().root()};
    while (!todo.empty()) {
        const ui::Node* n = todo.back();
        todo.pop_back();
        // Skipped before its children are queued, so the page's whole subtree stays out of this
        // set.
        if (n == &page) continue;
        outside.insert(n->name);
        for (const auto& child : n->children())
            todo.push_back(child.get());
    }
    std::vector<const ui::Node*> mine{&page};
    // The list grows while it is walked, so it is read by index: an iterator would not survive a
    // push_back. name refers to the node and not to the list, and stays valid.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::string& name = mine[i]->name;
        // A name is the page's own if it starts with "Market" or belongs to one of the goods'
        // buttons. Inner parts such as the "Name" inside each good are not tested, since they are
        // reached by a path through their button.
        const bool own = name.rfind("Market", 0) == 0 ||
                         std::any_of(page.PanelAs<Market>()->goods().begin(),
                                     page.PanelAs<Market>()->goods().end(),
                                     [&](const ui::Node* g) { return g->name == name; });
        if (own) {
            EXPECT_EQ(outside.count(name), 0u) << name;
        }
        for (const auto& child : mine[i]->children())
            mine.push_back(child.get());
    }
    d.Shot("market-in-city");
    // Checked from the root, so overlaps between the page and the rest of the city screen count
    // too.
    EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "");
}

}  // namespace
}  // namespace qm
