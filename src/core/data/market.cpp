/*
 * Moves the market prices and settles lottery tickets, both from GoodsRefresh once a day. Each
 * MarketPrice counts its own waiting days before NewPrice makes a random move. A ticket whose
 * countdown reaches zero draws from its prize table, and PayLottery puts the coins into the city's
 * money.
 */
#include "core/config/dict_const.h"
#include "core/data/save_data.h"
#include "core/util/format.h"
#include "core/util/numbers.h"
#include "core/util/random.h"

namespace qm {
namespace {

constexpr std::size_t kHistoryKept = 47;

}  // namespace

void MarketPrice::UpgradeTurn(Random& random, const DictConst& constants) {
    if (!canTrade) return;
    // The old value decides, so a gap of 2 means two idle days: 2 and 1 wait, and 0 makes a new
    // price. Prices thus change every third day.
    const int waited = gap;
    gap = SaturatingSub(gap, 1);
    if (waited > 0) return;
    gap = 2;
    NewPrice(random, constants);
    historyPrice.push_back(nowPrice);
    if (historyPrice.size() > kHistoryKept) historyPrice.erase(historyPrice.begin());
}

void MarketPrice::NewPrice(Random& random, const DictConst& constants) {
    // Out of 100 draws, 9 leave the price alone, 25 each move it one step down or up, and 14 each
    // two steps. The last 13 move it 3 to 7 steps, 6 of them down and 7 up.
    const int a = random.Int(0, 99);
    float change = 0;
    if (a >= 91) {
        change = 0;
    } else if (a >= 66) {
        change = -step;
    } else if (a >= 41) {
        change = step;
    } else if (a >= 27) {
        change = -2 * step;
    } else if (a >= 13) {
        change = 2 * step;
    } else if (a >= 7) {
        change = -static_cast<float>(random.Int(3, 7)) * step;
    } else {
        change = static_cast<float>(random.Int(3, 7)) * step;
    }
    nowPrice += change;
    // Only a price below one step jumps; outside the band it is pushed back gently.
    if (nowPrice < step) {
        nowPrice = 3 * step;
    } else if (nowPrice < min) {
        nowPrice += 1.5f * step;
    } else if (nowPrice > 10 * min) {
        nowPrice -= 1.5f * step;
    }
    // Drawn afresh with each new price, so the selling rate varies even when the price itself
    // stays.
    nowSellPrice = nowPrice * random.Float(constants.sellPriceMinRate, constants.sellPriceMaxRate);
}

void SaveData::GoodsRefresh() {
    for (auto& [key, price] : market)
        price.UpgradeTurn(services_->random, _configDict);
    if (coolCollection30 > 0) {
        // The ticket opens on the step from 1 to 0. A counter resting at 0 is skipped, so a ticket
        // pays once.
        coolCollection30 -= 1;
        if (coolCollection30 == 0) TicketOpen30();
    }
    if (coolCollection308 > 0) {
        coolCollection308 -= 1;
        if (coolCollection308 == 0) TicketOpen308();
    }
}

namespace {

// A prize class: drawn when r (0 to 1000) is below `below`; worth `coins`, or 10 times a
// whole number from lo to hi.
struct Prize {
    float below;
    int prizeClass;
    int coins;
    int lo;
    int hi;
};

constexpr float kRest = 1001;  // above every draw
// The bounds are cumulative, and a class's share is the gap to the row before: 25, 60, 120, 240
// and the remaining 555 in 1000.
constexpr Prize kTicket30[] = {{25, 1, 660, 0, 0},
                               {85, 2, 0, 26, 47},
                               {205, 3, 0, 5, 17},
                               {445, 4, 0, 5, 17},
                               {kRest, 5, 0, 1, 3}};
constexpr Prize kTicket308[] = {{10, 1, 3080, 0, 0}, {30, 2, 880, 0, 0}, {230, 3, 0, 35, 48},
                                {330, 4, 0, 17, 30}, {530, 5, 0, 7, 15}, {kRest, 6, 0, 2, 6}};

template <std::size_t N>
const Prize& DrawPrize(Random& random, const Prize (&table)[N], int& coins) {
    const float r = random.Float(0, 1000);
    // The first row above the draw wins, so rows must stand in rising order. On the first table a
    // draw of 100 passes 25 and 85, stops at 205 and pays class 3, 50 to 170 coins.
    for (const Prize& prize : table) {
        if (r < prize.below) {
            coins = prize.coins != 0 ? prize.coins : 10 * random.Int(prize.lo, prize.hi);
            return prize;
        }
    }
    // Reached when no bound exceeds the draw; the last row then serves, so there is a result for
    // any table.
    coins = 10 * random.Int(table[N - 1].lo, table[N - 1].hi);
    return table[N - 1];
}

}  // namespace

void SaveData::TicketOpen30() {
    int coins = 0;
    const Prize& prize = DrawPrize(services_->random, kTicket30, coins);
    PayLottery("三零\U0001F39F\uFE0F奖券开奖", prize.prizeClass, coins);
}

void SaveData::TicketOpen308() {
    int coins = 0;
    const Prize& prize = DrawPrize(services_->random, kTicket308, coins);
    PayLottery("飞天\U0001F39F\uFE0F奖券开奖", prize.prizeClass, coins);
}

void SaveData::PayLottery(const char* title, int prizeClass, int coins) {
    // Classes 1 and 2 get the festive wording, in both lotteries.
    const std::string text = prizeClass <= 2
                                 ? Format("⭐欧皇⭐！竟然是{0}等奖，获得{1:0}金币", prizeClass, coins)
                                 : Format("获得{0}等奖一份，{1:0}金币", prizeClass, coins);
    services_->dialogs.SetAlert(title, text);
    // No limit here: the next production step cuts money back to its limit.
    resource["money"] += static_cast<float>(coins);
    // Comes on top of the event NewDay raises at its end. Handlers run here while the expedition
    // and population steps of the day are still to come.
    services_->host.RaiseDayEvent();
}

}  // namespace qm
