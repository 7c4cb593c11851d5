/*
 * Draws a prize from a table of cumulative roll limits and pays it out. Rolling leaves the city
 * alone; only PayADMoney changes it.
 */
#include "core/actions/ad_money.h"

#include <array>

namespace qm::actions {
namespace {

struct PrizeRow {
    int lastRoll;  // the rolls up to this one, from the row before's
    std::string_view name;
    int least;
    int most;
};
// The rows must keep rising lastRoll values, since the first row that reaches the roll wins.
constexpr std::array<PrizeRow, 4> kPrizes{{
    {0, "超级大", 500, 999},
    {4, "幸运星", 250, 499},
    {14, "好运", 150, 249},
    {99, "感谢", 120, 120},
}};

}  // namespace

std::string ADMoneyPrize::Remind() const {
    return "小钱钱到手，拿到了" + std::string(name) + "奖，共计 " + std::to_string(gold);
}

ADMoneyPrize RollADMoney(Random& random) {
    const int roll = random.Int(0, 99);
    for (const PrizeRow& row : kPrizes) {
        // A roll of 7 passes 0 and 4, stops at 14 and so draws 150 to 249.
        if (roll > row.lastRoll) continue;
        // The flat prize draws nothing more.
        const int gold = row.least == row.most ? row.least : random.Int(row.least, row.most);
        return {row.name, gold};
    }
    return {kPrizes.back().name, kPrizes.back().least};
}

void PayADMoney(SaveData& city, const ADMoneyPrize& prize) {
    city.resource["money"] += static_cast<float>(prize.gold);
    city.services().host.RaiseDayEvent();
}

}  // namespace qm::actions
