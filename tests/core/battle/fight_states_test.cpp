/*
 * Checks the two states of a fighter's turn, walking and attacking, by ticking them directly. Put
 * places a fighter on a cell from a troop row that most tests adjust beforehand, and Run then
 * ticks a state until it names a different one to follow. A move hands over to Attack or Idle, and
 * an attack hands over to Idle. Expected frame counts come from a speed of 0.95 cells a second at
 * 60 frames a second, less the tolerance at the goal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/battle/fight_state_attack.h"
#include "core/battle/fight_state_move.h"
#include "support/battle_world.h"
#include "support/case_name.h"

namespace qm::battle {
namespace {

using test::PrintTo;

class States : public ::testing::Test {
protected:
    FightArmyItem& Put(int x, int y, Belong side, const ArmyItemFormat& troop) {
        return fight.AddFighter(BattleBoard::IndexOf(x, y), side, 0, troop);
    }
    // A straight route north from (x, y), destination first.
    static std::vector<int> North(int x, int y, int cells) {
        // The next step stands last: North(5, 15, 3) gives (5, 12), (5, 13), (5, 14), since y
        // falls towards the north.
        std::vector<int> route;
        for (int i = cells; i >= 1; --i)
            route.push_back(BattleBoard::IndexOf(x, y - i));
        return route;
    }
    // Ticks until the state hands over; returns that state and counts the frames.
    StateList Run(FightState& state, float dt = 1.0f / 60, int* frames = nullptr) {
        // The cap keeps a state that does not finish from hanging the tests. In that case the
        // state's own value is returned and frames is left as it was.
        for (int i = 1; i <= 100000; ++i) {
            const StateList next = state.Tick(dt);
            if (next != state.GetState()) {
                if (frames) *frames = i;
                return next;
            }
        }
        return state.GetState();
    }

    test::BattleWorld w;
    Fight fight{w.city, w.config, w.host, w.view};
    ArmyItemFormat row = w.world.excel.army[0];
};

struct StaminaCase {
    const char* name;
    int power;
    int routeCells;
    int entered;
    StateList next;
};

class Stamina : public States, public ::testing::WithParamInterface<StaminaCase> {};

TEST_P(Stamina, LimitsTheCellsOfOneTurn) {
    const StaminaCase& c = GetParam();
    row.power = c.power;
    FightArmyItem& f = Put(5, 15, Belong::Player, row);
    const std::vector<int> route = North(5, 15, c.routeCells);
    FightStateMove move(fight, f, route);
    int frames = 0;
    EXPECT_EQ(Run(move, 1.0f / 60, &frames), c.next);
    const int at = BattleBoard::IndexOf(5, 15 - c.entered);
    EXPECT_EQ(f.board, at);
    EXPECT_TRUE(fight.board.Occupied(at));
    if (c.entered > 0) {
        EXPECT_FALSE(fight.board.Occupied(BattleBoard::IndexOf(5, 15)));
    }
    if (c.next == StateList::Idle) {
        EXPECT_FLOAT_EQ(f.power, static_cast<float>(c.power));  // refilled for its next turn
    }
    if (c.power == 0) {
        EXPECT_EQ(frames, 1);
    }
}

// Entering a cell costs one stamina. With 3, a route of 5 stops after 3 cells; a route of 2 leaves
// 1 over and goes on to attack; a route of 3 arrives with nothing left, so the turn ends without
// an attack.
INSTANTIATE_TEST_SUITE_P(
    Moves, Stamina,
    ::testing::Values(StaminaCase{"TiresBeforeTheRouteEnds", 3, 5, 3, StateList::Idle},
                      StaminaCase{"ArrivesAndAttacks", 3, 2, 2, StateList::Attack},
                      StaminaCase{"ArrivesSpent", 3, 3, 3, StateList::Idle},
                      StaminaCase{"NoStaminaNoStep", 0, 2, 0, StateList::Idle}),
    test::CaseName());

TEST_F(States, AMoveWalksAboutACellASecondAndMarksTheCellEntered) {
    row.power = 1;
    FightArmyItem& f = Put(5, 15, Belong::Player, row);
    FightStateMove move(fight, f, North(5, 15, 1));
    int frames = 0;
    Run(move, 1.0f / 60, &frames);
    // 0.95 cells a second, arriving within 0.1 of the goal: 0.9 / 0.95 s.
    EXPECT_NEAR(frames, 0.9 / 0.95 * 60, 2);
    // Arriving within the tolerance still puts the fighter exactly on the cell, so small errors do
    // not add up from step to step.
    EXPECT_EQ(f.position, fight.board.cell(BattleBoard::IndexOf(5, 14)).Position());
}

// The budget belongs to the whole move, not to one step. Once it is spent at the first cell, the
// next two ticks finish one cell each, so a fighter that cannot near its goal still completes its
// route.
TEST_F(States, TheFrameBudgetOfAMoveEndsEachStepOnceSpent) {
    row.power = 10;
    FightArmyItem& f = Put(5, 15, Belong::Player, row);
    FightStateMove move(fight, f, North(5, 15, 3));
    // With no time passing the fighter never nears its goal: only the budget moves it.
    for (int frame = 1; frame < kFrameBudget; ++frame)
        ASSERT_EQ(move.Tick(0), StateList::Move);
    EXPECT_EQ(f.board, BattleBoard::IndexOf(5, 15));
    EXPECT_EQ(move.Tick(0), StateList::Move);
    EXPECT_EQ(f.board, BattleBoard::IndexOf(5, 14));
    EXPECT_EQ(move.Tick(0), StateList::Move);
    EXPECT_EQ(move.Tick(0), StateList::Attack);
    EXPECT_EQ(f.board, BattleBoard::IndexOf(5, 12));
}

TEST_F(States, DoubleSpeedDoublesTheArrivalTolerance) {
    Vec2 p{0, 0};
    // 0.012 squared: inside 0.02, outside 0.01.
    const Vec2 goal{0.1095f, 0};
    EXPECT_FALSE(StepTowards(p, goal, 0, 1, 1 * 0.01f, false, false));
    EXPECT_TRUE(StepTowards(p, goal, 0, 1, 2 * 0.01f, false, false));
    EXPECT_EQ(p, goal);
}

struct ReachCase {
    const char* name;
    int dx, dy;
    int range;
    FightStateAttack::AttackStep step;
};

class AttackKind : public States, public ::testing::WithParamInterface<ReachCase> {};

// The kind follows from position and not from range: an archer of range 4 beside its target walks
// up to it, while a fighter of range 1 at a corner shoots. The constructor settles it, as it is
// read here before any tick.
TEST_P(AttackKind, IsMeleeOnlyAcrossASide) {
    const ReachCase& c = GetParam();
    row.range = c.range;
    FightArmyItem& a = Put(5, 10, Belong::Player, row);
    FightArmyItem& t = Put(5 + c.dx, 10 + c.dy, Belong::Enemy, row);
    FightStateAttack attack(fight, a, t);
    EXPECT_EQ(attack.attackMove(), c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, AttackKind,
    ::testing::Values(ReachCase{"SideMelee", 0, -1, 1, FightStateAttack::AttackStep::Goto},
                      ReachCase{"SideArcher", 1, 0, 4, FightStateAttack::AttackStep::Goto},
                      ReachCase{"CornerMelee", 1, 1, 1, FightStateAttack::AttackStep::Shoot},
                      ReachCase{"FarArcher", 0, -3, 4, FightStateAttack::AttackStep::Shoot}),
    test::CaseName());

TEST_F(States, AMeleeBlowLandsHalfwayAndTheAttackerWalksBack) {
    row.evasion = 0;
    row.precise = 0;
    FightArmyItem& a = Put(5, 10, Belong::Player, row);
    FightArmyItem& t = Put(5, 9, Belong::Enemy, row);
    const Vec2 home = a.position;
    w.world.random.floats = {0.5f};  // hits
    FightStateAttack attack(fight, a, t);
    int frames = 0;
    EXPECT_EQ(Run(attack, 1.0f / 60, &frames), StateList::Idle);
    EXPECT_EQ(a.position, home);
    EXPECT_LT(t.hp, t.hpOrigin);
    // Out half a cell and back, less the tolerance each way, at 0.95 cells a second.
    EXPECT_NEAR(frames, 2 * (0.5 - 0.1) / 0.95 * 60, 3);
}

TEST_F(States, AProjectileFliesTwoAndAHalfTimesAsFast) {
    row.range = 4;
    row.evasion = 0;
    row.precise = 0;
    FightArmyItem& a = Put(5, 10, Belong::Player, row);
    FightArmyItem& t = Put(5, 7, Belong::Enemy, row);
    w.world.random.floats = {0.5f};
    FightStateAttack attack(fight, a, t);
    int frames = 0;
    EXPECT_EQ(Run(attack, 1.0f / 60, &frames), StateList::Idle);
    // The flight covers 2.9 cells at 2.375 cells a second, which takes about 73 frames.
    EXPECT_NEAR(frames, (3 - 0.1) / (0.95 * 2.5) * 60, 2);
    EXPECT_LT(t.hp, t.hpOrigin);
    EXPECT_EQ(a.position, fight.board.cell(a.board).Position());  // the shooter stays
}

struct HitCase {
    const char* name;
    float evasion, precise;
    std::vector<float> draws;
    bool hits;
    std::size_t drawsUsed;
};

class HitRule : public States, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitRule, FollowsEvasionAndPrecision) {
    const HitCase& c = GetParam();
    FightArmyItem& a = Put(5, 10, Belong::Player, row);
    FightArmyItem& t = Put(5, 8, Belong::Enemy, row);  // ranged: one strike at arrival
    a.precise = c.precise;
    t.evasion = c.evasion;
    fight.enemyHero = Hero{};  // no bonuses on either side
    w.world.random.floats = c.draws;
    w.world.random.Forget();
    FightStateAttack attack(fight, a, t);
    Run(attack);
    EXPECT_EQ(t.hp < t.hpOrigin, c.hits);
    EXPECT_EQ(w.world.random.floatRanges.size(), c.drawsUsed);
}

// With evasion and precision equal, a low first draw gets a second chance that fails only at the
// very bottom: 0.01 then 0.3 hits, 0.01 then 0.0 misses. With evasion 40 over precision 10 a
// single draw decides, and the limit lies between 0.7 and 0.76.
INSTANTIATE_TEST_SUITE_P(
    Blows, HitRule,
    ::testing::Values(HitCase{"NoEvasionNoPrecisionHits", 0, 0, {0.5f}, true, 1},
                      HitCase{"FirstDrawFailsSecondAboveZeroHits", 0, 0, {0.01f, 0.3f}, true, 2},
                      HitCase{"OnlyBothDrawsAtTheBottomMiss", 0, 0, {0.01f, 0.0f}, false, 2},
                      HitCase{"EvasionAbovePrecisionDrawsOnce", 40, 10, {0.7f}, false, 1},
                      HitCase{"AboveTheMissChanceHits", 40, 10, {0.76f}, true, 1}),
    test::CaseName());

TEST_F(States, DamageFollowsAttackAndDefence) {
    row.attack = 10;
    row.defence = 10;
    row.evasion = 0;
    row.precise = 0;
    FightArmyItem& a = Put(5, 10, Belong::Player, row);
    FightArmyItem& t = Put(5, 8, Belong::Enemy, row);
    fight.enemyHero = Hero{};
    w.world.random.floats = {0.5f};
    FightStateAttack attack(fight, a, t);
    Run(attack);
    // Defence 10 × 0.03 gives 0.3, and 0.3 / 1.3 of the blow, about 23%, is held off. In this form
    // more defence weakens a blow but does not stop it entirely.
    EXPECT_NEAR(t.hpOrigin - t.hp, 10 * (1 - 0.3 / 1.3), 1e-4);  // ≈ 7.69
}

TEST_F(States, EachLeaderStrengthensOnlyItsOwnSide) {
    row.attack = 10;
    row.defence = 10;
    row.evasion = 0;
    row.precise = 0;
    w.Squad(0, 0);
    w.Enemies({{0, 0}});
    Hero* leader = w.Leader();
    leader->attack = 100;   // the player's fighters strike 1.5 times as hard
    leader->defence = 200;  // and defend twice as well
    fight.Start();
    fight.enemyHero = Hero{};
    FightArmyItem& mine = Put(5, 10, Belong::Player, row);
    FightArmyItem& theirs = Put(5, 8, Belong::Enemy, row);
    const float plain = 10 * (1 - 0.3f / 1.3f);
    w.world.random.floats = {0.5f, 0.5f};
    {
        FightStateAttack attack(fight, mine, theirs);
        Run(attack);
    }
    EXPECT_NEAR(theirs.hpOrigin - theirs.hp, 1.5f * plain, 1e-3);
    {
        FightStateAttack attack(fight, theirs, mine);
        Run(attack);
    }
    // The roles are swapped now: the leader's 200 doubles the defence of 10, giving 0.6, so the
    // blow of 10 falls to 10 / 1.6 = 6.25. The attacker is an enemy and gains nothing from the
    // leader's attack.
    const float d = 10 * 2 * 0.03f;
    EXPECT_NEAR(mine.hpOrigin - mine.hp, 10 * (1 - d / (d + 1)), 1e-3);
}

TEST_F(States, AKilledTargetLeavesBeforeTheAttackerWalksBack) {
    row.evasion = 0;
    row.precise = 0;
    FightArmyItem& a = Put(5, 10, Belong::Player, row);
    FightArmyItem& t = Put(5, 9, Belong::Enemy, row);
    t.hp = 0.5f;
    w.world.random.floats = {0.5f};
    FightStateAttack attack(fight, a, t);
    StateList next = StateList::Attack;
    // Stops as soon as the step is no longer Goto, when the blow has landed and the walk back is
    // still to come.
    while (next == StateList::Attack && attack.attackMove() == FightStateAttack::AttackStep::Goto) {
        next = attack.Tick(1.0f / 60);
    }
    // t is read after the kill, so a fallen fighter must stay in memory once it has left the board
    // and the list.
    EXPECT_FALSE(t.alive);
    EXPECT_FALSE(fight.board.Occupied(BattleBoard::IndexOf(5, 9)));
    EXPECT_EQ(fight.armyList, (std::vector<FightArmyItem*>{&a}));
    EXPECT_EQ(Run(attack), StateList::Idle);
}

}  // namespace
}  // namespace qm::battle
