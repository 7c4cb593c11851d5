/*
 * Turns the market prices, stock and money in the save into label texts, and carries out
 * purchases, sales and ticket buying. Buy, Sell and BuyTicket make their checks before they write
 * to the save, so a refusal changes none of the goods, money or draw counters here. The day event
 * comes only after a completed deal.
 */
#include "core/actions/trade.h"

#include <cmath>

#include "core/actions/stock.h"
#include "core/util/format.h"
#include "core/util/log.h"

namespace qm::actions {
namespace {

using detail::Limit;
using detail::Stock;

// The pointer leads into the save's own market map, so it must not be kept beyond the life of that
// entry.
const MarketPrice* GoodOf(const SaveData& city, std::string_view key) {
    const auto it = city.market.find(key);
    return it == city.market.end() ? nullptr : &it->second;
}

// The good if it can be traded; a key the market lacks is logged.
const MarketPrice* Tradeable(const SaveData& city, std::string_view key, const char* action) {
    const MarketPrice* good = GoodOf(city, key);
    if (!good) log::Warning(Format("{0}: 市场上没有商品 {1}", action, key));
    return good && good->canTrade ? good : nullptr;
}

std::string DoneText(int units) {
    return Format("交易成功，每次交易 {0} 个", units);
}

}  // namespace

int TradeUnits(float slider) {
    // Written as a negation because each comparison with NaN is false: slider <= 0 would let NaN
    // through to the conversion to int, which is undefined for it.
    if (!(slider > 0)) slider = 0;  // NaN too
    if (slider > 1) slider = 1;
    // A slider at 0.5 gives floor(49.5) + 1 = 50; 100 is reached only at 1 or above.
    return static_cast<int>(std::floor(slider * 99)) + 1;
}

std::string UnitsText(int units) {
    return Format("交易 {0} 个", units);
}

bool CanTrade(const SaveData& city, std::string_view key) {
    const MarketPrice* good = GoodOf(city, key);
    return good && good->canTrade;
}

std::string PriceText(const SaveData& city, std::string_view key) {
    // This test also proves that the key is present, so the pointer from GoodOf can be used below
    // without another null check.
    if (!CanTrade(city, key)) return "-";
    return FixedText(GoodOf(city, key)->nowPrice, 2);
}

std::string SellPriceText(const SaveData& city, std::string_view key) {
    if (!CanTrade(city, key)) return "-";
    return Format("收购价：{0:F2}币", GoodOf(city, key)->nowSellPrice);
}

std::string SoldOutText(std::string_view username) {
    return std::string(username) + "阁下，这东西已售罄";
}

TicketLabels TicketLabelsOf(const SaveData& city) {
    if (city.coolCollection30 <= 0 && city.coolCollection308 <= 0) {
        return {false, "三 零 彩 券", "飞 天 金 券"};
    }
    // When both draws are pending the 30-coin ticket is the one shown: with 12 and 5 days left,
    // the label counts 12.
    const bool first = city.coolCollection30 > 0;
    const int days = first ? city.coolCollection30 : city.coolCollection308;
    return {true, first ? "彩券开奖" : "金券开奖", Format("还有{0}天", days)};
}

TradeResult Buy(SaveData& city, std::string_view key, int units, std::string_view username) {
    if (units < 1) {
        log::Error(Format("Buy: 交易数量 {0} 不足 1", units));
        return {};
    }
    const MarketPrice* good = Tradeable(city, key, "Buy");
    if (!good) return {false, std::string(username) + "阁下，市场上没货了。"};
    const auto n = static_cast<float>(units);
    // Space is tested before money, so when both fall short the answer is about the warehouse.
    // Filling it exactly is allowed.
    if (Limit(city, key) - Stock(city, key) < n) return {false, "老大，咱们仓库装不下这么多"};
    const float price = good->nowPrice * n;
    if (Stock(city, "money") < price) return {false, "(悄声)老大，咱们买不起啊"};
    city.resource[std::string(key)] += n;
    city.resource["money"] -= price;
    // Raised after both writes, so a handler finds goods and money already in agreement.
    city.services().host.RaiseDayEvent();
    return {true, DoneText(units)};
}

// No answer of selling names the player.
TradeResult Sell(SaveData& city, std::string_view key, int units, std::string_view) {
    if (units < 1) {
        log::Error(Format("Sell: 交易数量 {0} 不足 1", units));
        return {};
    }
    const MarketPrice* good = Tradeable(city, key, "Sell");
    if (!good) return {false, "我们已经不再收购该商品"};
    const auto n = static_cast<float>(units);
    // Selling the whole stock passes: 20 held and 20 asked leaves 0.
    if (Stock(city, key) < n) return {false, "老大，咱们存货不够了"};
    city.resource[std::string(key)] -= n;
    // Not held to the money limit.
    city.resource["money"] += good->nowSellPrice * n;
    city.services().host.RaiseDayEvent();
    return {true, DoneText(units)};
}

std::string TicketResult::Toast() const {
    switch (kind) {
        case Kind::Pending:
            return "本期奖券还未开奖哦！";
        case Kind::Poor:
            return Format("{0} 金币购买一次哦！", price);
        default:
            return {};
    }
}

// The level selects a price and a counter, and the rest works through days. Each ticket checks
// only its own counter here, while TicketLabelsOf reports locked when either is pending.
TicketResult BuyTicket(SaveData& city, int level) {
    TicketResult result;
    int* days = nullptr;
    if (level == 1) {
        result.price = 30;
        days = &city.coolCollection30;
    } else if (level == 2) {
        result.price = 308;
        days = &city.coolCollection308;
    } else {
        log::Error("错误奖券类型");
        return result;
    }
    if (*days > 0) {
        result.kind = TicketResult::Kind::Pending;
        return result;
    }
    if (static_cast<float>(result.price) > Stock(city, "money")) {
        result.kind = TicketResult::Kind::Poor;
        return result;
    }
    city.resource["money"] -= static_cast<float>(result.price);
    *days = 30;
    result.kind = TicketResult::Kind::Bought;
    city.services().host.RaiseDayEvent();
    return result;
}

}  // namespace qm::actions
