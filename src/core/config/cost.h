#pragma once

#include <string>

#include "core/util/ordered_map.h"

namespace qm {

// A price in each of the ten resources; the field names are the resource keys.
struct Cost {
    int money = 0;
    int bread = 0;
    int wood = 0;
    int stone = 0;
    int skin = 0;
    int ore = 0;
    int iron = 0;
    int steel = 0;
    int porcelain = 0;
    int point = 0;

    template <class V>
    void Fields(V& v) {
        v("money", money);
        v("bread", bread);
        v("wood", wood);
        v("stone", stone);
        v("skin", skin);
        v("ore", ore);
        v("iron", iron);
        v("steel", steel);
        v("porcelain", porcelain);
        v("point", point);
    }
};

using CostMap = OrderedMap<std::string, int>;

// All ten keys in field order, zeros included: the panels walk the map in this order.
CostMap CostToMap(const Cost& cost);

}  // namespace qm
