#include "core/data/save_data.h"
#include "core/util/numbers.h"

namespace qm {

float SaveData::Effect(int type, int slot) const {
    const auto& row = buildData()[static_cast<std::size_t>(type)];
    return row.effect[static_cast<std::size_t>(slot)] *
           static_cast<float>(building[static_cast<std::size_t>(type)]);
}

void SaveData::BuildingRefresh() {
    int troops = 0;
    for (int n : armyActive)
        troops = SaturatingAdd(troops, n);
    for (int n : armyInactive)
        troops = SaturatingAdd(troops, n);

    abortionAid = Effect(5, 0) + Effect(6, 0);

    // Places are whole: each type's total is truncated on its own.
    int places = resourceDefaultMax.get("shelter");
    for (int k = 0; k <= 4; ++k)
        places = SaturatingAdd(places, TruncateToInt(Effect(k, 0)));
    shelter = places;

    int soldierPlaces = SaturatingAdd(resourceDefaultMax.get("armyShelter"), -troops);
    for (int k : {39, 40})
        soldierPlaces = SaturatingAdd(soldierPlaces, TruncateToInt(Effect(k, 0)));
    armyShelter = soldierPlaces;

    auto base = [&](const char* key) { return static_cast<float>(resourceDefaultMax.get(key)); };
    float breadMax = base("bread");
    for (int k = 0; k <= 4; ++k)
        breadMax += Effect(k, 1);
    for (int k = 12; k <= 14; ++k)
        breadMax += Effect(k, 0);
    resource["breadMax"] = breadMax;
    resource["moneyMax"] = base("money") + Effect(44, 0);
    resource["woodMax"] = base("wood") + Effect(19, 0) + Effect(20, 0) + Effect(21, 0);
    resource["stoneMax"] = base("stone") + Effect(25, 0) + Effect(26, 0) + Effect(27, 0);
    resource["oreMax"] = base("ore") + Effect(31, 0) + Effect(32, 0) + Effect(33, 0);
    resource["ironMax"] = base("iron") + Effect(37, 0);
    resource["skinMax"] = base("skin") + Effect(38, 0);

    vagrantBuilding = Effect(41, 1) / 100 + Effect(42, 1) / 100 + Effect(43, 1) / 100;
}

}  // namespace qm

namespace qm {
namespace {

// Pays a day's cost from a store; what the store cannot cover is forgiven, and the day's
// figure then shows what was actually paid.
void Pay(float& store, float& cost) {
    if (store - cost < 0) {
        cost = store;
        store = 0;
    } else {
        store -= cost;
    }
}

}  // namespace

void SaveData::BuildingConsumeRefresh() {
    for (const BuildingItemFormat& row : buildData()) {
        moneyBuildConsume +=
            row.moneyConsume * static_cast<float>(building[static_cast<std::size_t>(row.index)]);
    }
    Pay(resource["money"], moneyBuildConsume);
}

void SaveData::ArmyConsumeRefresh() {
    for (const ArmyItemFormat& row : armyData()) {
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
