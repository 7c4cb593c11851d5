#pragma once

#include <functional>
#include <string_view>

#include "core/battle/board.h"

namespace qm::battle {

struct FightArmyItem;

// What a battle asks of the game around it: music and sounds, the rewarded video, and the
// way back to the city.
class BattleHost {
public:
    virtual ~BattleHost() = default;
    virtual void PlayMusicByScene(std::string_view scene) = 0;
    virtual void StopMusic() = 0;
    virtual void PlaySoundByScene(std::string_view name) = 0;
    // Shows a rewarded video; watched runs only when it was watched to the end.
    virtual void PlayRewardAd(std::function<void()> watched) = 0;
    virtual void LoadScene(std::string_view name) = 0;
};

// What a battle tells whoever draws it. The model moves the positions; a viewer only shows
// them. Every call has a default that ignores it.
class BattleView {
public:
    virtual ~BattleView() = default;
    virtual void FighterPlaced(const FightArmyItem&) {}
    virtual void FighterMoved(const FightArmyItem&) {}
    // A blow landed (damage 0 for a miss); the target's hit points are already lowered.
    virtual void FighterStruck(const FightArmyItem& /*target*/, float /*damage*/) {}
    virtual void FighterRemoved(const FightArmyItem&) {}
    // The projectile appears at a position, turned so that its right-hand axis points from the
    // target back to the shooter (angle in radians).
    virtual void ProjectileShown(Vec2 /*position*/, float /*angle*/) {}
    virtual void ProjectileMoved(Vec2 /*position*/) {}
    virtual void ProjectileHidden() {}
    // The marker stands on the cell being entered.
    virtual void MarkerMoved(int /*cell*/) {}
    // The battle is over; the board gives way to the spoils box.
    virtual void SpoilsDealt() {}
};

}  // namespace qm::battle
