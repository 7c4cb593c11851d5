#pragma once

#include <string>
#include <string_view>

#include "core/data/save_data.h"

// The market panel's rules: trading goods at the day's prices and buying lottery tickets.
// Trading answers in the panel's quantity label; tickets answer with a toast.
namespace qm::actions {

// The trade quantity of the slider (0 to 1): 1 to 100.
int TradeUnits(float slider);
// The quantity label: "交易 N 个".
std::string UnitsText(int units);

// Whether the market has the good and trades it today.
bool CanTrade(const SaveData& city, std::string_view key);
// The buying price (two decimals), or "-" when the good cannot be traded.
std::string PriceText(const SaveData& city, std::string_view key);
// "收购价：{0:F2}币" with the selling price, or "-" when the good cannot be traded.
std::string SellPriceText(const SaveData& city, std::string_view key);
// The quantity label when a good that cannot be traded is chosen.
std::string SoldOutText(std::string_view username);

// The two lottery labels and the lock over the buttons.
struct TicketLabels {
    bool locked = false;  // either draw is pending
    std::string lotteryText;
    std::string lottery308Text;
};
TicketLabels TicketLabelsOf(const SaveData& city);

struct TradeResult {
    bool done = false;  // the goods and money changed
    std::string text;   // what the quantity label says now
};

// Buys or sells `units` of a good; on success raises the day event. A good the market does
// not have counts as one that cannot be traded (logged); units below 1 are refused with no
// text (logged).
TradeResult Buy(SaveData& city, std::string_view key, int units, std::string_view username);
TradeResult Sell(SaveData& city, std::string_view key, int units, std::string_view username);

struct TicketResult {
    enum class Kind {
        Bought,
        Pending,     // this ticket's draw has not happened yet
        Poor,        // less money than `price`
        WrongLevel,  // neither 1 nor 2 (logged); nothing to show
    };
    Kind kind = Kind::WrongLevel;
    int price = 0;  // 30 or 308

    bool ok() const { return kind == Kind::Bought; }
    // The refusal's toast; empty for Bought and WrongLevel.
    std::string Toast() const;
};

// Level 1 is the 30-coin ticket, level 2 the 308-coin one; a bought ticket is drawn in 30 days.
TicketResult BuyTicket(SaveData& city, int level);

}  // namespace qm::actions
