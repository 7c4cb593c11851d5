/*
 * Walks a fighter along its route, at most one cell a frame, with a stepping function that strikes
 * use as well. Each Tick moves the picture first and updates the board only on arrival at a cell,
 * so occupancy and the fighter's own cell change together. The stamina and route left then decide
 * the next state.
 */
#include "core/battle/fight_state_move.h"

#include <cmath>

#include "core/battle/fight.h"
#include "core/util/format.h"
#include "core/util/log.h"

namespace qm::battle {

bool StepTowards(Vec2& pos, Vec2 goal, float speed, float dt, float tolerance, bool strict,
                 bool budgetSpent) {
    const Vec2 v = goal - pos;
    const float s2 = v.x * v.x + v.y * v.y;
    const float length = std::sqrt(s2);
    // A position already on the goal has no direction; the guard keeps zero out of the division.
    if (length > 0.00001f) pos = pos + v * (speed * dt / length);
    const bool arrived = (strict ? s2 < tolerance : s2 <= tolerance) || budgetSpent;
    if (arrived) pos = goal;
    return arrived;
}

// routeIndex_ is read from routeList_, declared before it, because route has been moved from. An
// empty route gives -1, so Tick skips the walking.
FightStateMove::FightStateMove(Fight& fight, FightArmyItem& fighter, std::vector<int> route)
    : FightState(StateList::Move),
      fight_(fight),
      fighter_(fighter),
      routeList_(std::move(route)),
      speedUnit_(fight.speedUnit),
      speedBound_(fight.speedBound),
      routeIndex_(static_cast<int>(routeList_.size()) - 1) {}

StateList FightStateMove::Tick(float dt) {
    loop_ -= 1;
    if (routeIndex_ >= 0) {
        const int target = routeList_[static_cast<std::size_t>(routeIndex_)];
        BattleBoard& board = fight_.board;
        fight_.view().MarkerMoved(target);
        const bool arrived =
            StepTowards(fighter_.position, board.cell(target).Position(), speedUnit_ * speedBound_,
                        dt, speedBound_ * 0.01f, false, loop_ <= 0);
        fight_.view().FighterMoved(fighter_);
        if (arrived) {
            // Freeing before taking leaves the cell occupied even if target is the one it stands
            // on.
            board.SetOccupied(fighter_.board, false);
            board.SetOccupied(target, true);
            fighter_.board = target;
            routeIndex_ -= 1;
            fighter_.power -= 1;
            if (log::IsEnabled(log::Level::Info)) {
                log::Info("战士体力剩余: " + ShortestText(fighter_.power));
            }
        }
    }
    // Tested before the route's end: 2 stamina over 2 cells ends the turn, while 3 leaves 1 and
    // leads to an attack.
    if (fighter_.power <= 0) {
        log::Info("无体力结束移动");
        return EndTick(StateList::Idle);
    }
    if (routeIndex_ < 0) {
        log::Info("移动结束，尚有体力，开始攻击");
        return EndTick(StateList::Attack);
    }
    return EndTick(StateList::Move);
}

StateList FightStateMove::EndTick(StateList next) {
    // Going on to Attack skips the refill here; that state does it when it ends.
    if (next == StateList::Idle) fighter_.power = fighter_.powerOrigin;
    return next;
}

}  // namespace qm::battle
