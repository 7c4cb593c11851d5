/*
 * Runs a day's production: each output is worked out from the buildings, added to its store and to
 * the day's figure, then cut back to the store's limit. Iron is smelted before ore is mined, so
 * the order of the steps matters. Output lost to a full store still counts in the figures, because
 * Produce records it before Clamp cuts.
 */
#include "core/data/save_data.h"

namespace qm {

void SaveData::Clamp(const char* key, const char* limitKey) {
    float& amount = resource[key];
    const float limit = resource.get(limitKey);
    if (amount > limit) amount = limit;
}

void SaveData::Produce(const char* key, float amount) {
    resource[key] += amount;
    resourceProduct[key] += amount;
}

void SaveData::BuildingProduct() {
    ProduceFood();
    Clamp("bread", "breadMax");
    SmeltIron();
    Clamp("iron", "ironMax");

    woodProduct = EffectSum(kWoodProducers, kMainEffect);
    Produce("wood", woodProduct);
    Clamp("wood", "woodMax");

    stoneProduct = EffectSum(kStoneProducers, kMainEffect);
    Produce("stone", stoneProduct);
    Clamp("stone", "stoneMax");

    // No step here makes skin; its stock is only held to the limit.
    Clamp("skin", "skinMax");

    oreProduct = EffectSum(kOreProducers, kMainEffect);
    Produce("ore", oreProduct);
    Clamp("ore", "oreMax");

    EarnMoney();
    Clamp("money", "moneyMax");
}

// The fishery works in every season but autumn, the farms only in autumn.
void SaveData::ProduceFood() {
    const int season = time.get("season");
    fishProduct = 0;
    if (season != 2) {
        fishProduct = Effect(kFishery, kMainEffect);
        Produce("bread", fishProduct);
    }
    // Zeroed first, so outside autumn the figure reads 0 and not the last harvest.
    farmProduct = 0;
    if (season == 2) {
        farmProduct = EffectSum(kFarms, kMainEffect);
        Produce("bread", farmProduct);
    }
}

// Smelters use the ore held at the start of the day (mining comes after), and none works once
// the iron store is full.
void SaveData::SmeltIron() {
    ironProduct = 0;
    float& ore = resource["ore"];
    // Read once: iron is stored only after the loop, so a nearly full store stops no smelter and
    // Clamp drops the excess.
    const bool ironFull = resource.get("iron") >= resource.get("ironMax");
    for (const int k : kSmelters) {
        if (ironFull) break;
        if (building[static_cast<std::size_t>(k)] < 1) continue;
        const float need = Effect(k, kSmelterOreUsed);
        if (ore >= need) {
            ore -= need;
            ironProduct += Effect(k, kSmelterIronMade);
        } else if (ore > 0) {
            // A short smelter works in proportion: with 2 ore left, a need of 8 and 4 iron at full
            // work, it makes 2 / 8 * 4 = 1.
            ironProduct += ore / need * Effect(k, kSmelterIronMade);
            ore = 0;
        }
    }
    Produce("iron", ironProduct);
}

void SaveData::EarnMoney() {
    auto earn = [&](int type) {
        const float income = Effect(type, kMainEffect);
        Produce("money", income);
        moneyGot += income;
    };
    for (const int k : kTradeAndLodging)
        earn(k);
    earn(kIncomeBuilding);
}

}  // namespace qm
