/*
 * Turns building counts into the city's limits, then charges the day's upkeep. NewDay calls
 * BuildingRefresh first, then the upkeep of buildings, then that of the army, so a short treasury
 * fails the soldiers before the buildings. The limits are rebuilt from the defaults on each call,
 * while the upkeep figures are added to and rely on NewDay having zeroed them.
 */
#include "core/data/save_data.h"
#include "core/util/numbers.h"

namespace qm {

// Grows linearly with the count: 3 buildings with an effect of 20 give 60. The type indexes both
// the table and the counters unchecked, so it must be valid in both.
float SaveData::Effect(int type, int slot) const {
    const auto& row = buildData()[static_cast<std::size_t>(type)];
    return row.effect[static_cast<std::size_t>(slot)] *
           static_cast<float>(building[static_cast<std::size_t>(type)]);
}

float SaveData::AddEffects(float start, TypeRange types, int slot) const {
    float sum = start;
    for (const int k : types)
        sum += Effect(k, slot);
    return sum;
}

// Starts from the first type's own effect instead of 0, so the range must hold at least one type.
float SaveData::EffectSum(TypeRange types, int slot) const {
    return AddEffects(Effect(types.first, slot), types.Rest(), slot);
}

// Can be repeated freely: each result is assigned from the defaults and the current counts, not
// added to the last one.
void SaveData::BuildingRefresh() {
    int troops = 0;
    for (int n : armyActive)
        troops = SaturatingAdd(troops, n);
    for (int n : armyInactive)
        troops = SaturatingAdd(troops, n);

    abortionAid = EffectSum(kChildCare, kMainEffect);

    // Places are whole: each type's total is truncated on its own.
    int places = resourceDefaultMax.get("shelter");
    // Two types worth 2.5 places each add 4 here, not 5.
    for (const int k : kDwellings)
        places = SaturatingAdd(places, TruncateToInt(Effect(k, kMainEffect)));
    shelter = places;

    // These are the places still free, so troops both in the team and at home are taken off first.
    // The result drops below zero when they outnumber the places: 100 by default, 130 soldiers and
    // 20 from garrisons leave -10.
    int soldierPlaces = SaturatingSub(resourceDefaultMax.get("armyShelter"), troops);
    for (const int k : kGarrisons)
        soldierPlaces = SaturatingAdd(soldierPlaces, TruncateToInt(Effect(k, kMainEffect)));
    armyShelter = soldierPlaces;

    auto base = [&](const char* key) { return static_cast<float>(resourceDefaultMax.get(key)); };
    // Dwellings store food too, through an effect slot of their own, beside the places they give
    // in the main slot.
    const float breadMax = AddEffects(base("bread"), kDwellings, kDwellingFoodStorage);
    resource["breadMax"] = AddEffects(breadMax, kFoodStores, kMainEffect);
    resource["moneyMax"] = base("money") + Effect(kTreasury, kMainEffect);
    resource["woodMax"] = AddEffects(base("wood"), kWoodStores, kMainEffect);
    resource["stoneMax"] = AddEffects(base("stone"), kStoneStores, kMainEffect);
    resource["oreMax"] = AddEffects(base("ore"), kOreStores, kMainEffect);
    resource["ironMax"] = base("iron") + Effect(kIronStore, kMainEffect);
    resource["skinMax"] = base("skin") + Effect(kLeatherStore, kMainEffect);

    // Each type's attraction is taken in hundredths before they are added.
    const auto hundredths = [&](int k) { return Effect(k, kVagrantAttraction) / 100; };
    vagrantBuilding = hundredths(kTradeAndLodging.first);
    for (const int k : kTradeAndLodging.Rest())
        vagrantBuilding += hundredths(k);
}

}  // namespace qm

namespace qm {
namespace {

// Pays a day's cost from a store; what the store cannot cover is forgiven, and the day's
// figure then shows what was actually paid.
void Pay(float& store, float& cost) {
    // With 30 in store and a cost of 50, the store ends at 0 and the cost is rewritten to 30; no
    // debt is carried to the next day.
    if (store - cost < 0) {
        cost = store;
        store = 0;
    } else {
        store -= cost;
    }
}

}  // namespace

// A second call on the same day would charge the first sum again, because the figure is added to
// and then paid whole.
void SaveData::BuildingConsumeRefresh() {
    for (const BuildingItemFormat& row : buildData()) {
        moneyBuildConsume +=
            row.moneyConsume * static_cast<float>(building[static_cast<std::size_t>(row.index)]);
    }
    Pay(resource["money"], moneyBuildConsume);
}

void SaveData::ArmyConsumeRefresh() {
    for (const ArmyItemFormat& row : armyData()) {
        // The counters are found by the row's own index, not by its position in the table.
        const auto i = static_cast<std::size_t>(row.index);
        moneyArmyConsume += row.moneyConsume * static_cast<float>(armyActive[i]);
        moneyArmyConsume += row.moneyConsume * static_cast<float>(armyInactive[i]);
    }
    Pay(resource["money"], moneyArmyConsume);
    for (const ArmyItemFormat& row : armyData()) {
        const auto i = static_cast<std::size_t>(row.index);
        breadArmyConsume += row.breadConsume * static_cast<float>(armyActive[i]);
        breadArmyConsume += row.breadConsume * static_cast<float>(armyInactive[i]);
    }
    Pay(resource["bread"], breadArmyConsume);
}

}  // namespace qm
