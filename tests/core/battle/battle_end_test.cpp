/*
 * Checks how a fight ends: who comes home, what becomes of the leader, and how the spoils are
 * dealt and paid. SetUp starts a fight with two squads, then forgets the dialogs, draws and host
 * calls made so far. A test strikes a side from the board with Kill and calls GameOver, or
 * confirms the question of OnClickLeave. After a victory the order is fixed: closing the alert
 * deals the cards, a wait makes them turnable, and OnClickBackCity pays them. Random results are
 * scripted in the order in which the code draws them.
 */
#include <gtest/gtest.h>

#include "core/battle/fight.h"
#include "support/battle_world.h"
#include "support/case_name.h"

namespace qm::battle {
namespace {

using test::PrintTo;

class BattleEnd : public ::testing::Test {
protected:
    void SetUp() override {
        w.Squad(0, 0);  // militia, 10 hit points each
        w.Squad(1, 1);  // archers, 8
        w.Enemies({{0, 0}});
        fight.Start();
        w.world.dialogs.popups.clear();
        w.world.random.Forget();
        w.host.calls.clear();
    }
    // Returns a copy of the pointers, because RemoveFighter changes fight.armyList and Kill loops
    // over the result while removing.
    std::vector<FightArmyItem*> Side(Belong side) {
        std::vector<FightArmyItem*> out;
        for (FightArmyItem* f : fight.armyList) {
            if (f->belong == side) out.push_back(f);
        }
        return out;
    }
    void Kill(Belong side) {
        for (FightArmyItem* f : Side(side)) {
            f->hp = 0;
            fight.RemoveFighter(*f);
        }
    }
    const test::Popup& LastPopup() { return w.world.dialogs.popups.back(); }
    // A cell counts as empty only with id -1 and number 0, as id 0 is a real troop type, the
    // militia.
    bool TeamIsEmpty() {
        for (const TroopItem& cell : w.Team().list) {
            if (cell.id != -1 || cell.number != 0) return false;
        }
        return true;
    }
    // Closes the victory alert and lets 0.8 s pass, so the cards can be turned.
    void DealAndWait() {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(LastPopup().title, "胜利！");
        LastPopup().sure();
        for (int i = 0; i < 50; ++i)
            fight.Update(1.0f / 60);
    }

    test::BattleWorld w;
    Fight fight{w.city, w.config, w.host, w.view};
};

TEST_F(BattleEnd, GoesOnWhileBothSidesStand) {
    EXPECT_FALSE(fight.GameOver(false));
    EXPECT_FALSE(fight.isGameOver);
    EXPECT_TRUE(w.host.calls.empty());
}

TEST_F(BattleEnd, VictoryBringsTheSquadsHomeByTheirHitPoints) {
    Kill(Belong::Enemy);
    FightArmyItem* militia =
        Side(Belong::Player)[0]->id == 0 ? Side(Belong::Player)[0] : Side(Belong::Player)[1];
    militia->hp = 3.75f;  // floor(3.75 × 5 / 10) = 1 soldier comes home
    const int expBefore = w.Leader()->exp;
    w.world.random.floats = {57.9f};  // the leader's experience, from 50 to 80
    ASSERT_TRUE(fight.GameOver(false));
    EXPECT_TRUE(fight.isGameOver);
    EXPECT_EQ(w.city.armyInactive[0], 1);
    EXPECT_EQ(w.city.armyInactive[1], 5);
    EXPECT_EQ(w.city.armyActive, (std::array<int, kTroopTypes>{}));
    EXPECT_TRUE(TeamIsEmpty());
    // Only the whole part of 57.9 is added.
    EXPECT_EQ(w.Leader()->exp, expBefore + 57);
    EXPECT_EQ(w.Team().heroSlot, 0);  // he stays the leader
    EXPECT_EQ(w.city.adventure.lockID, 1);
    EXPECT_EQ(w.city.adventure.adventureID, -1);
    // The counts outlast the fighters themselves: the list is emptied at the end of the fight, yet
    // the two survivors are still on record.
    EXPECT_EQ(fight.playerLeft, 2);
    EXPECT_EQ(fight.enemyLeft, 0);
    EXPECT_TRUE(fight.armyList.empty());
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"stop music", "sound FightEnd"}));
    EXPECT_EQ(LastPopup().text,
              "醉卧沙场君莫笑，古来征战几人回。\n\n阁下，恭喜，下面我们去开启战利品吧。");
}

// An empty player side is enough for a defeat, even with no enemy left, so that check must come
// before the one for victory.
TEST_F(BattleEnd, BothSidesAtZeroIsADefeat) {
    Kill(Belong::Enemy);
    Kill(Belong::Player);
    w.world.random.ints = {0};
    ASSERT_TRUE(fight.GameOver(false));
    EXPECT_EQ(LastPopup().title, "战败...");
}

struct FateCase {
    const char* name;
    int draw;
    bool survives;
    const char* sentence;
};

class LeaderFate : public BattleEnd, public ::testing::WithParamInterface<FateCase> {};

TEST_P(LeaderFate, IsDrawnOnADefeat) {
    const FateCase& c = GetParam();
    Kill(Belong::Player);
    const int expBefore = w.Leader()->exp;
    w.world.random.ints = {c.draw};
    w.world.random.floats = {12.3f};  // experience from 10 to 16 at target 0
    ASSERT_TRUE(fight.GameOver(false));
    EXPECT_EQ(w.Team().heroSlot, -1);
    EXPECT_TRUE(TeamIsEmpty());
    EXPECT_EQ(w.city.adventure.adventureID, -1);
    EXPECT_EQ(w.city.adventure.lockID, 0);
    const test::Popup alert = LastPopup();
    EXPECT_EQ(alert.title, "战败...");
    EXPECT_EQ(alert.text,
              std::string("　　古今多少事，都付笑谈中。阁下，回去整兵再战吧。") + c.sentence);
    if (c.survives) {
        ASSERT_NE(w.Leader(), nullptr);
        EXPECT_EQ(w.Leader()->job, -1);
        EXPECT_EQ(w.Leader()->exp, expBefore + 12);
    } else {
        EXPECT_EQ(w.Leader(), nullptr);
    }
    alert.sure();
    EXPECT_EQ(w.host.scenes, std::vector<std::string>{"City"});
}

// A draw of 87 saves him and 86 does not, so the limit lies between them. A survivor still leaves
// the team with his job set to -1, and gains the whole part of 12.3, which is 12; after a fatal
// draw Leader() finds nobody.
INSTANTIATE_TEST_SUITE_P(
    Defeat, LeaderFate,
    ::testing::Values(FateCase{"Escapes", 87, true, "\n\n　　万幸的是，英雄保住了自己的性命。"},
                      FateCase{"Falls", 86, false, "\n\n　　英雄没能逃脱敌人的追击，悼念……"}),
    test::CaseName());

// Fleeing ends in the defeat text but skips the draw for the leader's life, so he keeps his slot
// and job and no sentence about his fate follows. The army pays for it: no soldier returns to
// armyInactive.
TEST_F(BattleEnd, FleeingKeepsTheLeaderButLosesTheArmy) {
    fight.OnClickLeave();
    const test::Popup question = LastPopup();
    EXPECT_EQ(question.kind, "confirm");
    EXPECT_EQ(question.title, "逃离战场？");
    EXPECT_EQ(question.cancelText, "放 弃");
    EXPECT_EQ(question.sureText, "确 定");
    question.sure();
    EXPECT_TRUE(fight.isGameOver);
    EXPECT_EQ(w.Team().heroSlot, 0);
    EXPECT_EQ(w.Leader()->job, 1);
    EXPECT_TRUE(TeamIsEmpty());
    EXPECT_EQ(w.city.armyInactive, (std::array<int, kTroopTypes>{}));
    EXPECT_EQ(LastPopup().text, "　　古今多少事，都付笑谈中。阁下，回去整兵再战吧。");
    EXPECT_TRUE(w.world.random.intRanges.empty());  // no fate was drawn
}

struct WordsCase {
    const char* name;
    int templateId;
    const char* words;
};

class FleeWords : public BattleEnd, public ::testing::WithParamInterface<WordsCase> {};

// The words follow the template id, not the name, which is only inserted into them. Ids 1, 2 and 3
// have their own text; 5 gets the one for other leaders.
TEST_P(FleeWords, DependOnTheLeadersTemplate) {
    w.Leader()->id = GetParam().templateId;
    w.Leader()->name = "甲";
    fight.OnClickLeave();
    EXPECT_EQ(LastPopup().text,
              std::string("【备注：逃离战场将失去所有军队，但英雄不会牺牲】\n") + GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Leaders, FleeWords,
    ::testing::Values(
        WordsCase{"Three", 3,
                  "甲 低声道：失败是胜利的开始，但持续的失败如果不能培养出锐利的军事家，就会培养出"
                  "懦夫，你决定好了吗？"},
        WordsCase{"Two", 2,
                  "甲悄声对你说：如果你准备好了逃离，那就去吧，我会原谅你，希望人民也能原谅你。但"
                  "我无法随你做出这样的选择，因为我生在这样的国度，在这样的时节，理应为捍卫它而牺"
                  "牲。\n\n你一言不发的点了点头，趁着甲关注战场的片刻，将其打昏，打马离开。"},
        WordsCase{"One", 1, "甲。"},
        WordsCase{"Other", 5,
                  "甲涨红了脸，一言不发，但你看得出来，他已经做好了跟你逃离战场的准备。"}),
    test::CaseName());

// The target fought here is 0 and lockID 3 already lies past it. The win therefore unlocks
// nothing, and the land card holds the full 6.5 instead of 0.3 of it.
TEST_F(BattleEnd, ALaterWinUnlocksNothingAndPaysFullLand) {
    w.city.adventure.lockID = 3;
    Kill(Belong::Enemy);
    // Drawn in this order: experience, money, land.
    w.world.random.floats = {60, 15.5f, 6.5f};
    ASSERT_TRUE(fight.GameOver(false));
    EXPECT_EQ(w.city.adventure.lockID, 3);
    DealAndWait();
    ASSERT_EQ(fight.cards.size(), 2u);
    EXPECT_EQ(fight.cards[1].gift.key, "area");
    EXPECT_FLOAT_EQ(fight.cards[1].gift.number, 6.5f);
    EXPECT_EQ(fight.cards[1].numberText, "6.5");
}

// Follows one win from the alert to the payment. The money drawn as 12.5 is tripled to 37.5 and
// paid as 37; the land drawn as 7 is cut to 2.1, tripled to 6.3 and paid as 6.
TEST_F(BattleEnd, SpoilsAreDealtTurnedMultipliedAndPaid) {
    Kill(Belong::Enemy);
    w.world.random.floats = {60, 12.5f, 7};
    ASSERT_TRUE(fight.GameOver(false));
    EXPECT_TRUE(fight.cards.empty());
    LastPopup().sure();  // closing the victory alert deals the cards
    ASSERT_EQ(fight.cards.size(), 2u);
    EXPECT_EQ(fight.cards[0].gift.key, "money");
    EXPECT_EQ(fight.cards[0].numberText, "12.5");
    EXPECT_NEAR(fight.cards[1].gift.number, 2.1f, 1e-5);  // a first win pays 0.3 of the land
    EXPECT_EQ(fight.cards[1].numberText, "2.1");
    EXPECT_EQ(fight.cards[1].iconPath, "icon/area");
    EXPECT_EQ(fight.ggTime, 0);

    EXPECT_FALSE(fight.OnClickTrophy(0));  // too early
    for (int i = 0; i < 50; ++i)
        fight.Update(1.0f / 60);
    EXPECT_TRUE(fight.OnClickTrophy(0));
    EXPECT_FALSE(fight.OnClickTrophy(0));  // already turned
    EXPECT_EQ(fight.trophyClicked, std::vector<std::string>{"Card0"});

    fight.OnClickAD();
    EXPECT_FALSE(fight.adButtonShown);
    // The multiplier is drawn when the video's callback runs, not at the click, so its number is
    // queued just before that call.
    w.world.random.floats = {0.97f};
    ASSERT_TRUE(w.host.video);
    w.host.video();
    EXPECT_EQ(fight.cards[0].numberText, "12.5 x 3！");

    const float money = w.city.resource.get("money");
    const float area = w.city.area;
    const float idle = w.city.areaIdle;
    fight.OnClickBackCity();
    EXPECT_FLOAT_EQ(w.city.resource.get("money"), money + 37);  // floor(37.5)
    EXPECT_FLOAT_EQ(w.city.area, area + 6);                     // floor(6.3), turned or not
    EXPECT_FLOAT_EQ(w.city.areaIdle, idle + 6) << "won land cannot be built on";
    EXPECT_EQ(w.city.fightWin, 1);
    EXPECT_EQ(w.config.fightWin, 1);
    EXPECT_EQ(w.host.scenes, std::vector<std::string>{"City"});
}

struct VideoCase {
    const char* name;
    float draw;
    float bound;
};

class VideoMultiplier : public BattleEnd, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoMultiplier, IsDrawnOnceForEveryCard) {
    Kill(Belong::Enemy);
    w.world.random.floats = {60, 12.5f, 7};
    ASSERT_TRUE(fight.GameOver(false));
    DealAndWait();
    fight.OnClickAD();
    w.world.random.floats = {GetParam().draw};
    w.host.video();
    for (const SpoilsCard& card : fight.cards)
        EXPECT_EQ(card.gift.bound, GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(Videos, VideoMultiplier,
                         ::testing::Values(VideoCase{"Triple", 0.961f, 3},
                                           VideoCase{"DoubleAtTheEdge", 0.96f, 2},
                                           VideoCase{"Double", 0.81f, 2},
                                           VideoCase{"HalfAgain", 0.8f, 1.5f}),
                         test::CaseName());

TEST_F(BattleEnd, CardsPayWholeAmountsAndAnUnknownKeyIsReported) {
    Kill(Belong::Enemy);
    ASSERT_TRUE(fight.GameOver(false));
    DealAndWait();
    fight.cards.assign(3, SpoilsCard{});
    const std::tuple<const char*, float, float> gifts[] = {
        {"wood", 12.7f, 1}, {"dragon", 5, 1}, {"stone", 12.7f, 1.5f}};
    for (std::size_t i = 0; i < 3; ++i) {
        fight.cards[i].gift.key = std::get<0>(gifts[i]);
        fight.cards[i].gift.number = std::get<1>(gifts[i]);
        fight.cards[i].gift.bound = std::get<2>(gifts[i]);
    }
    const float wood = w.city.resource.get("wood");
    const float stone = w.city.resource.get("stone");
    w.world.dialogs.popups.clear();
    fight.OnClickBackCity();
    EXPECT_FLOAT_EQ(w.city.resource.get("wood"), wood + 12);
    // The fraction is dropped after multiplying: 12.7 × 1.5 = 19.05 pays 19, where dropping it
    // first would give 18. The stone card comes after the unknown key, so a bad card must not stop
    // the payment of those behind it.
    EXPECT_FLOAT_EQ(w.city.resource.get("stone"), stone + 19);
    ASSERT_EQ(w.world.dialogs.popups.size(), 1u);
    EXPECT_EQ(LastPopup().title, "Bug：预期外的奖励");
    EXPECT_EQ(LastPopup().text, "发现奖励 Key：dragon 不存在，请向开发者反馈");
}

// The label names the speed now in force, not the one a further click would bring.
TEST_F(BattleEnd, TheSpeedButtonToggles) {
    EXPECT_EQ(fight.OnClickSpeed(), "倍速：2x");
    EXPECT_EQ(fight.speedBound, 2);
    EXPECT_EQ(fight.OnClickSpeed(), "倍速：1x");
    EXPECT_EQ(fight.speedBound, 1);
}

TEST_F(BattleEnd, WithoutALeaderNoFateIsDrawn) {
    w.city.Hero.heroes.clear();
    // The fight keeps its own pointer to the leader, so it has to be cleared together with the
    // list.
    fight.hero = nullptr;
    Kill(Belong::Player);
    ASSERT_TRUE(fight.GameOver(false));
    EXPECT_TRUE(w.world.random.intRanges.empty());
    EXPECT_EQ(LastPopup().text, "　　古今多少事，都付笑谈中。阁下，回去整兵再战吧。");
    EXPECT_EQ(w.Team().heroSlot, -1);  // as after any other defeat
}

// The question can stay open while the fight goes on, and by the time it is answered the squads
// are home and the next target is unlocked. Confirming it late must not run a defeat over that
// victory.
TEST_F(BattleEnd, AFleeConfirmedAfterTheEndChangesNothing) {
    fight.OnClickLeave();
    const test::Popup question = LastPopup();
    Kill(Belong::Enemy);
    ASSERT_TRUE(fight.GameOver(false));  // won while the question was open
    const std::size_t popups = w.world.dialogs.popups.size();
    const int unlocked = w.city.adventure.lockID;
    const auto home = w.city.armyInactive;
    question.sure();
    EXPECT_EQ(w.world.dialogs.popups.size(), popups);  // no defeat alert
    EXPECT_EQ(LastPopup().title, "胜利！");
    EXPECT_EQ(w.Team().heroSlot, 0);
    EXPECT_EQ(w.city.adventure.lockID, unlocked);
    EXPECT_EQ(w.city.armyInactive, home);
}

}  // namespace
}  // namespace qm::battle
