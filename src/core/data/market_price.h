#pragma once

#include <vector>

namespace qm {

struct DictConst;
class Random;

// The price state of one tradable good.
struct MarketPrice {
    bool canTrade = false;   // takes part in the daily price walk
    float nowPrice = 0;      // what the player pays
    float nowSellPrice = 0;  // what the player gets
    float step = 0;
    float min = 0;                    // lower edge of the price band
    int gap = 0;                      // days before the next price change
    std::vector<float> historyPrice;  // buy prices after each change, oldest first

    // A minPrice of 0 puts the band's floor at twelve steps.
    MarketPrice& InitData(bool tradable, float price, float priceStep, float minPrice) {
        canTrade = tradable;
        nowPrice = price;
        nowSellPrice = price;
        step = priceStep;
        min = minPrice == 0 ? priceStep * 12 : minPrice;
        historyPrice = {price};
        return *this;
    }

    // One day of this good: every third day the price takes a step.
    void UpgradeTurn(Random& random, const DictConst& constants);
    // One price step, kept near the band [min, 10 × min], and a new sell price.
    void NewPrice(Random& random, const DictConst& constants);
    void SumPrice(float priceChange) { nowPrice += priceChange; }

    template <class V>
    void Fields(V& v) {
        v("canTrade", canTrade);
        v("nowPrice", nowPrice);
        v("nowSellPrice", nowSellPrice);
        v("step", step);
        v("min", min);
        v("gap", gap);
        v("historyPrice", historyPrice);
    }
};

}  // namespace qm
