/*
 * Checks how a hero is built from a template, gains levels, shows its rank and ties in with the
 * city. Recruit makes a standalone hero, which is enough for the level, name and rank tests; the
 * job tests also place soldiers, a leader and an expedition in the city and let RefreshHeroJob
 * reconcile them. Popups are recorded by the world's dialogs, so messages can be checked by count
 * and by text.
 */
#include <gtest/gtest.h>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

class Heroes : public ::testing::Test {
protected:
    Hero Recruit(int templateId, int slot = 0) {
        Hero hero;
        hero.Reset(templateId, slot, world.excel.hero[static_cast<std::size_t>(templateId)],
                   world.services);
        return hero;
    }
    test::TestWorld world;
    SaveData city{world.services};
};

// Growth is drawn between half the template's value and the full value, so the recruit is made 200
// times to test the bounds over many draws. The other fields must come out the same each time.
TEST_F(Heroes, ARecruitStartsAtTheTemplatesBaseWithDrawnGrowth) {
    for (int round = 0; round < 200; ++round) {
        const Hero hero = Recruit(3, 9);
        const HeroItemFormat& t = world.excel.hero[3];
        ASSERT_EQ(hero.level, 0);
        ASSERT_EQ(hero.expAim, 120);
        ASSERT_EQ(hero.exp, 0);
        ASSERT_EQ(hero.slot, 9);
        ASSERT_EQ(hero.job, -1);
        ASSERT_EQ(hero.quality, 3);
        ASSERT_EQ(hero.name, "英雄3");
        ASSERT_EQ(hero.propsA, -1);
        ASSERT_EQ(hero.propsB, -1);
        ASSERT_FLOAT_EQ(hero.hp, static_cast<float>(t.hp));
        ASSERT_FLOAT_EQ(hero.attack, static_cast<float>(t.attack));
        ASSERT_FLOAT_EQ(hero.evasion, static_cast<float>(t.evasion));
        const std::pair<float, float> growth[] = {{hero.hpIncrease, t.hpIncrease},
                                                  {hero.attackIncrease, t.attackIncrease},
                                                  {hero.defenceIncrease, t.defenceIncrease},
                                                  {hero.preciseIncrease, t.preciseIncrease},
                                                  {hero.evasionIncrease, t.evasionIncrease}};
        for (const auto& [got, most] : growth) {
            ASSERT_GE(got, most / 2);
            ASSERT_LE(got, most);
        }
    }
}

struct ExpCase {
    const char* name;
    int start;
    int gained;
    int level;
    int expAim;
};

class HeroLevels : public Heroes, public ::testing::WithParamInterface<ExpCase> {};

// The aim has to be exceeded, not just met: 30 + 100 = 130 is over 120 and gives level 1, while 20
// + 100 = 120 leaves the hero at level 0. The next aim is 120 + 144 = 264.
TEST_P(HeroLevels, RiseOnlyAboveTheAim) {
    Hero hero = Recruit(1);
    hero.exp = GetParam().start;
    hero.GotExp(GetParam().gained, false, city);
    EXPECT_EQ(hero.level, GetParam().level);
    EXPECT_EQ(hero.expAim, GetParam().expAim);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, HeroLevels,
                         ::testing::Values(ExpCase{"AboveTheAim", 30, 100, 1, 264},
                                           ExpCase{"ExactlyTheAim", 20, 100, 0, 120},
                                           ExpCase{"AThousandAtOnce", 0, 1000, 1, 264}),
                         test::CaseName());

// One call raises at most one level, however large the gain, and experience is a running total
// that a new level does not use up. After the first 1000, each further point lets the total be
// compared again: 1001 beats 264, 1002 beats 437, 1003 beats 644 and 1004 beats 893.
TEST_F(Heroes, SurplusExperienceRaisesOneLevelPerGain) {
    Hero hero = Recruit(1);
    hero.GotExp(1000, false, city);
    EXPECT_EQ(hero.level, 1);
    // 120, 264, 437, 644, 893, 1192: steps of 100 × 1.2^(level + 2), rounded.
    const int aims[] = {437, 644, 893, 1192};
    for (int i = 0; i < 4; ++i) {
        hero.GotExp(1, false, city);
        EXPECT_EQ(hero.level, 2 + i);
        EXPECT_EQ(hero.expAim, aims[i]);
    }
    hero.GotExp(1, false, city);
    EXPECT_EQ(hero.level, 5);  // 1005 is below 1192
    // Stats are the template's base plus the hero's own drawn growth times the level, here 5.
    const HeroItemFormat& t = world.excel.hero[1];
    EXPECT_FLOAT_EQ(hero.attack, hero.attackIncrease * 5 + static_cast<float>(t.attack));
    EXPECT_FLOAT_EQ(hero.hp, hero.hpIncrease * 5 + static_cast<float>(t.hp));
}

// The second argument says whether the gain is paid from the city's pool: 500 - 130 leaves 370,
// and the later gain of 10 leaves the pool alone. The hero keeps all 130 although they carry it
// past the aim of 120.
TEST_F(Heroes, ExperienceFromThePoolIsTakenAndAnnounced) {
    Hero hero = Recruit(2);
    city.expPool = 500;
    hero.GotExp(130, true, city);
    EXPECT_EQ(city.expPool, 370);
    EXPECT_EQ(hero.exp, 130);
    hero.GotExp(10, false, city);
    EXPECT_EQ(city.expPool, 370);
    ASSERT_EQ(world.dialogs.popups.size(), 2u);
    EXPECT_EQ(world.dialogs.popups[0].kind, "remind");
    EXPECT_EQ(world.dialogs.popups[0].text, "经验已获得！");
    EXPECT_FLOAT_EQ(world.dialogs.popups[0].rate, 1.8f);
}

TEST_F(Heroes, RenameSetsTheNameAndSaysWhenItShows) {
    Hero hero = Recruit(2);
    hero.Rename("阿 飞", world.dialogs);
    EXPECT_EQ(hero.name, "阿 飞");
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    EXPECT_EQ(world.dialogs.popups[0].text, "修改完成！重启游戏生效");
    EXPECT_FLOAT_EQ(world.dialogs.popups[0].rate, 1.8f);
}

// Template 6 shares the title of template 3, so the title follows the quality stored in the
// template and not the template's number.
TEST_F(Heroes, RankTitlesComeFromTheTemplate) {
    const std::pair<int, const char*> titles[] = {
        {1, "<color='#FFEECE'>子爵</color>"}, {2, "<color='#31CCFF'>伯爵</color>"},
        {3, "<color='#ABAAFF'>侯爵</color>"}, {4, "<color='#FF9704'>公爵</color>"},
        {5, "<color='#FF5C1C'>亲王</color>"}, {6, "<color='#ABAAFF'>侯爵</color>"}};
    for (const auto& [templateId, title] : titles) {
        EXPECT_EQ(Recruit(templateId).qualityText(world.services), title) << templateId;
    }
    EXPECT_TRUE(world.dialogs.popups.empty());
}

TEST_F(Heroes, AnUnknownRankRaisesTheBugAlert) {
    const Hero enemyLeader = Recruit(0);  // quality 0
    EXPECT_EQ(enemyLeader.qualityText(world.services), "Bug");
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    EXPECT_EQ(world.dialogs.popups[0].kind, "alert");
    EXPECT_EQ(world.dialogs.popups[0].title, "Bug");
    EXPECT_EQ(world.dialogs.popups[0].text, "这英雄品质没见过啊……");
}

// Over three days the first counter goes 2, 1, 0, 0 and the second 1, 0, 0, 0; neither may drop
// below zero.
TEST_F(Heroes, CoolDownsFallToZero) {
    city.Hero.normalColling = 2;
    city.Hero.ADColling = 1;
    city.Hero.NewDay();
    EXPECT_EQ(city.Hero.normalColling, 1);
    EXPECT_EQ(city.Hero.ADColling, 0);
    city.Hero.NewDay();
    city.Hero.NewDay();
    EXPECT_EQ(city.Hero.normalColling, 0);
    EXPECT_EQ(city.Hero.ADColling, 0);
}

class HeroJob : public Heroes {
protected:
    Troops& Team() { return city.armyTeam["adventure"]; }
};

// Two stacks of 5 with type 0 make 10 and one stack with type 1 makes 5. The counts are rebuilt on
// each run: adding to the old value would keep the stale 99 and grow with every repeat.
TEST_F(HeroJob, CountsTheTeamsSoldiersHoweverOftenItRuns) {
    Team().list[3].ResetValue(0, "民兵", 5);
    Team().list[8].ResetValue(0, "民兵", 5);
    Team().list[9].ResetValue(1, "弓手", 5);
    city.armyActive[0] = 99;  // a stale count from the file
    // The leader must exist in the hero list under the slot the team names, or the refresh would
    // end the expedition.
    city.Hero.heroes.insert_or_assign(0, Recruit(1, 0));
    Team().heroSlot = 0;
    city.adventure.SetStart(0, world.excel, city.time);
    for (int i = 0; i < 3; ++i)
        city.Hero.RefreshHeroJob(city);
    EXPECT_EQ(city.armyActive[0], 10);
    EXPECT_EQ(city.armyActive[1], 5);
    EXPECT_EQ(Team().heroSlot, 0);
    EXPECT_EQ(city.adventure.adventureID, 0);  // its leader is there: the march goes on
}

TEST_F(HeroJob, ADismissedLeaderIsClearedAndTheExpeditionEnds) {
    Team().heroSlot = 4;  // no such hero
    city.adventure.SetStart(1, world.excel, city.time);
    // State and lock are given values of their own before the refresh, so the checks below can
    // tell that ending an expedition keeps these two while it clears the target, the distance and
    // the diary.
    city.adventure.nowStatus = AdventureInfo::NowStatus::Sleep;
    city.adventure.lockID = 2;
    city.Hero.RefreshHeroJob(city);
    EXPECT_EQ(Team().heroSlot, -1);
    EXPECT_EQ(city.adventure.adventureID, -1);
    EXPECT_EQ(city.adventure.logs, "历史等待书写……");
    EXPECT_EQ(city.adventure.allDistance, 0);
    EXPECT_EQ(city.adventure.nowStatus, AdventureInfo::NowStatus::Sleep);  // kept
    EXPECT_EQ(city.adventure.lockID, 2);
}

}  // namespace
}  // namespace qm
