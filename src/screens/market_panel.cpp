/*
 * Lays out a trading page and keeps it in step with the city's save. Build turns the element tree
 * into nodes, which fills the bound pointers the other methods dereference, so it has to run
 * first. A click or arrow key sets _choiceKey, the slider sets _shoppingUnit, and Buy and Sell
 * hand both to the trade actions, which work on the save; the page then redraws from the save.
 * _chartNow is kept apart from _choiceKey because the chart can stay on an earlier good.
 */
#include "screens/market_panel.h"

#include <algorithm>
#include <cctype>

#include "core/actions/trade.h"
#include "core/util/format.h"
#include "core/util/numbers.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "screens/parts.h"
#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kTile = 84;
constexpr float kTileIcon = 44;
constexpr float kTileGap = 12;
// Room for five tiles and the four gaps between them: 5 * 84 + 4 * 12 = 468.
constexpr float kTradeWidth = 5 * kTile + 4 * kTileGap;
constexpr float kSideWidth = 300;
constexpr float kTicketHeight = 64;
constexpr float kLock = 40;
constexpr float kSpeechHeight = 120;  // the longest line takes three

// Undoes ButtonName, so a click can get from a button back to its market key: "bread" becomes
// "Bread" and then "bread" again. This holds as long as keys are entirely lower case.
std::string Lower(std::string text) {
    // The byte goes through unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A goods button's name: its key, capitalised.
std::string ButtonName(std::string key) {
    if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

// A key with no entry in the table is shown as it is.
std::string GoodName(const std::string& key) {
    return SaveData::ENGLISH_TO_TEXT.get(key, key);
}

}  // namespace

void Market::Build(ui::Node& root) {
    const Theme& t = theme();
    parts::PlaceCityPage(root, t);
    Make(root, Row("MarketBody",
                   {Column("MarketTrade", {Goods(), Trade()}).Width(kTradeWidth).Gap(t.Space(2)),
                    History(), Side()})
                   .Stretch()
                   .Padding(t.Space(2))
                   .Gap(t.Space(3)));
    // Walks the market in the same order as Goods, so goods_ follows the tiles on screen and the
    // arrow keys can step through it. The buttons exist only after Make.
    for (const auto& [key, price] : game.data.Save.market) {
        if (ui::Node* button = root.Find(ButtonName(key))) goods_.push_back(button);
    }

    RedrawOnDay("Market");
    shopCountText->text = Format("{0} 个", _shoppingUnit);
    // Both keys are set before RefreshShow, which reads _choiceKey for the prices and _chartNow
    // for the chart.
    _choiceKey = _chartNow = "bread";
    shopItem = root.Find(ButtonName(_choiceKey));
    if (shopItem) Highlight(*shopItem, true);
    RefreshShow();
    // The first wait has its own range, 5.3 to 12, so the greeting stays up before Update begins
    // drawing lines.
    _timer = game.data.random().Float(kGreetingMin, kGreetingMax);
    shopkeeperText->text = kGreetings[static_cast<std::size_t>(game.data.random().Int(0, 1))];
}

// Makes one tile per entry of the save's market. The node's name carries the good: OnClickGood
// reads the key back from it.
Element Market::Goods() {
    std::vector<Element> tiles;
    for (const auto& [key, price] : game.data.Save.market) {
        const std::string name = ButtonName(key);
        tiles.push_back(
            Column(name, {Picture("Icon", "icon/" + key).Size(kTileIcon, kTileIcon),
                          Text("Name", Theme::Text::Small, GoodName(key)).NoWrap().Center()})
                .Size(kTile, kTile)
                .Align(ui::Align::Center)
                .Justify(ui::Align::Center)
                .Gap(2)
                .With([](ui::Node& n, const Theme& theme) {
                    n.Attach<ui::Button>(theme.button(Theme::ButtonLook::Tile));
                })
                .OnClick([this, name] {
                    // The node is looked up at click time by the copied name, since no node exists
                    // yet while the elements are being described.
                    if (ui::Node* button = node().Find(name)) OnClickGood(*button);
                }));
    }
    return Row("MarketGoods", std::move(tiles)).Gap(kTileGap);
}

Element Market::Trade() {
    const Theme& t = theme();
    // The slider runs from 0 to 1 and its handler ignores the value passed in;
    // ChangeShoppingNumber reads it through shopCount and turns it into units. The filling box
    // takes the spare height, which keeps the two buttons at the bottom.
    return Column("MarketDeal",
                  {Row("MarketPrices",
                       {Text("MarketPriceLabel", Theme::Text::Body, "买价").NoWrap(),
                        Text("MarketPrice", Theme::Text::Heading).NoWrap().Flash().Bind(priceText),
                        Text("MarketPriceUnit", Theme::Text::Muted, "币 / 个")
                            .NoWrap()
                            .Bind(priceUnitText),
                        Box("MarketPriceSpace").Fill(),
                        Text("MarketSellPrice", Theme::Text::Body)
                            .NoWrap()
                            .Flash()
                            .Bind(sellPriceRateText)
                            .Tooltip("市场收购一个的价钱")})
                       .Gap(t.Space(1))
                       .Align(ui::Align::Center),
                   Text("MarketStock", Theme::Text::Muted).NoWrap().Bind(stockText_),
                   Text("MarketCount", Theme::Text::Body).Bind(shopCountText),
                   Slider("MarketQuantity", 0, 1, [this](float) { ChangeShoppingNumber(); })
                       .Height(t.Space(4))
                       .Bind(shopCount)
                       .Tooltip("每次交易的数量：1 到 100 个"),
                   Box("MarketDealSpace").Fill(),
                   Row("MarketActions",
                       {Button(
                            "MarketSell", "卖出", [this] { Sell(); }, Theme::ButtonLook::Secondary)
                            .Width(140)
                            .Bind(sellButton),
                        Button("MarketBuy", "买入", [this] { Buy(); }).Width(140).Bind(buyButton)})
                       .Gap(t.Space(1.5f))
                       .Justify(ui::Align::End)})
        .Fill()
        .Gap(t.Space(1.5f))
        .Padding(ui::Insets::Sides(t.Space(2), t.Space(1.5f)))
        .Look(Theme::PanelLook::Inset);
}

Element Market::History() {
    const Theme& t = theme();
    // Title and chart start empty here; RefreshChart fills both.
    return Column("MarketHistory",
                  {Text("MarketChartTitle", Theme::Text::Heading).NoWrap().Bind(chartTitle_),
                   Chart("MarketChart").Fill().Bind(chart)})
        .Fill()
        .Gap(t.Space(1));
}

Element Market::Side() {
    const Theme& t = theme();
    // The level is copied into the click handler, which outlives this call. The label starts empty
    // because RefreshShow writes it through the bound pointer.
    auto ticket = [this](std::string name, int level, const char* tip) {
        return Button(std::move(name), "", [this, level] { OnClickWork(level); })
            .Fill()
            .Tooltip(tip);
    };
    return Column("MarketSide",
                  {Column("MarketShopkeeper",
                          {Text("MarketShopkeeperName", Theme::Text::Muted, "掌柜").NoWrap(),
                           Text("MarketShopkeeperWord", Theme::Text::Body).Bind(shopkeeperText)})
                       .Look(Theme::PanelLook::Inset)
                       .Padding(ui::Insets::Sides(t.Space(1.5f), t.Space(1)))
                       .Gap(t.Space(0.5f))
                       .Height(kSpeechHeight),
                   Box("MarketSideSpace").Fill(),
                   Text("MarketTicketsTitle", Theme::Text::Heading, "奖券").NoWrap(),
                   Box("MarketTickets",
                       {Row("MarketTicketButtons",
                            {ticket("MarketLottery30", 1, "30 金币一张，30 天后开奖")
                                 .BindLabel(lotteryText),
                             ticket("MarketLottery308", 2, "308 金币一张，30 天后开奖")
                                 .BindLabel(lottery308Text)})
                            .Stretch()
                            .Gap(t.Space(1)),
                        Picture("MarketTicketLock", "ui/lock")
                            .Centered(kLock, kLock)
                            .Hidden()
                            .Bind(workButtonLock)})
                       .Height(kTicketHeight),
                   Text("MarketTicketsHint", Theme::Text::Muted,
                        "彩券 30 金币 · 金券 308 金币\n买下后 30 天开奖")})
        .Width(kSideWidth)
        .Gap(t.Space(1));
}

// Swaps the look of a tile and leaves a node without a Button untouched.
void Market::Highlight(ui::Node& button, bool chosen) {
    if (auto* look = button.As<ui::Button>())
        look->style =
            theme().button(chosen ? Theme::ButtonLook::TileChosen : Theme::ButtonLook::Tile);
}

// Redraws what depends on the save but leaves shopCountText alone, so the unit count or the last
// trade's message survives a redraw.
void Market::RefreshShow() {
    RefreshPrice();
    const actions::TicketLabels labels = actions::TicketLabelsOf(game.data.Save);
    workButtonLock->visible = labels.locked;
    lotteryText->text = labels.lotteryText;
    lottery308Text->text = labels.lottery308Text;
    RefreshChart();
}

void Market::RefreshPrice() {
    const SaveData& city = game.data.Save;
    priceText->text = actions::PriceText(city, _choiceKey);
    sellPriceRateText->text = actions::SellPriceText(city, _choiceKey);
    // What a trade has to fit in: the store and the purse.
    const float stock = city.resource.get(_choiceKey, 0.0f);
    // A good's capacity sits beside its stock under the key with "Max" added, such as "breadMax".
    // A missing entry counts as 0.
    const float limit = city.resource.get(_choiceKey + "Max", 0.0f);
    const float money = city.resource.get("money", 0.0f);
    // Fractions are cut off, not rounded: a stock of 12.9 reads 12, so the line doesn't promise a
    // unit that isn't whole.
    stockText_->text = Format("库存 {0} / {1}　金币 {2}", TruncateToInt(stock),
                              TruncateToInt(limit), TruncateToInt(money));
}

// Keeps the units for the next Buy or Sell, and replaces any trade message in the same label.
void Market::ChangeShoppingNumber() {
    _shoppingUnit = actions::TradeUnits(shopCount->value);
    shopCountText->text = actions::UnitsText(_shoppingUnit);
}

// Both the mouse and KeyPressed come through here. The button has to outlive the call, as shopItem
// keeps its address.
void Market::OnClickGood(ui::Node& shopButton) {
    _choiceKey = Lower(shopButton.name);
    RefreshPrice();
    // The old tile is cleared before the new one is set. When the same good is clicked twice they
    // are one node, and the reverse order would leave it unmarked.
    if (shopItem) Highlight(*shopItem, false);
    Highlight(shopButton, true);
    shopItem = &shopButton;
    const bool tradeable = actions::CanTrade(game.data.Save, _choiceKey);
    // Set in both directions, so the buttons return when a tradeable good follows one that isn't.
    buyButton->visible = tradeable;
    sellButton->visible = tradeable;
    // Leaves before the chart is touched: going from bread to a good that can't be traded keeps
    // _chartNow at "bread", and bread's history stays drawn.
    if (!tradeable) {
        shopCountText->text = actions::SoldOutText(game.data.Config.username);
        return;
    }
    shopCountText->text = actions::UnitsText(_shoppingUnit);
    if (_chartNow != _choiceKey) {
        _chartNow = _choiceKey;
        RefreshChart();
    }
}

void Market::OnClickWork(int level) {
    const actions::TicketResult result = actions::BuyTicket(game.data.Save, level);
    if (result.ok()) {
        // RefreshShow sets the lock again from the ticket labels, so the save has the last word on
        // it. It also redraws the purse.
        workButtonLock->visible = true;
        RefreshShow();
        return;
    }
    // A refused purchase leaves the page as it was and shows a reminder if the result carries any
    // text.
    if (const std::string toast = result.Toast(); !toast.empty()) game.gui.SetRemind(toast, 1.8f);
}

// The action decides whether the trade goes through and words the outcome; an empty text keeps the
// current line. Prices, stock and purse are redrawn either way, the chart is not.
void Market::Buy() {
    const actions::TradeResult result =
        actions::Buy(game.data.Save, _choiceKey, _shoppingUnit, game.data.Config.username);
    if (!result.text.empty()) shopCountText->text = result.text;
    RefreshPrice();
}

// The mirror of Buy, with the same handling of the result.
void Market::Sell() {
    const actions::TradeResult result =
        actions::Sell(game.data.Save, _choiceKey, _shoppingUnit, game.data.Config.username);
    if (!result.text.empty()) shopCountText->text = result.text;
    RefreshPrice();
}

void Market::RefreshChart() {
    const SaveData& city = game.data.Save;
    chartTitle_->text = GoodName(_chartNow) + "价格走势";
    // A good absent from the market gets an empty history and ends up like one with a single
    // price, with no series drawn.
    const auto it = city.market.find(_chartNow);
    const std::vector<float> history =
        it == city.market.end() ? std::vector<float>{} : it->second.historyPrice;
    // Set ahead of the early return, so the axes and unit hold for an empty chart too.
    chart->xAxis = ui::Chart::XAxis::Steps;
    chart->yFromZero = false;
    chart->unit = "币";
    // A lone price is no trend: a new city's, until its first change.
    if (history.size() < 2) {
        chart->series.clear();
        chart->emptyText = "价格还未变动过，走势在变动后画出";
        return;
    }
    // The sell price is drawn each change between these shares of the buy price.
    const DictConst& rates = game.data.excel.Const;
    // Both edges get one point per recorded price. With rates of 0.8 and 0.6, for example, a price
    // of 10 gives a band from 6 to 8.
    std::vector<float> upper;
    std::vector<float> lower;
    for (const float price : history) {
        upper.push_back(price * rates.sellPriceMaxRate);
        lower.push_back(price * rates.sellPriceMinRate);
    }
    const Theme& t = theme();
    chart->series = {ui::Chart::Series("卖价区间", t.palette.sky, std::move(upper),
                                       ui::Chart::Series::Kind::Band, std::move(lower)),
                     ui::Chart::Series("买价", t.palette.wood, history)};
}

// Returns true only when a neighbouring good was chosen; other keys, or no highlighted tile in
// goods_, give false.
bool Market::KeyPressed(SDL_Keycode key, Uint16 /*mods*/) {
    if (key != SDLK_LEFT && key != SDLK_RIGHT) return false;
    const auto at = std::find(goods_.begin(), goods_.end(), shopItem);
    if (at == goods_.end() || goods_.empty()) return false;
    const auto index = static_cast<std::size_t>(at - goods_.begin());
    const std::size_t count = goods_.size();
    // Wraps at both ends. With five goods, left from index 0 gives (0 + 5 - 1) % 5 = 4, and right
    // from 4 gives 0. Adding count first matters because the index is unsigned and 0 - 1 would
    // overflow.
    const std::size_t next = key == SDLK_LEFT ? (index + count - 1) % count : (index + 1) % count;
    OnClickGood(*goods_[next]);
    return true;
}

void Market::Update(float dt) {
    // A hidden page leaves the timer where it stands, so the wait resumes when the page is shown
    // again.
    if (!node().ShownInTree()) return;
    _timer -= dt;
    if (_timer > 0) return;
    // The wait is drawn afresh, not added to the overrun, so one long frame brings a single line.
    // The same line may come up twice running.
    _timer = game.data.random().Float(kWordMin, kWordMax);
    const int last = static_cast<int>(_shopkeeperWord.size()) - 1;
    shopkeeperText->text =
        _shopkeeperWord[static_cast<std::size_t>(game.data.random().Int(0, last))];
}

}  // namespace qm
