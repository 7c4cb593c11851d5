#pragma once

#include <string>
#include <vector>

#include "core/config/cost.h"

namespace qm {

// One building type of the tables.
struct BuildingItemFormat {
    int index = 0;     // type number; also the position of its counter in SaveData::building
    int category = 0;  // construction tab 0..3; other values are in no tab
    int sequence = 0;
    std::string title;
    std::string description;
    std::string path;  // picture, resolved by the interface
    CostMap cost;      // derived from iCost
    Cost iCost;
    std::vector<float> effect;  // meaning depends on the type (fixed roles)
    int areaOccupy = 0;
    int humanOccupy = 0;
    float moneyConsume = 0;  // upkeep per building per day
    int limit = 0;

    void RevertCost() { cost = CostToMap(iCost); }

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("category", category);
        v("sequence", sequence);
        v("title", title);
        v("description", description);
        v("path", path);
        v("iCost", iCost);
        v("effect", effect);
        v("areaOccupy", areaOccupy);
        v("humanOccupy", humanOccupy);
        v("moneyConsume", moneyConsume);
        v("limit", limit);
    }
};

}  // namespace qm
