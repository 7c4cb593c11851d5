#pragma once

#include "core/battle/board.h"
#include "core/battle/fight_state.h"
#include "core/battle/fight_state_move.h"

namespace qm::battle {

class Fight;
struct FightArmyItem;

// A strike: melee by stepping halfway to a side neighbour and back, otherwise a projectile.
class FightStateAttack final : public FightState {
public:
    enum class AttackStep : int { Goto = 0, Back = 1, Shoot = 2 };

    FightStateAttack(Fight& fight, FightArmyItem& fighter, FightArmyItem& enemy);
    StateList Tick(float dt) override;
    AttackStep attackMove() const { return attackMove_; }

protected:
    StateList EndTick(StateList next) override;

private:
    void Strike();
    void RemoveDead();

    Fight& fight_;
    FightArmyItem* fighter_;  // none after it died
    FightArmyItem* enemy_;    // none after it died
    AttackStep attackMove_;
    float speedUnit_;
    float speedBound_;
    Vec2 backPos_;
    Vec2 startPos_;
    Vec2 endPos_;
    Vec2 projectile_;
    int loop_ = kFrameBudget;  // for the current phase
};

}  // namespace qm::battle
