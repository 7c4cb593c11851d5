#pragma once

#include <vector>

#include "core/battle/board.h"
#include "core/battle/fight_state.h"

namespace qm::battle {

class Fight;
struct FightArmyItem;

inline constexpr int kFrameBudget = 1200;

// Moves pos towards goal by speed × dt. True when it has arrived: the squared distance before
// the move was within tolerance (at most, or below when strict), or the budget is spent; an
// arrived position is put exactly on the goal.
bool StepTowards(Vec2& pos, Vec2 goal, float speed, float dt, float tolerance, bool strict,
                 bool budgetSpent);

// A fighter walks its route cell by cell until the route ends (then it attacks) or its
// stamina does.
class FightStateMove final : public FightState {
public:
    FightStateMove(Fight& fight, FightArmyItem& fighter, std::vector<int> route);
    StateList Tick(float dt) override;

protected:
    StateList EndTick(StateList next) override;

private:
    Fight& fight_;
    FightArmyItem& fighter_;
    std::vector<int> routeList_;  // destination first
    float speedUnit_;
    float speedBound_;
    int loop_ = kFrameBudget;  // for the whole move, never refilled
    int routeIndex_;
};

}  // namespace qm::battle
