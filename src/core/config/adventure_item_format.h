#pragma once

#include <string>
#include <vector>

#include "core/config/army_item_format.h"

namespace qm {

class Random;

// A possible spoil of a won battle: a random amount of one resource ("area" is land).
struct Gift {
    std::string key;
    std::string iconPath;
    float minNumber = 0;
    float maxNumber = 0;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("iconPath", iconPath);
        v("minNumber", minNumber);
        v("maxNumber", maxNumber);
    }
};

// A cell of the enemy's 5 by 5 board.
struct ArmyBoardItem {
    int index = 0;  // cell, row-major
    int id = -1;    // enemy troop type, -1 for an empty cell

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("id", id);
    }
};

// An expedition target.
struct AdventureItemFormat {
    int index = 0;
    int distance = 0;  // days of march
    std::string title;
    std::string description;
    std::vector<Gift> gifts;
    std::vector<ArmyBoardItem> armyList;
    int estimate = 0;  // the sentries' figure that RevertArmy appends; not in the tables

    // Appends the sentries' estimate of the enemy's total hit points, drawn once per run.
    // Every id of armyList must be -1 or a row of enemy.
    void RevertArmy(const std::vector<ArmyItemFormat>& enemy, Random& random);

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("distance", distance);
        v("title", title);
        v("description", description);
        v("gifts", gifts);
        v("armyList", armyList);
    }
};

}  // namespace qm
