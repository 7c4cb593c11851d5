/*
 * Checks Fight at two levels. Some tests fill the squad and enemy boards and call Start, which
 * builds the fighters, sorts them into turn order and picks the first. Others place fighters with
 * AddFighter and call a single step, so armyList keeps the order of adding and each pick can be
 * worked out by hand. Start reads the tables and the leader slot, so a test has to change those
 * before calling it.
 */
#include <gtest/gtest.h>

#include "core/battle/fight.h"
#include "support/battle_world.h"

namespace qm::battle {
namespace {

class Battle : public ::testing::Test {
protected:
    // Has to stay above fight: members are built in order of declaration, and fight's constructor
    // takes parts of w.
    test::BattleWorld w;
    Fight fight{w.city, w.config, w.host, w.view};

    std::vector<int> Uids() const {
        std::vector<int> out;
        for (const FightArmyItem* f : fight.armyList)
            out.push_back(f->uid);
        return out;
    }
};

// Squad and Enemies take a cell and a row number. Row -1 marks an empty cell, so these four
// entries make three fighters, with uids given to the squad first.
TEST_F(Battle, BothBoardsLandOnTheirSidesOfTheGrid) {
    w.Squad(0, 0);
    w.Squad(24, 1);
    w.Enemies({{24, 2}, {7, -1}});
    fight.Start();
    ASSERT_EQ(fight.armyList.size(), 3u);
    std::vector<std::pair<int, Belong>> placed;
    // The list is in turn order by now, so fighters are looked up by uid to compare them in order
    // of creation.
    for (int uid = 0; uid < 3; ++uid) {
        for (const FightArmyItem* f : fight.armyList) {
            if (f->uid == uid) placed.emplace_back(f->board, f->belong);
        }
    }
    // Team cell 0 → battle cell 135 (6,14), team cell 24 → 179 (10,18), enemy cell 24 → 44.
    EXPECT_EQ(placed, (std::vector<std::pair<int, Belong>>{
                          {135, Belong::Player}, {179, Belong::Player}, {44, Belong::Enemy}}));
    // Cells run ten to a row from (1,1): 135 is 13 full rows and 5 more, so x = 6 and y = 14.
    EXPECT_EQ(fight.board.cell(135).point(), "6,14");
    EXPECT_EQ(fight.board.cell(44).point(), "5,5");
    for (int cell : {135, 179, 44})
        EXPECT_TRUE(fight.board.Occupied(cell));
    EXPECT_TRUE(w.world.host.pause);  // no game day passes during a battle
    EXPECT_EQ(w.host.calls[0], "music Fight");
    EXPECT_EQ(w.host.calls[1], "sound FightStart");
    EXPECT_EQ(fight.hero, w.Leader());
    EXPECT_EQ(fight.enemyHero.id, 0);
    EXPECT_FALSE(fight.isGameOver);
}

TEST_F(Battle, FightersTakeTheirRowsValues) {
    w.Squad(0, 1);
    w.Enemies({{0, 2}});
    fight.Start();
    const FightArmyItem* player = nullptr;
    for (const FightArmyItem* f : fight.armyList) {
        if (f->belong == Belong::Player) player = f;
    }
    ASSERT_NE(player, nullptr);
    const FightArmyItem& archer = *player;
    const ArmyItemFormat& row = w.world.excel.army[1];
    EXPECT_FLOAT_EQ(archer.range, static_cast<float>(row.range));
    EXPECT_FLOAT_EQ(archer.hp, static_cast<float>(row.hp));
    EXPECT_FLOAT_EQ(archer.hpOrigin, static_cast<float>(row.hp));
    EXPECT_FLOAT_EQ(archer.powerOrigin, static_cast<float>(row.power));
    EXPECT_EQ(archer.barMax, row.hp);
    EXPECT_EQ(archer.path, row.path);
}

TEST_F(Battle, TurnsRunFromSlowestToFastestAsTheGapsSortThem) {
    GlobalExcel& e = w.world.excel;
    e.army[0].speed = 5;
    e.army[1].speed = 3;
    e.enemy[0].speed = 5;
    e.enemy[1].speed = 1;
    w.Squad(0, 0);                // uid 0, speed 5
    w.Squad(1, 1);                // uid 1, speed 3
    w.Enemies({{0, 0}, {1, 1}});  // uids 2 (5) and 3 (1)
    // By uid the speeds are 5, 3, 5, 1. Gap 2 swaps only the 3 and the 1, giving uids 0, 3, 2, 1.
    // Gap 1 then brings uid 3 to the front and moves uid 1 past both fives, which keep their order
    // because equal speeds are not swapped.
    fight.Start();
    // Gaps 2 then 1 put the two fives in this order.
    EXPECT_EQ(Uids(), (std::vector<int>{3, 1, 0, 2}));
    // activeArmy is raised before use: the first pick is the one at position 1, speed 3.
    ASSERT_NE(fight.fighter, nullptr);
    EXPECT_FLOAT_EQ(fight.fighter->speed, 3);
}

TEST_F(Battle, ALoneFighterIsPickedAtPositionZero) {
    FightArmyItem& only = fight.AddFighter(0, Belong::Player, 0, w.world.excel.army[0]);
    EXPECT_EQ(fight.GetNextFighter(), &only);
    EXPECT_EQ(fight.activeArmy, 0);
}

TEST_F(Battle, ADeathBeforeThePickPassesOverTheNextFighter) {
    const ArmyItemFormat& row = w.world.excel.army[0];
    FightArmyItem& a = fight.AddFighter(0, Belong::Player, 0, row);
    FightArmyItem& b = fight.AddFighter(1, Belong::Player, 0, row);
    fight.AddFighter(2, Belong::Player, 0, row);
    FightArmyItem& d = fight.AddFighter(3, Belong::Player, 0, row);
    fight.activeArmy = 2;  // C acted last
    // B, C and D move down to positions 0 to 2 while activeArmy stays 2. Raising it gives 3, which
    // wraps to 0 and picks B; the call after that reaches C.
    fight.RemoveFighter(a);
    EXPECT_FALSE(fight.board.Occupied(0));
    EXPECT_EQ(fight.armyList.size(), 3u);
    EXPECT_EQ(fight.GetNextFighter(), &b);  // not D
    EXPECT_NE(fight.GetNextFighter(), &d);
}

TEST_F(Battle, TheNearestOpponentEarliestInTurnOrderIsTheTarget) {
    const ArmyItemFormat& row = w.world.excel.army[0];
    FightArmyItem& me = fight.AddFighter(BattleBoard::IndexOf(5, 10), Belong::Player, 0, row);
    fight.AddFighter(BattleBoard::IndexOf(5, 14), Belong::Player, 0, row);  // a friend is nearer
    fight.AddFighter(BattleBoard::IndexOf(1, 1), Belong::Enemy, 0, row);
    // This enemy is 10 - 7 = 3 away and the next one 8 - 5 = 3, so the tie goes to the earlier in
    // armyList. The enemy at (1,1) is earlier still but 4 + 9 = 13 away: order counts only between
    // equal distances.
    FightArmyItem& first = fight.AddFighter(BattleBoard::IndexOf(5, 7), Belong::Enemy, 0, row);
    fight.AddFighter(BattleBoard::IndexOf(8, 10), Belong::Enemy, 0, row);  // also 3 away
    EXPECT_EQ(fight.GetNextTarget(me), &first);
}

TEST_F(Battle, AnIdleStepWithNothingToDoStopsAfterTwoHundredPicks) {
    const ArmyItemFormat& row = w.world.excel.army[0];  // range 1
    // A player walled into the corner and an enemy far away: neither can reach the other.
    fight.AddFighter(BattleBoard::IndexOf(1, 1), Belong::Player, 0, row);
    fight.board.SetOccupied(BattleBoard::IndexOf(2, 1), true);
    fight.board.SetOccupied(BattleBoard::IndexOf(1, 2), true);
    fight.AddFighter(BattleBoard::IndexOf(9, 17), Belong::Enemy, 0, row);
    fight.AddFighter(BattleBoard::IndexOf(10, 18), Belong::Enemy, 0, row);
    test::LogCapture log;
    // The limit keeps a stalemate from looping forever inside one tick. Starting at position 0,
    // 200 picks are 66 rounds of three and 2 more.
    EXPECT_EQ(fight.IdleTick(), StateList::Exit);
    EXPECT_TRUE(log.Contains(log::Level::Error, "Error!"));
    EXPECT_EQ(fight.activeArmy, 200 % 3);
    EXPECT_TRUE(w.world.dialogs.popups.empty());  // the battle goes on
}

TEST_F(Battle, AnIdleStepThatFindsNothingWaitsAndTriesAgainWithoutReplayingTheAction) {
    const ArmyItemFormat& row = w.world.excel.army[0];
    FightArmyItem& me = fight.AddFighter(BattleBoard::IndexOf(1, 1), Belong::Player, 0, row);
    fight.board.SetOccupied(BattleBoard::IndexOf(2, 1), true);
    fight.board.SetOccupied(BattleBoard::IndexOf(1, 2), true);
    fight.AddFighter(BattleBoard::IndexOf(9, 17), Belong::Enemy, 0, row);
    test::LogCapture log;
    // Sorting is enough to set the turns going without Start. The log capture already exists, so
    // the error of this first step is counted.
    fight.ShellSort();
    ASSERT_NE(fight.currentState(), nullptr);
    EXPECT_EQ(fight.currentState()->GetState(), StateList::Exit);
    const Vec2 where = me.position;
    int errors = 0;
    // 95 frames hold three full waits of 30, with 5 to spare so that rounding in the time step
    // can't change the count.
    for (int frame = 0; frame < 95; ++frame)
        fight.Update(1.0f / 60);
    for (const auto& [level, text] : log.lines)
        errors += text == "Error!";
    EXPECT_EQ(errors, 1 + 3);  // once at the start, then every 30 frames
    EXPECT_EQ(me.position, where);
    EXPECT_FALSE(fight.isGameOver);
}

TEST_F(Battle, AMissingLeaderFightsWithNoBonusesAndAnError) {
    w.Squad(0, 0);
    w.Enemies({{0, 0}});
    // No hero sits in slot 7, so hero stays null and BonusOf has to cope with that for the
    // player's side.
    w.Team().heroSlot = 7;
    test::LogCapture log;
    fight.Start();
    EXPECT_EQ(fight.hero, nullptr);
    EXPECT_TRUE(log.Contains(log::Level::Error, "7"));
    const HeroBonus none = fight.BonusOf(Belong::Player);
    EXPECT_EQ(none.attack + none.defence + none.precise + none.evasion, 0);
    EXPECT_GT(fight.BonusOf(Belong::Enemy).attack, 0);  // the enemy's hero still counts
}

}  // namespace
}  // namespace qm::battle
