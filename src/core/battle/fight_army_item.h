#pragma once

#include <string>

#include "core/battle/board.h"

namespace qm {
struct ArmyItemFormat;
}

namespace qm::battle {

enum class Belong : int { Player = 0, Enemy = 1, Ally = 2 };

// One fighter on the board.
struct FightArmyItem {
    int uid = 0;    // unique within the battle, in order of creation
    int board = 0;  // the cell it stands on
    Belong belong = Belong::Player;
    int id = 0;  // row of the player's or the enemy's troop table
    float attack = 0;
    float defence = 0;
    float evasion = 0;
    float precise = 0;
    float range = 0;
    float power = 0;  // stamina left in the current move, in cells
    float powerOrigin = 0;
    float speed = 0;  // orders the turns
    float hp = 0;
    float hpOrigin = 0;
    std::string path;    // the troop's picture, for the viewer
    int barMax = 0;      // the hit point bar's maximum: hp rounded up
    float barValue = 0;  // what the bar shows
    Vec2 position;       // world position of its picture
    bool alive = true;   // false once it has left the board

    // Takes the battle values from a troop row; the bar first shows maxHp.
    void ResetFighter(const std::string& picture, float maxHp, const ArmyItemFormat& config);
};

}  // namespace qm::battle
