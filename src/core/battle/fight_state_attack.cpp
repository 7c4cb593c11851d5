/*
 * Plays one strike out over frames. The constructor measures the gap between the two fighters and
 * fixes the first phase, then Tick advances the fighter or the projectile until it arrives.
 * Arrival runs Strike and then RemoveDead, which clears the pointer of a fighter with no hit
 * points left, so later steps test the pointers before use. Leaving for Idle goes through EndTick,
 * which refills the attacker's stamina.
 */
#include "core/battle/fight_state_attack.h"

#include <cmath>

#include "core/battle/fight.h"
#include "core/util/log.h"
#include "core/util/random.h"

namespace qm::battle {
namespace {

float CellDistance(const BattleBoard& board, int a, int b) {
    const FightBoardItem& ca = board.cell(a);
    const FightBoardItem& cb = board.cell(b);
    const auto dx = static_cast<float>(ca.x - cb.x);
    const auto dy = static_cast<float>(ca.y - cb.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

FightStateAttack::FightStateAttack(Fight& fight, FightArmyItem& fighter, FightArmyItem& enemy)
    : FightState(StateList::Attack),
      fight_(fight),
      fighter_(&fighter),
      enemy_(&enemy),
      speedUnit_(fight.speedUnit),
      speedBound_(fight.speedBound) {
    const float d = CellDistance(fight.board, fighter.board, enemy.board);
    // Side neighbours are at distance 1, which gives 2 and passes; diagonal ones at about 1.41
    // give 2.41 and shoot.
    if (d + 1 < 2.05f) {
        // The two cells share a side.
        attackMove_ = AttackStep::Goto;
        backPos_ = startPos_ = fighter.position;
        endPos_ = startPos_ + (enemy.position - startPos_) * 0.5f;
    } else {
        attackMove_ = AttackStep::Shoot;
        projectile_ = fighter.position;
        // Points from the target to the shooter, opposite to the flight: a target straight along
        // +x gives an angle of pi.
        const Vec2 back = projectile_ - enemy.position;
        fight.view().ProjectileShown(projectile_, std::atan2(back.y, back.x));
        startPos_ = projectile_;
        endPos_ = enemy.position;
    }
}

StateList FightStateAttack::Tick(float dt) {
    // Counts down the frames of the phase. At 0 StepTowards reports arrival wherever the mover is,
    // so a phase cannot go on forever.
    loop_ -= 1;
    const float speed = speedUnit_ * speedBound_;
    // Compared with a squared distance: 0.01 at normal speed means within 0.1 units, 0.02 at
    // double speed about 0.14.
    const float tolerance = speedBound_ * 0.01f;
    BattleView& view = fight_.view();
    switch (attackMove_) {
        case AttackStep::Shoot: {
            const bool arrived =
                StepTowards(projectile_, endPos_, speed * 2.5f, dt, tolerance, true, loop_ <= 0);
            view.ProjectileMoved(projectile_);
            if (!arrived) return EndTick(StateList::Attack);
            view.ProjectileHidden();
            Strike();
            RemoveDead();
            return EndTick(StateList::Idle);
        }
        case AttackStep::Goto: {
            if (!fighter_) return EndTick(StateList::Idle);
            const bool arrived =
                StepTowards(fighter_->position, endPos_, speed, dt, tolerance, true, loop_ <= 0);
            view.FighterMoved(*fighter_);
            if (!arrived) return EndTick(StateList::Attack);
            // The way back needs its own budget: after a forced arrival the spent one would put
            // the fighter home at once.
            loop_ = kFrameBudget;
            Strike();
            RemoveDead();
            if (!fighter_) return EndTick(StateList::Idle);
            attackMove_ = AttackStep::Back;
            [[fallthrough]];  // on towards home in the same frame
        }
        case AttackStep::Back: {
            if (!fighter_) return EndTick(StateList::Idle);
            const bool arrived =
                StepTowards(fighter_->position, backPos_, speed, dt, tolerance, true, loop_ <= 0);
            view.FighterMoved(*fighter_);
            if (!arrived) return EndTick(StateList::Attack);
            log::Info("进攻结束");
            return EndTick(StateList::Idle);
        }
    }
    return EndTick(StateList::Idle);
}

void FightStateAttack::Strike() {
    if (!fighter_ || !enemy_) return;
    FightArmyItem& attacker = *fighter_;
    FightArmyItem& target = *enemy_;
    // Each side's leader strengthens its own fighters: the attacker's in attack and precision,
    // the target's in defence and evasion.
    const HeroBonus strikes = fight_.BonusOf(attacker.belong);
    const HeroBonus guards = fight_.BonusOf(target.belong);
    const float e = target.evasion * (1 + guards.evasion / 200);
    const float p = attacker.precise * (1 + strikes.precise / 200);
    // With e 10 and p 8, miss is 0.2 and a roll above 0.2 hits. Testing e > 0 keeps zero out of
    // the division.
    const float miss = e > 0 ? (e - p) / e : 0;
    Random& random = fight_.random();
    bool hit = false;
    if (e <= p) hit = random.Float(0, 1) > 0.01f;
    if (!hit) hit = random.Float(0, 1) > miss;
    float damage = 0;
    if (hit) {
        // Defence has diminishing returns: without leader bonuses, defence 100 gives d = 3, so a
        // quarter of the attack gets through and attack 40 deals 10.
        const float d = target.defence * (1 + guards.defence / 200) * 0.03f;
        damage = attacker.attack * (1 + strikes.attack / 200) * (1 - d / (d + 1));
    }
    // A miss comes through here too, with damage 0. hp may drop below zero, which is why
    // RemoveDead tests for <= 0.
    target.hp -= damage;
    target.barValue = target.hp;
    fight_.view().FighterStruck(target, damage);
}

void FightStateAttack::RemoveDead() {
    if (enemy_ && enemy_->hp <= 0) {
        fight_.RemoveFighter(*enemy_);
        enemy_ = nullptr;
    }
    if (fighter_ && fighter_->hp <= 0) {
        fight_.RemoveFighter(*fighter_);
        fighter_ = nullptr;
    }
}

StateList FightStateAttack::EndTick(StateList next) {
    if (next == StateList::Idle && fighter_) fighter_->power = fighter_->powerOrigin;
    return next;
}

}  // namespace qm::battle
