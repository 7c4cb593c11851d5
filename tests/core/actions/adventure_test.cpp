/*
 * Checks how an expedition is prepared, started and recalled: squads placed on the team's board, a
 * leader chosen, a target picked. The tests share a fixture with a small city and call the actions
 * directly on it. Soldiers are counted twice, at home in `armyInactive` and on the march board in
 * `armyActive`, and the tests follow both as squads come and go. Starting needs a squad, a leader
 * and an unlocked target, and is refused while another march runs.
 */
#include "core/actions/adventure.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using actions::StartResult;

constexpr int kA = 0;  // 10 hit points in the fixture
constexpr int kB = 1;  // 8 hit points

// Gives each test a fresh city with 20 soldiers of one type and 10 of the other at home, in squads
// of 5.
class ExpeditionTeamRules : public ::testing::Test {
protected:
    ExpeditionTeamRules() {
        world.excel.Const.armyTeamCount = 5;
        city.armyInactive[kA] = 20;
        city.armyInactive[kB] = 10;
    }
    Troops& team() { return actions::ExpeditionTeam(city); }
    const TroopItem& cell(int k) { return team().list[static_cast<std::size_t>(k)]; }
    // Uses `heroIdMax` as the next free slot and moves it on, so repeated calls give different
    // heroes. The map key and the hero's own slot must agree.
    int AddHero() {
        const int slot = city.Hero.heroIdMax++;
        Hero hero;
        hero.slot = slot;
        hero.name = "英雄" + std::to_string(slot);
        city.Hero.heroes.insert_or_assign(slot, hero);
        return slot;
    }
    // Soldiers are neither made nor lost, and the board's counts are those of armyActive.
    void ExpectInvariant(const std::array<int, 2>& totals) {
        for (int t : {kA, kB}) {
            SCOPED_TRACE(t);
            int onBoard = 0;
            // An empty cell has id -1 and so adds to neither type.
            for (const TroopItem& c : team().list)
                onBoard += c.id == t ? c.number : 0;
            const auto i = static_cast<std::size_t>(t);
            // Checked apart from the total below, as a board and a count that disagree could still
            // leave the total right.
            EXPECT_EQ(city.armyActive[i], onBoard);
            EXPECT_EQ(city.armyInactive[i] + city.armyActive[i], totals[i]);
        }
    }

    // Must stay above the city, which is built from its services.
    test::TestWorld world;
    SaveData city{world.services};
};

TEST(ExpeditionLine, CutsPast30UnitsTo29AndAnEllipsis) {
    const std::string thirty(30, 'a');
    EXPECT_EQ(actions::TargetLine(thirty), thirty);
    // The shortened line is longer in letters, 29 and three dots, because the limit applies to the
    // text before it is cut.
    EXPECT_EQ(actions::TargetLine(thirty + "b"), std::string(29, 'a') + "...");
    // Chinese characters count one unit each, not by their UTF-8 bytes.
    std::string han;
    for (int i = 0; i < 30; ++i)
        han += "山";
    EXPECT_EQ(actions::TargetLine(han), han);
    std::string cut;
    for (int i = 0; i < 29; ++i)
        cut += "山";
    EXPECT_EQ(actions::TargetLine(han + "贼"), cut + "...");
    EXPECT_EQ(actions::TargetLine(""), "");
}

TEST_F(ExpeditionTeamRules, TheListShowsTargetsUpToTheLockAsFarAsTheTableGoes) {
    city.adventure.lockID = 0;
    // The lock names the last open target, counted from 0, so the list is one longer, up to the
    // table's size: lock 9 would give 10 but stops at 2.
    EXPECT_EQ(actions::UnlockedTargets(city), 1);
    city.adventure.lockID = 1;
    EXPECT_EQ(actions::UnlockedTargets(city), 2);
    city.adventure.lockID = 9;  // the fixture has two targets
    EXPECT_EQ(actions::UnlockedTargets(city), 2);
}

TEST_F(ExpeditionTeamRules, PlacingMovingAndReturningSquadsKeepsEverySoldier) {
    const std::array<int, 2> totals{20, 10};
    // Five soldiers leave home for the cell: 20 become 15 there, and the active count rises from 0
    // to 5.
    ASSERT_TRUE(actions::PlaceSquad(city, 3, kA, "甲"));
    EXPECT_EQ(cell(3).id, kA);
    EXPECT_EQ(cell(3).name, "甲");
    EXPECT_EQ(cell(3).number, 5);
    EXPECT_EQ(city.armyInactive[kA], 15);
    ExpectInvariant(totals);

    // A squad dropped on an occupied cell sends the occupant home.
    ASSERT_TRUE(actions::PlaceSquad(city, 3, kB, "乙"));
    EXPECT_EQ(cell(3).id, kB);
    EXPECT_EQ(city.armyInactive[kA], 20);
    EXPECT_EQ(city.armyInactive[kB], 5);
    ExpectInvariant(totals);

    // A moved squad keeps its count; the cell it leaves is empty; an occupant goes home.
    ASSERT_TRUE(actions::PlaceSquad(city, 7, kA, "甲"));
    // The result is the type that moved, or -1 when nothing did. Cell 7 was filled just before, so
    // this move also has an occupant to send home.
    EXPECT_EQ(actions::MoveSquad(city, 3, 7), kA);
    EXPECT_EQ(cell(7).id, kB);
    EXPECT_EQ(cell(7).number, 5);
    EXPECT_EQ(cell(3).id, -1);
    EXPECT_EQ(cell(3).number, 0);
    EXPECT_EQ(city.armyInactive[kA], 20);
    ExpectInvariant(totals);

    // Onto its own cell nothing changes; an empty cell moves nothing.
    EXPECT_EQ(actions::MoveSquad(city, 7, 7), -1);
    EXPECT_EQ(cell(7).id, kB);
    EXPECT_EQ(actions::MoveSquad(city, 3, 7), -1);
    EXPECT_EQ(cell(7).id, kB);

    // Returns the type sent home, and -1 for the cell that is empty by the second call.
    EXPECT_EQ(actions::ReturnSquad(city, 7), kB);
    EXPECT_EQ(cell(7).id, -1);
    EXPECT_EQ(actions::ReturnSquad(city, 7), -1);
    EXPECT_EQ(city.armyActive, (std::array<int, kTroopTypes>{}));
    ExpectInvariant(totals);
}

TEST_F(ExpeditionTeamRules, AMovedSquadKeepsTheCountOfItsCellNotTheSquadSize) {
    ASSERT_TRUE(actions::PlaceSquad(city, 0, kA, "甲"));
    // Written straight to the board, past the counts in `armyActive`, so the shared soldier check
    // would not hold in this test.
    team().list[0].number = 7;  // a board saved with another squad size
    actions::MoveSquad(city, 0, 24);
    EXPECT_EQ(cell(24).number, 7);
    EXPECT_EQ(cell(24).name, "甲");
}

TEST_F(ExpeditionTeamRules, ASquadNeedsAWholeSquadAtHomeAndARealCellAndType) {
    // One short of a squad of 5; the same call succeeds below with exactly 5.
    city.armyInactive[kB] = 4;
    EXPECT_FALSE(actions::CanDrawSquad(city, kB));
    EXPECT_FALSE(actions::PlaceSquad(city, 0, kB, "乙"));
    city.armyInactive[kB] = 5;
    EXPECT_TRUE(actions::CanDrawSquad(city, kB));
    test::LogCapture log;
    // The board's cells run from 0 to 24, so these are the nearest numbers outside it. Type 2 is
    // just past the fixture's two types.
    EXPECT_FALSE(actions::PlaceSquad(city, 25, kA, "甲"));
    EXPECT_FALSE(actions::PlaceSquad(city, -1, kA, "甲"));
    EXPECT_FALSE(actions::PlaceSquad(city, 0, 2, "?"));
    // A refused placing must not have drawn any soldiers before it gave up.
    EXPECT_EQ(city.armyActive, (std::array<int, kTroopTypes>{}));
    EXPECT_EQ(actions::SquadShortText(city), "士兵数量至少一小队（5 人）");
}

TEST_F(ExpeditionTeamRules, ANewLeaderFreesTheOldOne) {
    const int first = AddHero();
    const int second = AddHero();
    EXPECT_EQ(actions::IdleHeroes(city), (std::vector<int>{first, second}));
    ASSERT_TRUE(actions::ChooseLeader(city, first));
    EXPECT_EQ(team().heroSlot, first);
    EXPECT_EQ(actions::IdleHeroes(city), (std::vector<int>{second}));
    ASSERT_TRUE(actions::ChooseLeader(city, second));
    // A job of -1 means idle and 1 means leading this team. The old leader has to be reset, or he
    // would be missing from the idle list for good.
    EXPECT_EQ(city.Hero.getHeroBySlot(first)->job, -1);
    EXPECT_EQ(city.Hero.getHeroBySlot(second)->job, 1);
    EXPECT_EQ(actions::IdleHeroes(city), (std::vector<int>{first}));
    test::LogCapture log;
    // No hero has slot 99. The refusal must come before the old leader is freed, so the team still
    // has him.
    EXPECT_FALSE(actions::ChooseLeader(city, 99));
    EXPECT_EQ(team().heroSlot, second);
}

TEST_F(ExpeditionTeamRules, TeamStrengthIsOneFighterPerCell) {
    actions::PlaceSquad(city, 0, kA, "甲");
    actions::PlaceSquad(city, 1, kA, "甲");
    actions::PlaceSquad(city, 2, kB, "乙");
    // Each cell counts the hit points of one fighter, not of its five soldiers: three cells give
    // 28.
    EXPECT_EQ(actions::TeamStrength(city), 10 + 10 + 8);
}

// One combination of what the team has, and the answer that starting should give.
struct StartCase {
    const char* name;
    bool leader;
    bool squad;
    StartResult::Kind kind;
};

class ExpeditionStart : public ExpeditionTeamRules,
                        public ::testing::WithParamInterface<StartCase> {};

TEST_P(ExpeditionStart, ChecksTheTroopsBeforeTheLeader) {
    const StartCase& c = GetParam();
    // The leader and the squad are set up independently, so each can be missing alone.
    if (c.leader) actions::ChooseLeader(city, AddHero());
    if (c.squad) actions::PlaceSquad(city, 12, kA, "甲");
    city.adventure.lockID = 1;
    const StartResult result = actions::StartExpedition(city, 1);
    EXPECT_EQ(result.kind, c.kind);
    // Only a successful start may set the target; after a refusal it stays at -1, which means no
    // march.
    EXPECT_EQ(city.adventure.adventureID, result.ok() ? 1 : -1);
    EXPECT_EQ(city.tutorialKey.get("FightTeamBoard", false), result.ok());
    if (result.ok()) {
        EXPECT_EQ(city.adventure.allDistance, 8);
        EXPECT_EQ(cell(12).id, kA);  // the squads stay on the board
    } else {
        EXPECT_EQ(result.Title(), "注意");
    }
}

// All four combinations. With both missing the answer is about the troops, which shows which check
// comes first.
INSTANTIATE_TEST_SUITE_P(
    ExpeditionTeamRules, ExpeditionStart,
    ::testing::Values(StartCase{"Neither", false, false, StartResult::Kind::NoTroops},
                      StartCase{"LeaderOnly", true, false, StartResult::Kind::NoTroops},
                      StartCase{"SquadOnly", false, true, StartResult::Kind::NoLeader},
                      StartCase{"Both", true, true, StartResult::Kind::Started}),
    test::CaseName());

TEST_F(ExpeditionTeamRules, ALockedTargetOrARunningMarchIsRefused) {
    actions::ChooseLeader(city, AddHero());
    actions::PlaceSquad(city, 0, kA, "甲");
    // Opens target 0 only. Target 1 is in the table but locked, so its refusal comes from the
    // lock, since the troops and leader are ready.
    city.adventure.lockID = 0;
    test::LogCapture log;
    EXPECT_EQ(actions::StartExpedition(city, 1).kind, StartResult::Kind::Invalid);
    ASSERT_TRUE(actions::StartExpedition(city, 0).ok());
    // The same valid target is now refused because a march is under way.
    EXPECT_EQ(actions::StartExpedition(city, 0).kind, StartResult::Kind::Invalid);
    EXPECT_EQ(city.adventure.adventureID, 0);
}

TEST_F(ExpeditionTeamRules, TheRecallIsSentOnce) {
    EXPECT_FALSE(actions::Recall(city));  // nothing marches
    EXPECT_EQ(city.adventure.sentryAim, AdventureInfo::SentryAim::Empty);
    // Set by hand, as a recall needs only a running march. Target 0 counts as one; only -1 means
    // none.
    city.adventure.adventureID = 0;
    EXPECT_TRUE(actions::Recall(city));
    EXPECT_EQ(city.adventure.sentryAim, AdventureInfo::SentryAim::Back);
    // The first recall left the aim at Back, and that is what turns the second away.
    EXPECT_FALSE(actions::Recall(city));
    EXPECT_EQ(actions::RecallSentText("阿明"),
              "阿明阁下，我们已经派出一位阻止行军的传令兵了。\n\n保持耐心，耐心是绅士的美德。");
}

}  // namespace
}  // namespace qm
