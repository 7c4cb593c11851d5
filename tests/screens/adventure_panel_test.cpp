/*
 * Drives the expedition page through a simulated interface and checks what it shows against the
 * game's save. Page holds the UI driver, the game world and the mounted page. A test first puts
 * the save into the state it needs, calls Open, then clicks or drags nodes by name and reads back
 * both their texts and the save. Where a test changes the save behind the page, a frame, in some
 * tests after a day event, brings the change to the screen. nowShow is the open tab: 0 for the
 * targets, 1 for the march, 2 for the team.
 */
#include "screens/adventure_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actions/adventure.h"
#include "core/actions/tavern.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/plain_scene.h"
#include "support/recording.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

// Army types. They index armyInactive, armyActive and excel.army, and are the digit in node names
// such as AdvArmy1Image.
constexpr int kMilitia = 1;
constexpr int kScout = 0;

// The expedition page alone on an empty scene, with the whole game around it.
struct Page {
    explicit Page(float scale = 1) : d(scale), world(d) { d.OpenEmptyScene(); }
    // Mounts the page and runs a frame, so that its texts can be read at once. Whatever the page
    // should find when it starts, such as a running march, must be in the save before this call.
    Adventure& Open() {
        page = &ui::Mount<Adventure>(*d.ui().root(), "Adventure", *world.context);
        d.Frame();
        return *page;
    }
    SaveData& city() { return world.data->Save; }
    Troops& team() { return actions::ExpeditionTeam(city()); }
    int squad() { return actions::SquadSize(city()); }
    // id picks the hero's row in the tables, while the slot, taken from heroIdMax, is the key in
    // the roster and what ChooseLeader expects. The local hero is copied into the map, so the
    // reference returned is to the stored one and changes made through it count.
    Hero& AddHero(int id) {
        HeroData& roster = city().Hero;
        const int slot = roster.heroIdMax++;
        Hero hero;
        hero.Reset(id, slot, world.data->excel.hero[static_cast<std::size_t>(id)],
                   world.data->services());
        roster.heroes.insert_or_assign(slot, hero);
        return *roster.getHeroBySlot(slot);
    }
    ui::Node& Cell(int k) { return d.Get("AdvC" + std::to_string(k)); }
    ui::Node& Troop(int type) { return d.Get("AdvArmy" + std::to_string(type) + "Image"); }
    // Drags a squad of the type from the troop list onto cell k.
    void Place(int type, int k) { d.Drag(Troop(type), Cell(k)); }
    // False stands for a node that does not exist as well as for a hidden one; a test that needs
    // to know which asks d.Has.
    bool Shown(const std::string& path) { return d.Has(path) && d.Get(path).ShownInTree(); }
    std::vector<std::string> Problems() { return ui::CheckLayout(*d.ui().root()); }

    // Must stay above world, which is built with it: members are initialised in the order of
    // declaration and destroyed in reverse, so the driver outlives the world.
    test::UiDriver d;
    test::GameWorld world;
    // Null until Open has run.
    Adventure* page = nullptr;
};

// Joins the problems into one text, so that a failed comparison prints all of them and not just
// their number.
std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    return all;
}

// Tells a tab's look by its fill colour alone, so the looks compared need different fills in the
// theme.
bool Looks(Page& p, const std::string& tab, ui::Theme::ButtonLook look) {
    return p.d.Get(tab).As<ui::Button>()->style.fill == p.d.ui().theme().button(look).fill;
}

// A leader and a squad of militia on cell 12, ready to start.
void Ready(Page& p) {
    // Soldiers for two squads: PlaceSquad takes one of them and the other stays at home.
    p.city().armyInactive[kMilitia] = 2 * p.squad();
    actions::ChooseLeader(p.city(), p.AddHero(6).slot);
    actions::PlaceSquad(p.city(), 12, kMilitia, "民兵");
}

// ---- Starting, tabs and pages

TEST(Expedition, StartsWithTheClockRunningPopupsOverItsSceneAndTheTargetPageOpen) {
    Page p;
    // The clock is paused and the popups are sent to another canvas beforehand, so that the checks
    // after Open show that the page itself changed both.
    p.world.data->pause = true;
    ui::Node& elsewhere = p.d.ui().root()->Add("Elsewhere");
    elsewhere.isCanvas = true;
    p.world.gui.RefreshNewScene(elsewhere);
    // Other parts of the game may be listening already, so the check is for one more than before.
    const std::size_t listeners = p.world.data->dayListeners();
    Adventure& page = p.Open();
    EXPECT_FALSE(p.world.data->pause);
    EXPECT_EQ(p.world.gui.canvas(), p.d.ui().root());
    EXPECT_EQ(p.world.data->dayListeners(), listeners + 1);
    using L = ui::Theme::ButtonLook;
    EXPECT_EQ(page.nowShow, 0);
    EXPECT_TRUE(p.Shown("AdvTargetList"));
    EXPECT_FALSE(p.Shown("AdvMarch"));
    EXPECT_FALSE(p.Shown("AdvTeam"));
    EXPECT_TRUE(Looks(p, "AdvTab0", L::TabActive));
    // The march tab is locked as long as no expedition is under way.
    EXPECT_TRUE(Looks(p, "AdvTab1", L::TabDisabled));
    EXPECT_TRUE(Looks(p, "AdvTab2", L::Tab));

    // The locked tab and the shown one do nothing; the third swaps with the first.
    p.d.Click("AdvTab1");
    p.d.Click("AdvTab0");
    EXPECT_EQ(page.nowShow, 0);
    p.d.Click("AdvTab2");
    EXPECT_EQ(page.nowShow, 2);
    EXPECT_TRUE(p.Shown("AdvTeam"));
    EXPECT_FALSE(p.Shown("AdvTargetList"));
    EXPECT_TRUE(Looks(p, "AdvTab0", L::Tab));
    EXPECT_TRUE(Looks(p, "AdvTab2", L::TabActive));
    EXPECT_TRUE(Looks(p, "AdvTab1", L::TabDisabled));
    EXPECT_FALSE(p.Shown("AdvFight"));
    EXPECT_FALSE(p.Shown("AdvMore"));

    // The day keeps the troop counts current.
    p.city().armyInactive[kMilitia] = 17;
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    EXPECT_EQ(p.d.Text("AdvArmy1Number"), "17");
}

TEST(Expedition, ARunningMarchOpensOnTheDiaryWithTheOtherTabsLocked) {
    Page p;
    Ready(p);
    // Started before the page is opened, so the page has to choose its first tab from the save.
    ASSERT_TRUE(actions::StartExpedition(p.city(), 0).ok());
    Adventure& page = p.Open();
    using L = ui::Theme::ButtonLook;
    EXPECT_EQ(page.nowShow, 1);
    EXPECT_TRUE(p.Shown("AdvMarch"));
    EXPECT_TRUE(Looks(p, "AdvTab0", L::TabDisabled));
    EXPECT_TRUE(Looks(p, "AdvTab1", L::TabActive));
    EXPECT_TRUE(Looks(p, "AdvTab2", L::TabDisabled));
    p.d.Click("AdvTab0");
    p.d.Click("AdvTab2");
    EXPECT_EQ(page.nowShow, 1);
    EXPECT_EQ(p.d.Text("AdvLog"), p.city().adventure.logs);
    EXPECT_TRUE(p.Shown("AdvMore"));
    EXPECT_FALSE(p.Shown("AdvFight"));  // not arrived
    // The leader cannot be changed once the column is marching.
    EXPECT_FALSE(p.d.Get("AdvLeaderButton").interactable);
}

// ---- Targets

TEST(Expedition, TheTargetListHoldsTheUnlockedRowsWithTheirLineAndStory) {
    // lockID is the index of the last unlocked row: 0 lists one target and 2 lists three, and the
    // row after it must not exist.
    for (int lock : {0, 2}) {
        SCOPED_TRACE(lock);
        Page p;
        p.city().adventure.lockID = lock;
        p.Open();
        const std::vector<AdventureItemFormat>& rows = p.world.data->excel.adventure;
        for (int i = 0; i <= lock; ++i) {
            const std::string n = "AdvTarget" + std::to_string(i);
            EXPECT_EQ(p.d.Text(n + "Title"), rows[static_cast<std::size_t>(i)].title);
            EXPECT_EQ(p.d.Text(n + "Info"),
                      actions::TargetLine(rows[static_cast<std::size_t>(i)].description));
        }
        EXPECT_FALSE(p.d.Has("AdvTarget" + std::to_string(lock + 1)));
        p.d.Click("AdvTarget0Story");
        EXPECT_EQ(p.d.Text("Alert/Title"), "小故事");
        EXPECT_EQ(p.d.Text("Alert/Info"), rows[0].description);
        p.d.Click("Alert/Close");
        EXPECT_FALSE(p.d.Has("Alert"));
    }
}

TEST(Expedition, EachTargetShowsTheSentriesEstimateBesideTheTeamsStrength) {
    Page p;
    Ready(p);
    p.Open();
    const AdventureItemFormat& row = p.world.data->excel.adventure[0];
    // With one squad on the board the team's total is the army row's hp taken once. It is not
    // multiplied by the soldiers in the squad, and the leader adds nothing.
    const int hp = p.world.data->excel.army[kMilitia].hp;
    EXPECT_EQ(p.d.Text("AdvTarget0Strength"), "哨兵估计敌军总血量约 " +
                                                  std::to_string(row.estimate) + " · 我军总血量 " +
                                                  std::to_string(hp));
    // The estimate is the figure the description carries.
    EXPECT_NE(row.description.find("约为：" + std::to_string(row.estimate) + "。"),
              std::string::npos);
}

// ---- Starting the march

struct RefusalCase {
    // leader and squad say what is in place before the click; text is the part of the alert that
    // follows the user's name.
    const char* name;
    bool leader;
    bool squad;
    const char* text;
};

class ExpeditionRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ExpeditionRefusals, SayWhatIsMissingAndStartNothing) {
    const RefusalCase& c = GetParam();
    Page p;
    p.world.data->Config.username = "阿明";
    // The soldiers are at home in each case, so what is missing is a squad on the board and not
    // the men for one.
    p.city().armyInactive[kMilitia] = p.squad();
    if (c.leader) actions::ChooseLeader(p.city(), p.AddHero(6).slot);
    if (c.squad) actions::PlaceSquad(p.city(), 0, kMilitia, "民兵");
    p.Open();
    p.d.Click("AdvTarget0Go");
    EXPECT_EQ(p.d.Text("Alert/Title"), "注意");
    EXPECT_EQ(p.d.Text("Alert/Info"), std::string("阿明") + c.text);
    // A refused start must leave no trace: no target (-1), the same tab, and the tutorial key and
    // first-adventure flag as they were.
    EXPECT_EQ(p.city().adventure.adventureID, -1);
    EXPECT_EQ(p.page->nowShow, 0);
    EXPECT_FALSE(p.city().tutorialKey.get("FightTeamBoard", false));
    EXPECT_TRUE(p.world.data->Config.firstAdventure);
}

// Used by two cases: when both are missing, the troops are named first and the leader is not
// mentioned.
constexpr const char* kNoTroops =
    "长官，您是不是忘了排兵布阵这种“小事”？\n\n一位优秀的领导者，可不会让他的将军独自上阵！";
INSTANTIATE_TEST_SUITE_P(Expedition, ExpeditionRefusals,
                         ::testing::Values(RefusalCase{"Neither", false, false, kNoTroops},
                                           RefusalCase{"LeaderOnly", true, false, kNoTroops},
                                           RefusalCase{
                                               "SquadOnly", false, true,
                                               "长官，您得先任命一位英雄，否则队伍谁来带？"}),
                         test::CaseName());

TEST(Expedition, StartingTurnsToTheDiaryMarksTheTutorialAndRedrawsEveryPage) {
    Page p;
    Ready(p);
    p.city().adventure.lockID = 1;
    Adventure& page = p.Open();
    // Starting a march must raise one day event, the signal that makes listeners redraw. The probe
    // is registered after Open, so it counts what the click raises.
    int days = 0;
    ui::Node& owner = p.d.ui().root()->Add("Listener");
    p.world.data->RegisterDayEvent(
        "Probe", [&days] { ++days; }, owner.token());
    p.d.Click("AdvTarget1Go");
    EXPECT_EQ(p.city().adventure.adventureID, 1);
    EXPECT_EQ(page.nowShow, 1);
    EXPECT_TRUE(p.Shown("AdvMarch"));
    EXPECT_EQ(days, 1);
    EXPECT_TRUE(p.city().tutorialKey.get("FightTeamBoard", false));
    EXPECT_FALSE(p.world.data->Config.firstAdventure);
    EXPECT_EQ(p.d.Text("AdvLog"), p.city().adventure.logs);
    EXPECT_TRUE(p.Shown("AdvMore"));
    EXPECT_EQ(actions::ExpeditionTeam(p.city()).list[12].id, kMilitia);  // squads stay
}

// ---- The march

TEST(Expedition, TheDayShowsTheProgressAndTheFightButtonOnArrival) {
    Page p;
    Ready(p);
    ASSERT_TRUE(actions::StartExpedition(p.city(), 0).ok());
    p.Open();
    AdventureInfo& a = p.city().adventure;
    const std::string title = p.world.data->excel.adventure[0].title;
    EXPECT_EQ(p.d.Text("AdvProgressText"),
              title + "：已行军 0 / " + std::to_string(a.allDistance) + " 天");
    // One day short of the target, the boundary at which the fight button must still be hidden.
    a.nowDistance = a.allDistance - 1;
    a.logs = "新的一天。\n" + a.logs;
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    EXPECT_EQ(p.d.Text("AdvLog"), a.logs);
    EXPECT_FALSE(p.Shown("AdvFight"));
    a.nowDistance = a.allDistance + 1;  // a day waiting at the target
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    EXPECT_TRUE(p.Shown("AdvFight"));
    // The day spent waiting is not counted: the text gives allDistance although nowDistance is one
    // more.
    EXPECT_EQ(p.d.Text("AdvProgressText"),
              title + "：已抵达，行军 " + std::to_string(a.allDistance) + " 天");
    // The battle scene is another screen's; a stand-in shows the page asks for it.
    if (!p.d.ui().HasScene("Fight"))
        p.d.ui().RegisterScene("Fight", [] { return std::make_unique<test::PlainScene>(); });
    EXPECT_TRUE(p.d.driver().Click(p.d.Get("AdvFight")).ok());
    // The change of scene is read as a pending request; the test does not go on to enter the
    // scene.
    EXPECT_EQ(p.d.ui().PendingScene(), "Fight");
}

TEST(Expedition, TheRecallIsSentOnceAndThenOnlyAsksForPatience) {
    Page p;
    p.world.data->Config.username = "阿明";
    Ready(p);
    ASSERT_TRUE(actions::StartExpedition(p.city(), 0).ok());
    p.Open();
    // The recall button stays hidden until the More button is clicked.
    EXPECT_FALSE(p.Shown("AdvRecall"));
    p.d.Click("AdvMore");
    p.d.Click("AdvRecall");
    // The first click sets the aim to Back without any alert. The second finds it there and only
    // shows the text.
    EXPECT_EQ(p.city().adventure.sentryAim, AdventureInfo::SentryAim::Back);
    EXPECT_FALSE(p.d.Has("Alert"));
    EXPECT_EQ(p.d.Text("AdvMessenger"), "召回的传令兵已在路上，走了 0 天");
    p.d.Click("AdvRecall");
    EXPECT_EQ(p.d.Text("Alert/Title"), "Ticktock!");
    EXPECT_EQ(p.d.Text("Alert/Info"), actions::RecallSentText("阿明"));
    EXPECT_EQ(p.city().adventure.sentryAim, AdventureInfo::SentryAim::Back);
}

TEST(Expedition, AColumnRecalledHomeWhileThePageIsOpenLeavesItReadyToPlanAgain) {
    Page p;
    Ready(p);
    ASSERT_TRUE(actions::StartExpedition(p.city(), 0).ok());
    p.Open();
    p.d.Click("AdvMore");
    p.d.Click("AdvRecall");
    // Each round plays one day of the whole city. The limit of 100 keeps a column that never
    // returns from hanging the test, and the ASSERT below reports that case.
    for (int day = 0; day < 100 && p.city().adventure.adventureID != -1; ++day) {
        p.city().NewDay();
        p.d.Frame();
    }
    ASSERT_EQ(p.city().adventure.adventureID, -1) << "the column never came home";
    using L = ui::Theme::ButtonLook;
    // Nobody has clicked a tab: the page itself must leave the diary when the march ends.
    EXPECT_EQ(p.page->nowShow, 0);
    EXPECT_TRUE(p.Shown("AdvTargetList"));
    EXPECT_FALSE(p.Shown("AdvMarch"));
    EXPECT_TRUE(Looks(p, "AdvTab1", L::TabDisabled));
    p.d.Click("AdvTab2");
    EXPECT_TRUE(p.Shown("AdvTeam"));
    EXPECT_TRUE(p.d.Get("AdvLeaderButton").interactable);
    // Hidden on the march page too, so that the next march shows them only when it should.
    EXPECT_FALSE(p.page->moreButton->visible);
    EXPECT_FALSE(p.page->fightButton->visible);
}

// ---- The leader

TEST(Expedition, ALeaderDismissedInTheTavernLeavesThePage) {
    Page p;
    const int slot = p.AddHero(6).slot;
    actions::ChooseLeader(p.city(), slot);
    p.Open();
    // Makes sure the leader was on the page to begin with; otherwise the text for no leader below
    // would prove nothing.
    ASSERT_EQ(p.d.Text("AdvHeroName"), p.city().Hero.getHeroBySlot(slot)->name);
    ASSERT_EQ(actions::FireHero(p.city(), slot).kind, actions::FireResult::Kind::Fired);
    // No day event is raised here: a frame alone must be enough for the page to notice that the
    // leader has gone.
    p.d.Frame();
    EXPECT_EQ(p.d.Text("AdvHeroName"), "尚未任命");
    EXPECT_FALSE(p.Shown("AdvHeroAvatar"));
}

TEST(Expedition, TheLeaderListShowsIdleHeroesAndANewLeaderFreesTheOld) {
    Page p;
    const int first = p.AddHero(6).slot;
    const int second = p.AddHero(7).slot;
    p.Open();
    p.d.Click("AdvLeaderButton");
    ASSERT_TRUE(p.Shown("AdvHeroList"));
    // Entries are numbered by their place in the list and not by the hero's slot, so AdvHeroItem0
    // is whoever comes first among the idle at that moment.
    EXPECT_EQ(p.d.Text("AdvHeroItem0/HeroItemTitle"), p.city().Hero.getHeroBySlot(first)->name);
    EXPECT_TRUE(p.Shown("AdvHeroItem1"));
    p.d.Click("AdvHeroItem0");
    EXPECT_FALSE(p.Shown("AdvHeroList"));
    EXPECT_EQ(actions::ExpeditionTeam(p.city()).heroSlot, first);
    EXPECT_EQ(p.d.Text("AdvHeroName"), p.city().Hero.getHeroBySlot(first)->name);

    // Only the second is idle now; choosing him frees the first, who is listed again.
    p.d.Click("AdvLeaderButton");
    EXPECT_EQ(p.d.Text("AdvHeroItem0/HeroItemTitle"), p.city().Hero.getHeroBySlot(second)->name);
    EXPECT_FALSE(p.Shown("AdvHeroItem1"));
    p.d.Click("AdvHeroItem0");
    // A job of -1 means idle and 1 means leading the expedition; changing the leader has to update
    // both heroes.
    EXPECT_EQ(p.city().Hero.getHeroBySlot(first)->job, -1);
    EXPECT_EQ(p.city().Hero.getHeroBySlot(second)->job, 1);
    p.d.Click("AdvLeaderButton");
    EXPECT_EQ(p.d.Text("AdvHeroItem0/HeroItemTitle"), p.city().Hero.getHeroBySlot(first)->name);
    // The list has been opened three times by now, with two, one and one heroes, and still owns
    // just two entries.
    EXPECT_EQ(p.page->heroPrefabPool.size(), 2U);  // entries are reused
    p.d.Click("AdvHeroListClose");
    EXPECT_FALSE(p.Shown("AdvHeroList"));
    p.d.Click("AdvLeaderButton");
    EXPECT_TRUE(p.d.ui().Back());  // Escape closes the list
    p.d.Frame();
    EXPECT_FALSE(p.Shown("AdvHeroList"));
    EXPECT_FALSE(p.d.ui().Back());  // and then is left to the city
    EXPECT_EQ(actions::ExpeditionTeam(p.city()).heroSlot, second);
}

TEST(Expedition, WithNoIdleHeroTheListStaysClosed) {
    Page p;
    Hero& busy = p.AddHero(6);
    // The roster is not empty, but its hero is taken, so the page has to go by the job and not by
    // the number of heroes.
    busy.job = 1;
    p.Open();
    p.d.Click("AdvLeaderButton");
    EXPECT_FALSE(p.Shown("AdvHeroList"));
    EXPECT_EQ(p.d.Text("Alert/Title"), "英雄不足！");
    EXPECT_EQ(p.d.Text("Alert/Info"), actions::NoIdleHeroText());
}

TEST(Expedition, ALeaderWhoLeftTheRosterIsDropped) {
    Page p;
    // A slot with no hero behind it. Opening the page must reset it to -1, the value for no
    // leader.
    actions::ExpeditionTeam(p.city()).heroSlot = 42;
    p.Open();
    EXPECT_EQ(actions::ExpeditionTeam(p.city()).heroSlot, -1);
    EXPECT_FALSE(p.Shown("AdvHeroAvatar"));
}

// ---- The board

TEST(Expedition, DraggingSquadsOntoTheBoardMovesSoldiersAndRefreshesBothCounts) {
    Page p;
    p.city().armyInactive[kMilitia] = 2 * p.squad();
    p.city().armyInactive[kScout] = p.squad();
    p.Open();
    p.d.Click("AdvTab2");
    p.Place(kMilitia, 6);
    // A reference into the save, so the checks after the second drop see the board as it is then.
    const Troops& team = actions::ExpeditionTeam(p.city());
    EXPECT_EQ(team.list[6].id, kMilitia);
    EXPECT_EQ(team.list[6].name, p.world.data->excel.army[kMilitia].title);
    EXPECT_EQ(team.list[6].number, p.squad());
    EXPECT_EQ(p.city().armyActive[kMilitia], p.squad());
    // Two squads at home less the one just placed.
    EXPECT_EQ(p.d.Text("AdvArmy1Number"), std::to_string(p.squad()));
    EXPECT_TRUE(p.Shown("AdvPiece6"));

    // A scout dropped on the militia sends it home; both counts change at once.
    p.Place(kScout, 6);
    EXPECT_EQ(team.list[6].id, kScout);
    EXPECT_EQ(p.city().armyActive[kMilitia], 0);
    EXPECT_EQ(p.d.Text("AdvArmy1Number"), std::to_string(2 * p.squad()));
    // The only scout squad now stands on the board.
    EXPECT_EQ(p.d.Text("AdvArmy0Number"), "0");

    // A drop beside the board cancels the drag.
    p.d.Drag(p.Troop(kMilitia), p.d.Get("AdvTroopHint"));
    EXPECT_EQ(p.city().armyActive[kMilitia], 0);
    EXPECT_FALSE(p.Shown("AdvDragGhost"));
}

TEST(Expedition, ADayDuringADragLeavesTheDraggedPictureWithThePointer) {
    Page p;
    p.city().armyInactive[kMilitia] = p.squad();
    p.Open();
    p.d.Click("AdvTab2");
    ui::Node& troop = p.Troop(kMilitia);
    const ui::Point from = troop.rect().Center();
    const ui::Point to = p.Cell(3).rect().Center();
    // The pointer is moved by hand because Drag runs a whole drag from press to release and leaves
    // no moment for a day to pass in between.
    p.d.ui().PointerDown(from);
    p.d.ui().PointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
    p.d.Frame();
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    // While the ghost follows the pointer, the picture in the list is fully transparent. The day's
    // refresh sets the troop pictures anew and must not bring this one back.
    EXPECT_EQ(troop.opacity, 0);
    EXPECT_TRUE(p.Shown("AdvDragGhost"));
    p.d.ui().PointerMove(to);
    p.d.ui().PointerUp(to);
    p.d.Frame();
    EXPECT_EQ(actions::ExpeditionTeam(p.city()).list[3].id, kMilitia);
    EXPECT_EQ(troop.opacity, 0.5f);  // none left at home
}

TEST(Expedition, ATroopWithLessThanASquadAtHomeCannotBeDragged) {
    Page p;
    // One soldier short of a squad, the largest number that must still be refused.
    p.city().armyInactive[kMilitia] = p.squad() - 1;
    p.Open();
    p.d.Click("AdvTab2");
    p.Place(kMilitia, 0);
    EXPECT_EQ(p.d.Text("Alert/Title"), "提醒");
    EXPECT_EQ(p.d.Text("Alert/Info"), "士兵数量至少一小队（" + std::to_string(p.squad()) + " 人）");
    // An id of -1 marks an empty cell, and the soldiers at home must be untouched as well.
    EXPECT_EQ(actions::ExpeditionTeam(p.city()).list[0].id, -1);
    EXPECT_EQ(p.city().armyInactive[kMilitia], p.squad() - 1);
}

TEST(Expedition, PiecesMoveOntoOtherCellsStayOnTheirOwnAndLeaveBesideTheBoard) {
    Page p;
    p.city().armyInactive[kMilitia] = p.squad();
    p.city().armyInactive[kScout] = p.squad();
    // Both squads are placed before the page opens, so its first drawing already has to show the
    // pieces.
    actions::PlaceSquad(p.city(), 0, kMilitia, "民兵");
    actions::PlaceSquad(p.city(), 4, kScout, "斥候");
    Troops& team = actions::ExpeditionTeam(p.city());
    p.Open();
    p.d.Click("AdvTab2");
    ASSERT_TRUE(p.Shown("AdvPiece0"));

    p.d.Drag(p.d.Get("AdvPiece0"), p.Cell(0));  // its own cell
    EXPECT_EQ(team.list[0].id, kMilitia);
    EXPECT_TRUE(p.Shown("AdvPiece0"));

    p.d.Drag(p.d.Get("AdvPiece0"), p.Cell(4));  // onto the scout, who goes home
    EXPECT_EQ(team.list[4].id, kMilitia);
    // No militia is left at home, so these soldiers can only have come along from cell 0.
    EXPECT_EQ(team.list[4].number, p.squad());
    EXPECT_EQ(team.list[0].id, -1);
    EXPECT_EQ(p.city().armyActive[kScout], 0);
    EXPECT_EQ(p.d.Text("AdvArmy0Number"), std::to_string(p.squad()));
    EXPECT_FALSE(p.Shown("AdvPiece0"));
    EXPECT_TRUE(p.Shown("AdvPiece4"));

    p.d.Drag(p.d.Get("AdvPiece4"), p.d.Get("AdvTroopHint"));  // beside the board
    EXPECT_EQ(team.list[4].id, -1);
    EXPECT_FALSE(p.Shown("AdvPiece4"));
    EXPECT_EQ(p.city().armyActive[kMilitia], 0);
    EXPECT_EQ(p.d.Text("AdvArmy1Number"), std::to_string(p.squad()));
}

// The index is read back from the name: "AdvC12" without its first four characters is "12".
// Page::Cell builds the same names, so a cell that is renamed must keep this form.
TEST(Expedition, CellsCarryTheSlotTagAndTheirIndexAfterFourCharacters) {
    Page p;
    Adventure& page = p.Open();
    for (int k = 0; k < Adventure::kCells; ++k) {
        const ui::Node& cell = *page.boardLists[static_cast<std::size_t>(k)];
        EXPECT_EQ(cell.tag, "Slot");
        EXPECT_EQ(cell.name.substr(4), std::to_string(k));
    }
}

// ---- Layout

class AdventureLayout : public ::testing::TestWithParam<float> {};

// Walks through the targets, the board, a drag, the leader list and the march in one go, each step
// preparing the next. CheckLayout runs on each resting page, and Shot takes a picture of each
// stage.
TEST_P(AdventureLayout, EveryPageReadsWholeAtThisScale) {
    Page p(GetParam());
    // Gives 100 or 200, which keeps the pictures of the two scales apart.
    const std::string scale = std::to_string(static_cast<int>(GetParam() * 100));
    p.city().adventure.lockID = 4;
    // Just enough militia for the drops on cells 0 and 12 and the drag to cell 8. Of the scouts,
    // one squad goes to cell 24 and one stays at home.
    p.city().armyInactive[kMilitia] = 3 * p.squad();
    p.city().armyInactive[kScout] = 2 * p.squad();
    p.AddHero(6);
    p.AddHero(7);
    p.Open();
    EXPECT_EQ(Lines(p.Problems()), "") << "targets";
    p.d.Shot("adventure_targets_" + scale);

    p.d.Click("AdvTab2");
    p.Place(kMilitia, 0);
    p.Place(kMilitia, 12);
    p.Place(kScout, 24);
    p.d.Frame();
    EXPECT_EQ(Lines(p.Problems()), "") << "board";
    p.d.Shot("adventure_board_" + scale);

    // Half way through a drag the picture follows the pointer over the board.
    const ui::Rect from = p.Troop(kMilitia).rect();
    const ui::Rect to = p.Cell(8).rect();
    p.d.ui().PointerDown({from.x + from.w / 2, from.y + from.h / 2});
    // f runs from 0.25 to 1, so the picture's top left corner travels to that of the cell while
    // half the picture's size keeps the pointer at its centre. The release below goes to the
    // centre of the cell itself, as the two may differ in size.
    for (int step = 1; step <= 4; ++step) {
        const float f = static_cast<float>(step) / 4;
        p.d.ui().PointerMove(
            {from.x + (to.x - from.x) * f + from.w / 2, from.y + (to.y - from.y) * f + from.h / 2});
        p.d.Frame();
    }
    EXPECT_TRUE(p.Shown("AdvDragGhost"));
    p.d.Shot("adventure_drag_" + scale);
    p.d.ui().PointerUp({to.x + to.w / 2, to.y + to.h / 2});
    p.d.Frame();
    EXPECT_FALSE(p.Shown("AdvDragGhost"));
    EXPECT_EQ(p.team().list[8].id, kMilitia);

    p.d.Click("AdvLeaderButton");
    EXPECT_EQ(Lines(p.Problems()), "") << "heroes";
    p.d.Shot("adventure_heroes_" + scale);
    // A leader is needed here: without one the start below would be refused and there would be no
    // march page to check.
    p.d.Click("AdvHeroItem0");

    p.d.Click("AdvTab0");
    p.d.Click("AdvTarget0Go");
    // Arrival is written into the save instead of playing the days. The event below makes the page
    // take it up, so the layout is checked in the arrived state, with a longer diary and the More
    // button clicked.
    p.city().adventure.nowDistance = p.city().adventure.allDistance;
    p.city().adventure.logs += "第二天，部队继续前进。\n";
    p.world.data->RaiseDayEvent();
    p.d.Click("AdvMore");
    p.d.Frame();
    EXPECT_EQ(Lines(p.Problems()), "") << "march";
    p.d.Shot("adventure_march_" + scale);
}

INSTANTIATE_TEST_SUITE_P(Adventure, AdventureLayout, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
