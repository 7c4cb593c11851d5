#include "core/data/save_data.h"

namespace qm {

void SaveData::Clamp(const char* key, const char* limitKey) {
    float& amount = resource[key];
    const float limit = resource.get(limitKey);
    if (amount > limit) amount = limit;
}

void SaveData::BuildingProduct() {
    const int season = time.get("season");
    auto produce = [&](const char* key, float amount) {
        resource[key] += amount;
        resourceProduct[key] += amount;
    };

    // The fishery works in every season but autumn, the farms only in autumn.
    fishProduct = 0;
    if (season != 2) {
        fishProduct = Effect(7, 0);
        produce("bread", fishProduct);
    }
    farmProduct = 0;
    if (season == 2) {
        farmProduct = Effect(8, 0) + Effect(9, 0) + Effect(10, 0) + Effect(11, 0);
        produce("bread", farmProduct);
    }
    Clamp("bread", "breadMax");

    // Smelters use the ore held at the start of the day (mining comes after), and none
    // works once the iron store is full.
    ironProduct = 0;
    float& ore = resource["ore"];
    const bool ironFull = resource.get("iron") >= resource.get("ironMax");
    for (int k = 34; k <= 36 && !ironFull; ++k) {
        if (building[static_cast<std::size_t>(k)] < 1) continue;
        const float need = Effect(k, 0);
        if (ore >= need) {
            ore -= need;
            ironProduct += Effect(k, 1);
        } else if (ore > 0) {
            ironProduct += ore / need * Effect(k, 1);
            ore = 0;
        }
    }
    produce("iron", ironProduct);
    Clamp("iron", "ironMax");

    woodProduct = Effect(15, 0) + Effect(16, 0) + Effect(17, 0) + Effect(18, 0);
    produce("wood", woodProduct);
    Clamp("wood", "woodMax");

    stoneProduct = Effect(22, 0) + Effect(23, 0) + Effect(24, 0);
    produce("stone", stoneProduct);
    Clamp("stone", "stoneMax");

    Clamp("skin", "skinMax");

    oreProduct = Effect(28, 0) + Effect(29, 0) + Effect(30, 0);
    produce("ore", oreProduct);
    Clamp("ore", "oreMax");

    for (int k : {41, 42, 43, 46}) {
        const float income = Effect(k, 0);
        produce("money", income);
        moneyGot += income;
    }
    Clamp("money", "moneyMax");
}

}  // namespace qm
