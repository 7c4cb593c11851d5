#pragma once

#include <string>

#include "core/config/cost.h"

namespace qm {

// One troop type: the player's (army) or the enemy's (enemy).
struct ArmyItemFormat {
    int index = 0;  // type number; position of its counters in armyInactive / armyActive
    int sequence = 0;
    std::string title;
    std::string description;
    std::string path;
    CostMap cost;  // derived from iCost for the player's troops; empty for enemies
    Cost iCost;
    int attack = 0;
    int defence = 0;
    int range = 0;
    int power = 0;
    int speed = 0;
    int evasion = 0;
    int precise = 0;
    int hp = 0;
    float moneyConsume = 0;  // upkeep per soldier per day
    float breadConsume = 0;  // food per soldier per day

    void RevertCost(bool isEnemy) {
        if (!isEnemy) cost = CostToMap(iCost);
    }

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("sequence", sequence);
        v("title", title);
        v("description", description);
        v("path", path);
        v("iCost", iCost);
        v("attack", attack);
        v("defence", defence);
        v("range", range);
        v("power", power);
        v("speed", speed);
        v("evasion", evasion);
        v("precise", precise);
        v("hp", hp);
        v("moneyConsume", moneyConsume);
        v("breadConsume", breadConsume);
    }
};

}  // namespace qm
